// Two-bone inverse kinematics (shoulder-elbow-hand, hip-knee-foot), solved analytically:
// the elbow lies where the two bones meet with the hand on the target, on the side of the
// pole. A target out of reach straightens the limb towards it; one closer than the bones
// allow folds it as far as it goes. Nothing here ever yields not-a-number.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct TwoBoneIkResult {
    glm::vec3 elbow{0.f};
    glm::vec3 hand{0.f};
    bool reached = false;  // the hand is on the target
    bool valid = false;    // false: bad input (logged), elbow and hand sit at the shoulder
};

// upperLength: shoulder to elbow; lowerLength: elbow to hand (both above 0). When the pole
// lies on the shoulder-target line the elbow bends towards world up, or +x if that is the
// line too.
TwoBoneIkResult SolveTwoBoneIk(const glm::vec3& shoulder, float upperLength, float lowerLength,
                               const glm::vec3& target, const glm::vec3& pole);

// A goal blended with the animated position by weight in [0, 1] (clamped).
glm::vec3 BlendIkPosition(const glm::vec3& animated, const glm::vec3& goal, float weight);

}  // namespace engine
