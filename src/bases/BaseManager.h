// The registry of the level's bases: which base the level starts in and where a player falls
// back to when a wall falls. The zombie nest registers itself here too.
#pragma once

#include <vector>

#include "game/SharedTypes.h"
#include "toolkit/singleton/MonoSingleton.h"

class BaseController;
class EnemyForest;

class BaseManager : public MonoSingleton<BaseManager> {
    LW_COMPONENT(BaseManager)

    BaseType startBase = BaseType::Base1;
    engine::Ref<EnemyForest> enemyForest;
    std::vector<engine::Ref<BaseController>> bases;

    void AddBase(BaseController* base);
    EnemyForest* GetEnemyForest() const;
    void SetEnemyForest(EnemyForest* forest);

    // The first registered base of type startBase, or none.
    BaseController* GetStartBase() const;
    // The first registered base of that type, or none.
    BaseController* GetBase(BaseType type) const;
    // The base to fall back to: Base1 -> Base2, Base2 -> Base3, otherwise none.
    static BaseController* GetPreviousBase(BaseType baseType);
};
