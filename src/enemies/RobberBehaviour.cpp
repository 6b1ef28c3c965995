/*
 * Drives a navigation agent from a behaviour tree whose leaves are methods of the component.
 * Update processes the tree once a frame, and the leaves share GoToLocation, which reads the
 * single `state` field to tell the start of a walk from its later frames. Only one walk can
 * therefore be under way at a time, and each must put `state` back to Idle when it ends.
 */
#include "enemies/RobberBehaviour.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

float RobberGroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void RobberBehaviour::Start() {
    agent = GetComponent<engine::NavMeshAgent>();
    if (!agent)
        engine::LogError("RobberBehaviour \"" + name() + "\": no NavMeshAgent on the robber");
    tree = KorvelBehaviourTree::CreateTree("Tree");
    KorvelSequence& steal = tree->CreateSequence("Steal Something");
    steal.CreateSelector("Open Door")
        .CreateLeaf("Go To FrontDoor", [this] { return GoToFrontDoor(); })
        .CreateLeaf("Go To BackDoor", [this] { return GoToBackDoor(); });
    steal.CreateLeaf("Go To Diamond", [this] { return GoToDiamond(); })
        .CreateLeaf("Go To Van", [this] { return GoToVan(); });
    tree->Init();
}

void RobberBehaviour::Update() {
    if (!tree || treeStatus == KorvelNode::Status::Success) return;
    treeStatus = tree->Process();
}

// The agent receives the destination only on the call that starts the walk. Later calls just
// measure against the value passed in, so a place that moves is not followed.
KorvelNode::Status RobberBehaviour::GoToLocation(const glm::vec3& destination) {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return KorvelNode::Status::Failure;
    if (state == RobberState::Idle) {
        a->SetDestination(destination);
        state = RobberState::Working;
        return KorvelNode::Status::Running;
    }
    // The limit is the same as for arrival, so the end of an accepted path already counts as
    // arrived: a path ending 1.5 m short passes, one ending 2 m short fails.
    if (!a->hasPath() ||
        RobberGroundDistance(a->pathEndPosition(), destination) >= ArriveDistance) {
        state = RobberState::Idle;
        return KorvelNode::Status::Failure;
    }
    if (RobberGroundDistance(transform()->position(), destination) < ArriveDistance) {
        // Back to Idle, so that the next leaf sends the agent to its own place.
        state = RobberState::Idle;
        return KorvelNode::Status::Success;
    }
    return KorvelNode::Status::Running;
}

KorvelNode::Status RobberBehaviour::GoToDoor(engine::GameObject* door) {
    if (!door) return KorvelNode::Status::Failure;
    const KorvelNode::Status s = GoToLocation(door->transform()->position());
    return s == KorvelNode::Status::Success ? KorvelNode::Status::Failure : s;
}

KorvelNode::Status RobberBehaviour::GoToDiamond() {
    engine::GameObject* d = diamond.get();
    if (!d) return KorvelNode::Status::Failure;
    const KorvelNode::Status s = GoToLocation(d->transform()->position());
    if (s == KorvelNode::Status::Success) d->transform()->SetParent(transform(), true);
    return s;
}

KorvelNode::Status RobberBehaviour::GoToVan() {
    engine::GameObject* v = van.get();
    if (!v) return KorvelNode::Status::Failure;
    return GoToLocation(v->transform()->position());
}
