// Tries its children in order, one per tick, until one succeeds.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bt/KorvelLeaf.h"
#include "toolkit/bt/KorvelNode.h"

class KorvelSelector : public KorvelNode {
public:
    using KorvelNode::KorvelNode;

    static std::unique_ptr<KorvelSelector> CreateSelector(std::string name);

    // Adds a leaf child; returns this selector for chaining.
    KorvelSelector& CreateLeaf(std::string name, KorvelLeaf::ProcessMethodType method);

    // Running while the current child runs. A failure moves on to the next child (tried on
    // the next tick, answering Running) or, after the last, starts over and answers Failure.
    // A success starts over and answers Success.
    Status Process() override;
};
