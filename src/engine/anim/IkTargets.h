// What the animator's inverse-kinematics pass asks of the pose: where the head looks, where
// the hands and feet go and which way the elbows and knees point, each with a weight in
// [0, 1] (0 = the animated pose, 1 = the goal). Game code writes it (directly, or from an
// IkPassReceiver during the pass); the renderer or a procedural rig reads it and bends the
// limbs with SolveTwoBoneIk. Goals keep their values until changed: a character that stops
// aiming sets its weights to 0 (or calls Clear).
#pragma once

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Animator;

enum class AvatarIkGoal { LeftHand, RightHand, LeftFoot, RightFoot, Count };
enum class AvatarIkHint { LeftElbow, RightElbow, LeftKnee, RightKnee, Count };

struct IkGoal {
    glm::vec3 position{0.f};                 // world space
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // world space
    float positionWeight = 0.f;
    float rotationWeight = 0.f;
};

struct IkHint {
    glm::vec3 position{0.f};  // world space: the elbow or knee bends towards it
    float weight = 0.f;
};

struct IkLookAt {
    glm::vec3 position{0.f};  // world space
    float weight = 0.f;       // overall
    float bodyWeight = 0.f;   // how much the chest turns with the head
    float headWeight = 1.f;
    float clampWeight = 0.5f;  // 0 = no limit on the head's turn, 1 = no turn at all
};

struct IkTargets {
    IkLookAt lookAt;
    std::array<IkGoal, static_cast<std::size_t>(AvatarIkGoal::Count)> goals{};
    std::array<IkHint, static_cast<std::size_t>(AvatarIkHint::Count)> hints{};

    IkGoal& goal(AvatarIkGoal g) { return goals[static_cast<std::size_t>(g)]; }
    const IkGoal& goal(AvatarIkGoal g) const { return goals[static_cast<std::size_t>(g)]; }
    IkHint& hint(AvatarIkHint h) { return hints[static_cast<std::size_t>(h)]; }
    const IkHint& hint(AvatarIkHint h) const { return hints[static_cast<std::size_t>(h)]; }

    // Every weight back to 0 (positions stay).
    void Clear();
    // True when some weight is above 0: the renderer can skip the solver otherwise.
    bool Active() const;
};

// A component that also derives from this is called by its object's animator once per
// frame, right after the animator has stepped (the IK pass), to write the animator's goals.
class IkPassReceiver {
public:
    virtual ~IkPassReceiver() = default;
    virtual void OnAnimatorIK(Animator& animator) = 0;
};

}  // namespace engine
