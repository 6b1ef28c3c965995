// Runs its children in order, one per tick; done when the last one succeeds.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bt/KorvelLeaf.h"
#include "toolkit/bt/KorvelNode.h"
#include "toolkit/bt/KorvelSelector.h"

class KorvelSequence : public KorvelNode {
public:
    using KorvelNode::KorvelNode;

    static std::unique_ptr<KorvelSequence> CreateSequence(std::string name);

    // Adds a leaf child; returns this sequence for chaining.
    KorvelSequence& CreateLeaf(std::string name, KorvelLeaf::ProcessMethodType method);
    // Adds a selector child and returns it, so its leaves can be added next.
    KorvelSelector& CreateSelector(std::string name);

    // Running or Failure of the current child is answered as it is (a failed child is
    // processed again on the next tick). A success moves to the next child and answers
    // Running, or after the last starts over and answers Success.
    Status Process() override;
};
