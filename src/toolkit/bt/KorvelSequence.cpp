/*
 * Chains steps across ticks, keeping its place in currentChild, and builds the leaves and
 * selectors it owns.
 */
#include "toolkit/bt/KorvelSequence.h"

std::unique_ptr<KorvelSequence> KorvelSequence::CreateSequence(std::string name) {
    return std::make_unique<KorvelSequence>(std::move(name));
}

KorvelSequence& KorvelSequence::CreateLeaf(std::string name, KorvelLeaf::ProcessMethodType method) {
    AddChild(KorvelLeaf::CreateLeaf(std::move(name), std::move(method)));
    return *this;
}

KorvelSelector& KorvelSequence::CreateSelector(std::string name) {
    // AddChild hands back the selector just made, so the downcast is valid.
    return static_cast<KorvelSelector&>(*AddChild(KorvelSelector::CreateSelector(std::move(name))));
}

KorvelNode::Status KorvelSequence::Process() {
    KorvelNode* child = CurrentChildNode();
    if (!child) {
        currentChild = 0;
        return Status::Failure;
    }
    const Status r = child->Process();
    // currentChild stays put even on Failure, unlike in KorvelSelector, so earlier steps are not
    // rerun.
    if (r != Status::Success) return r;
    // With two children, the first success gives 1 and Running, the second gives 2, then a reset
    // and Success.
    ++currentChild;
    if (currentChild < static_cast<int>(children.size())) return Status::Running;
    currentChild = 0;
    return Status::Success;
}
