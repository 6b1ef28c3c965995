/*
 * Works through alternatives across ticks, with currentChild as the only progress kept between
 * calls.
 */
#include "toolkit/bt/KorvelSelector.h"

std::unique_ptr<KorvelSelector> KorvelSelector::CreateSelector(std::string name) {
    return std::make_unique<KorvelSelector>(std::move(name));
}

KorvelSelector& KorvelSelector::CreateLeaf(std::string name, KorvelLeaf::ProcessMethodType method) {
    AddChild(KorvelLeaf::CreateLeaf(std::move(name), std::move(method)));
    return *this;
}

KorvelNode::Status KorvelSelector::Process() {
    KorvelNode* child = CurrentChildNode();
    if (!child) {
        // Resetting lets a stale index recover on the next tick; an empty selector fails and logs
        // every time.
        currentChild = 0;
        return Status::Failure;
    }
    switch (child->Process()) {
        case Status::Running:
            return Status::Running;
        case Status::Success:
            currentChild = 0;
            return Status::Success;
        case Status::Failure:
            break;
    }
    // With three children, a failure at index 1 gives 2 and Running; at index 2 it gives 3, so the
    // selector resets and fails.
    ++currentChild;
    if (currentChild < static_cast<int>(children.size())) return Status::Running;
    currentChild = 0;
    return Status::Failure;
}
