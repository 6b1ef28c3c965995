// Gives each of the player's war drones a follow slot around the player and, while the
// player's base is safe, a park point on that base.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}
class CharacterHandler;
class WarDrone;

class CharacterWarDronePositioning : public engine::Component {
    LW_COMPONENT(CharacterWarDronePositioning)
    engine::Ref<CharacterHandler> character;
    // Follow slots around the character; their number is the most drones the player can have.
    std::vector<engine::Ref<engine::Transform>> dronePositions;
    std::vector<engine::Ref<WarDrone>> allDrones;
    // Park points of the current base; empty = none (the drones follow the player).
    std::vector<engine::Ref<engine::Transform>> currentParkPoints;

    void AddDrone(WarDrone* drone);
    void SetParkPoints(const std::vector<engine::Ref<engine::Transform>>* newParkPoints);
    engine::Transform* GetDronePosition(int index) const;
    bool IsFull() const { return allDrones.size() >= dronePositions.size(); }

    // What drone i was told: its follow slot and its park point (none when not parked).
    engine::Transform* FollowTargetOf(int index) const;
    engine::Transform* ParkTargetOf(int index) const;

private:
    engine::Transform* ParkPoint(int index) const;
    void Tell(int index);
};
