// The trigger at a wall's repair spot: while the player stands in it between waves, each
// physics step is one repair step of the wall.
#pragma once

#include "engine/scene/Component.h"

class WallController;
namespace engine {
class Collider;
}

class WallRepairSensor : public engine::Component {
    LW_COMPONENT(WallRepairSensor)

    engine::Ref<WallController> wall;

    void OnTriggerStay(engine::Collider& other) override;

    // Tag and layer the player's body is recognised by.
    static constexpr const char* CharacterTag = "Character";
    static constexpr const char* PlayerLayer = "Player";
};
