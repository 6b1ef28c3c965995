// A stored pose for the IK targets of a character: local positions (and rotations) of the
// head, hand, foot, elbow and knee targets.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

enum class IKTransformType {
    Head = 0,
    HandLeft = 1,
    HandRight = 2,
    FootLeft = 3,
    FootRight = 4,
    ElbowLeft = 5,
    ElbowRight = 6,
    KneeLeft = 7,
    KneeRight = 8
};

struct IkTransformData {
    IKTransformType Type = IKTransformType::Head;
    glm::vec3 Position{0.f};
    bool UseRotation = false;
    glm::quat Rotation{1.f, 0.f, 0.f, 0.f};
};

struct IkPosition {
    std::string name;
    std::vector<IkTransformData> data;
};
