/*
 * Keeps the bases in the order they registered and finds them by type with a linear walk, so a
 * lookup sees only bases already added.
 */
#include "bases/BaseManager.h"

#include "bases/BaseController.h"
#include "enemies/EnemyForest.h"

// Null and repeated registrations leave the list unchanged.
void BaseManager::AddBase(BaseController* base) {
    if (!base) return;
    for (const auto& b : bases) {
        if (b.get() == base) return;
    }
    bases.emplace_back(base);
}

BaseController* BaseManager::GetStartBase() const {
    return GetBase(startBase);
}

BaseController* BaseManager::GetBase(BaseType type) const {
    for (const auto& b : bases) {
        if (BaseController* base = b.get(); base && base->baseType == type) return base;
    }
    return nullptr;
}

BaseController* BaseManager::GetPreviousBase(BaseType baseType) {
    BaseType previous = BaseType::None;
    // Both tests read the argument, not the result so far, so Base1 stops at Base2 and does not
    // run on to Base3.
    if (baseType == BaseType::Base1) previous = BaseType::Base2;
    if (baseType == BaseType::Base2) previous = BaseType::Base3;
    if (previous == BaseType::None) return nullptr;
    BaseManager* manager = Instance();
    return manager ? manager->GetBase(previous) : nullptr;
}

EnemyForest* BaseManager::GetEnemyForest() const {
    return enemyForest.get();
}

void BaseManager::SetEnemyForest(EnemyForest* forest) {
    enemyForest = forest;
}
