// A node of a behaviour tree. A node owns its children; a composite works on one child per
// tick and remembers which (currentChild), so a task spreads over frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

class KorvelNode {
public:
    enum class Status { Success = 0, Running = 1, Failure = 2 };

    explicit KorvelNode(std::string name_ = {}) : name(std::move(name_)) {}
    virtual ~KorvelNode() = default;
    KorvelNode(const KorvelNode&) = delete;
    KorvelNode& operator=(const KorvelNode&) = delete;

    // Processes children[currentChild] and answers its result. A node with no child there
    // has nothing to run: that is logged and answered with Failure.
    virtual Status Process();

    // Appends a child and returns it (owned by this node).
    KorvelNode* AddChild(std::unique_ptr<KorvelNode> node);

    // Kept for the owner; the tree itself never sets it.
    Status CurrentStatus() const { return currentStatus_; }
    void SetCurrentStatus(Status status) { currentStatus_ = status; }

    std::vector<std::unique_ptr<KorvelNode>> children;
    int currentChild = 0;
    std::string name;

protected:
    // The child at currentChild, or none (logged) when there is no such child.
    KorvelNode* CurrentChildNode();

private:
    Status currentStatus_ = Status::Success;
};

const char* ToString(KorvelNode::Status status);
