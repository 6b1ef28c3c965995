/*
 * Holds the child ownership and lookup that composites build on: AddChild fills the list, and
 * CurrentChildNode turns currentChild into a node or null, which Process reports as Failure.
 */
#include "toolkit/bt/KorvelNode.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

KorvelNode::Status KorvelNode::Process() {
    KorvelNode* child = CurrentChildNode();
    return child ? child->Process() : Status::Failure;
}

KorvelNode* KorvelNode::AddChild(std::unique_ptr<KorvelNode> node) {
    if (!node) {
        engine::LogError(fmt::format("Behaviour tree node \"{0}\": cannot add a null child", name));
        return nullptr;
    }
    children.push_back(std::move(node));
    // The pointer stays valid as more children are added, since the vector moves only the owning
    // pointers, not the nodes.
    return children.back().get();
}

KorvelNode* KorvelNode::CurrentChildNode() {
    // currentChild is a public field, so both ends are checked; with no children, index 0 already
    // fails.
    if (currentChild < 0 || currentChild >= static_cast<int>(children.size())) {
        engine::LogError(
            fmt::format("Behaviour tree node \"{0}\" has no child {1} to process ({2} children)",
                        name, currentChild, children.size()));
        return nullptr;
    }
    return children[static_cast<size_t>(currentChild)].get();
}

const char* ToString(KorvelNode::Status status) {
    switch (status) {
        case KorvelNode::Status::Success:
            return "Success";
        case KorvelNode::Status::Running:
            return "Running";
        case KorvelNode::Status::Failure:
            return "Failure";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}
