// The root of a behaviour tree. Its owner builds it once (CreateTree, then the Create...
// calls, then Init) and ticks Process once per frame for as long as it wants the behaviour.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bt/KorvelNode.h"
#include "toolkit/bt/KorvelSequence.h"

class KorvelBehaviourTree : public KorvelNode {
public:
    // A node and its depth, as the outline walks them.
    struct NodeLevel {
        int Level = 0;
        KorvelNode* Node = nullptr;
    };

    using KorvelNode::KorvelNode;

    static std::unique_ptr<KorvelBehaviourTree> CreateTree(std::string name);

    // Creates a sequence as the root's child and returns it.
    KorvelSequence& CreateSequence(std::string name);

    // Processes the child at currentChild; the root never advances it.
    Status Process() override { return KorvelNode::Process(); }

    // Logs the tree's outline once: a line per node, depth-first, its depth in "-".
    void Init();
    // The outline text that Init logs.
    std::string Outline() const;
};
