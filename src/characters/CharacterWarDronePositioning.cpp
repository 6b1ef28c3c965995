/*
 * Pairs drones with points by index: a drone's place in allDrones picks both its follow slot and
 * its park point. Adding a drone informs that one, while new park points inform all of them again,
 * through Tell.
 */
#include "characters/CharacterWarDronePositioning.h"

#include "characters/CharacterLinks.h"
#include "engine/scene/Transform.h"

engine::Transform* CharacterWarDronePositioning::GetDronePosition(int index) const {
    if (index < 0 || index >= static_cast<int>(dronePositions.size())) return nullptr;
    return dronePositions[static_cast<std::size_t>(index)].get();
}

engine::Transform* CharacterWarDronePositioning::ParkPoint(int index) const {
    if (index < 0 || index >= static_cast<int>(currentParkPoints.size())) return nullptr;
    return currentParkPoints[static_cast<std::size_t>(index)].get();
}

engine::Transform* CharacterWarDronePositioning::FollowTargetOf(int index) const {
    return GetDronePosition(index);
}

engine::Transform* CharacterWarDronePositioning::ParkTargetOf(int index) const {
    return ParkPoint(index);
}

// Either point may be null. With three drones and two park points, drone 2 keeps its follow slot
// but gets a null park point.
void CharacterWarDronePositioning::Tell(int index) {
    if (index < 0 || index >= static_cast<int>(allDrones.size())) return;
    links::SetDroneTargets(allDrones[static_cast<std::size_t>(index)], GetDronePosition(index),
                           ParkPoint(index));
}

void CharacterWarDronePositioning::AddDrone(WarDrone* drone) {
    if (!drone) return;
    allDrones.push_back(links::MakeDroneRef(drone));
    Tell(static_cast<int>(allDrones.size()) - 1);
}

void CharacterWarDronePositioning::SetParkPoints(
    const std::vector<engine::Ref<engine::Transform>>* newParkPoints) {
    // Null and an empty list both mean no parking; the drones are then told so below.
    if (newParkPoints) {
        currentParkPoints = *newParkPoints;
    } else {
        currentParkPoints.clear();
    }
    for (int i = 0; i < static_cast<int>(allDrones.size()); ++i) Tell(i);
}
