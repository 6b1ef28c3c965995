// The robber: the worked example of the behaviour-tree toolkit. A character that walks on
// the navigation surface to the front door (or, failing that, the back door), then to a
// diamond that it picks up, then to its van. As the door leaves are written, an arrival at
// a door counts as a failure, so "Open Door" never succeeds and the robber walks back and
// forth between the two doors for ever. It touches no other part of the game.
//
// Distances are measured on the ground plane: a diamond on a table or a door's handle may
// sit above the floor the robber walks on.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "toolkit/bt/KorvelBehaviourTree.h"

namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine

class RobberBehaviour : public engine::Component {
    LW_COMPONENT(RobberBehaviour)

    enum class RobberState { Idle = 0, Working = 1 };

    // How near counts as arrived, and how far a path may end from its destination before
    // the place counts as unreachable.
    static constexpr float ArriveDistance = 2.f;

    // Built at Start. Shared only so that the component can be copied; a copy builds its own
    // tree at its own Start, so the leaves always call the robber that owns them.
    std::shared_ptr<KorvelBehaviourTree> tree;
    engine::Ref<engine::GameObject> diamond;
    engine::Ref<engine::GameObject> van;
    engine::Ref<engine::GameObject> backDoor;
    engine::Ref<engine::GameObject> frontDoor;
    engine::Ref<engine::NavMeshAgent> agent;  // the agent on the same object, taken at Start
    RobberState state = RobberState::Idle;
    KorvelNode::Status treeStatus = KorvelNode::Status::Running;

    // Sends the agent on its first call, then reports how the walk goes.
    KorvelNode::Status GoToLocation(const glm::vec3& destination);
    // Arriving at a door is reported as Failure; other results pass through.
    KorvelNode::Status GoToDoor(engine::GameObject* door);
    KorvelNode::Status GoToFrontDoor() { return GoToDoor(frontDoor.get()); }
    KorvelNode::Status GoToBackDoor() { return GoToDoor(backDoor.get()); }
    // On arrival the diamond is carried (becomes the robber's child).
    KorvelNode::Status GoToDiamond();
    KorvelNode::Status GoToVan();

    void Start() override;
    // Processes the tree each frame until it succeeds; a failure is tried again next frame.
    void Update() override;
};
