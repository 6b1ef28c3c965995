// Bends the head, hands and feet of a character towards target points in the animator's IK
// pass, with one overall weight (raised to 1 while the character holds a turret).
#pragma once

#include <string>
#include <vector>

#include "characters/IkPosition.h"
#include "engine/anim/IkTargets.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class CharacterIKController : public engine::Component, public engine::IkPassReceiver {
    LW_COMPONENT(CharacterIKController)
    enum class IKParts : int {
        None = 0,
        Head = 1,
        HandLeft = 2,
        HandRight = 4,
        FootLeft = 8,
        FootRight = 16
    };
    enum class WeightType {
        General = 0,
        Head = 1,
        HandLeft = 2,
        HandRight = 3,
        FootLeft = 4,
        FootRight = 5
    };

    // --- settings ------------------------------------------------------------------------------
    IKParts Parts = IKParts::None;  // which body parts take IK (bits)
    float startWeight = 0.f;
    bool usePositionsEditor = false;
    std::string PositionsName;
    IkPosition CurrentIKPos;

    engine::Ref<engine::Transform> Head;
    bool useHeadWeight = false;
    float headWeight = 1.f;

    bool useHandLeftRotation = false;
    engine::Ref<engine::Transform> HandLeft;
    bool useHandLeftWeight = false;
    float handLeftWeight = 1.f;
    bool useHandLeftHint = false;
    engine::Ref<engine::Transform> HandLeftHint;  // the elbow
    bool useHandLeftHintWeight = false;
    float handLeftHintWeight = 1.f;

    bool useHandRightRotation = false;
    engine::Ref<engine::Transform> HandRight;
    bool useHandRightWeight = false;
    float handRightWeight = 1.f;
    bool useHandRightHint = false;
    engine::Ref<engine::Transform> HandRightHint;  // the elbow
    bool useHandRightHintWeight = false;
    float handRightHintWeight = 1.f;

    bool useFootLeftRotation = false;
    engine::Ref<engine::Transform> FootLeft;
    bool useFootLeftWeight = false;
    float footLeftWeight = 1.f;
    bool useFootLeftHint = false;
    engine::Ref<engine::Transform> FootLeftHint;  // the knee
    bool useFootLeftHintWeight = false;
    float footLeftHintWeight = 1.f;

    bool useFootRightRotation = false;
    engine::Ref<engine::Transform> FootRight;
    bool useFootRightWeight = false;
    float footRightWeight = 1.f;
    bool useFootRightHint = false;
    engine::Ref<engine::Transform> FootRightHint;  // the knee
    bool useFootRightHintWeight = false;
    float footRightHintWeight = 1.f;

    // The names of the handles a character takes hold of on what it mounts (a turret's grips).
    static constexpr const char* HandleLeftName = "HandleLeft";
    static constexpr const char* HandleRightName = "HandleRight";

    // --- run-time ------------------------------------------------------------------------------
    float weight = 0.f;  // the overall weight
    // While set, the hand targets sit on these points (the handles held), whatever moves them.
    engine::Ref<engine::Transform> gripLeft;
    engine::Ref<engine::Transform> gripRight;
    engine::Ref<engine::Animator> animator;
    engine::TweenHandle weightTween;
    engine::Ref<engine::Transform> targetParent;
    std::vector<engine::TweenHandle> poseTweens;

    bool Has(IKParts part) const { return (static_cast<int>(Parts) & static_cast<int>(part)) != 0; }
    bool useHead() const { return Has(IKParts::Head); }
    bool useHandLeft() const { return Has(IKParts::HandLeft); }
    bool useHandRight() const { return Has(IKParts::HandRight); }
    bool useFootLeft() const { return Has(IKParts::FootLeft); }
    bool useFootRight() const { return Has(IKParts::FootRight); }

    void SetWeight(float weightIK, WeightType weightType);
    void SetWeight(float weightIK, float duration, WeightType weightType);
    void KillWeight();
    float GetWeight(WeightType weightType) const;
    // Moves the named targets to the pose: at once for a duration within 0.01 of 0.
    float SetPose(const IkPosition& ikPos, float duration);
    // Builds the marker rig under the character's parent ("IKTargetParent").
    void CreateTargets();

    // Takes hold of the handles ("HandleLeft", "HandleRight") of what the character is on: the
    // nearest of `from` and its next two ancestors whose hierarchy (the character's own left
    // out) holds them. True when at least one hand found its handle.
    bool GripHandles(engine::Transform* from);
    // Lets go: the hand targets stay where they are and follow nothing.
    void ReleaseGrips();

    // Writes the IK goals (the engine calls it after the animator stepped).
    void OnAnimatorIK(engine::Animator& animator) override;

    void Awake() override;
    void Start() override;

private:
    float* WeightSlot(WeightType weightType);
    engine::Transform* PoseTarget(IKTransformType type) const;
    // One limb's settings, by reference, so the pass is written once for all four.
    struct LimbView {
        bool part;
        bool useRotation;
        engine::Transform* target;
        bool useWeight;
        float weight;
        bool useHint;
        engine::Transform* hint;
        bool useHintWeight;
        float hintWeight;
    };
    LimbView Limb(WeightType which) const;
};

constexpr CharacterIKController::IKParts operator|(CharacterIKController::IKParts a,
                                                   CharacterIKController::IKParts b) {
    return static_cast<CharacterIKController::IKParts>(static_cast<int>(a) | static_cast<int>(b));
}
