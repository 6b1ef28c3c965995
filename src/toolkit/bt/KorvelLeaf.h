// A behaviour-tree leaf: asks its owner's operation how the task is going.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/bt/KorvelNode.h"

class KorvelLeaf : public KorvelNode {
public:
    using ProcessMethodType = std::function<Status()>;

    KorvelLeaf(std::string name_, ProcessMethodType method)
        : KorvelNode(std::move(name_)), ProcessMethod(std::move(method)) {}

    static std::unique_ptr<KorvelLeaf> CreateLeaf(std::string name, ProcessMethodType method) {
        return std::make_unique<KorvelLeaf>(std::move(name), std::move(method));
    }

    // The method's answer; Failure for a leaf without one.
    Status Process() override { return ProcessMethod ? ProcessMethod() : Status::Failure; }

    ProcessMethodType ProcessMethod;
};
