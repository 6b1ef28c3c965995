/*
 * Steers a character's head, hands and feet by inverse kinematics, using target transforms that
 * poses or gripped handles move and weights that say how strongly each target pulls. SetPose moves
 * the targets, SetWeight sets or fades the weights, and GripHandles picks handles for the hands to
 * follow. These calls only change stored state; OnAnimatorIK then copies it into the animator's IK
 * goals and hints. A held grip therefore overrides whatever position a pose gives that hand.
 * CreateTargets builds a set of visible markers to serve as the targets.
 */
#include "characters/CharacterIKController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/visual/MeshRenderer.h"

void CharacterIKController::Awake() {
    // Start leaves the weight alone while a grip is held, so a character mounted before its first
    // frame relies on this value unless its mount sets another.
    weight = startWeight;
}

void CharacterIKController::Start() {
    // A character mounted before its first frame (a shooter is put on its turret as it is
    // made) keeps the weight its mount gave it.
    if (!gripLeft && !gripRight) weight = startWeight;
    // An animator assigned beforehand is kept; otherwise one on this object is preferred to one on
    // a child.
    if (!animator) {
        engine::Animator* a = GetComponent<engine::Animator>();
        if (!a) a = gameObject()->GetComponentInChildren<engine::Animator>();
        animator = a;
    }
}

// Gives the setters and the getter one shared mapping from weight type to field. The pointer leads
// to the live field, so writing through it takes effect at the next IK pass.
float* CharacterIKController::WeightSlot(WeightType weightType) {
    switch (weightType) {
        case WeightType::General:
            return &weight;
        case WeightType::Head:
            return &headWeight;
        case WeightType::HandLeft:
            return &handLeftWeight;
        case WeightType::HandRight:
            return &handRightWeight;
        case WeightType::FootLeft:
            return &footLeftWeight;
        case WeightType::FootRight:
            return &footRightWeight;
    }
    return nullptr;
}

// Writes at once and does not stop a fade. If the same weight is fading, the fade's next step
// overwrites this value, so call KillWeight first when it has to stay.
void CharacterIKController::SetWeight(float weightIK, WeightType weightType) {
    if (float* slot = WeightSlot(weightType)) *slot = weightIK;
}

// Fades from the weight's present value, so an interrupted fade continues without a jump. The head
// is the exception: it takes its value immediately, whatever the duration.
void CharacterIKController::SetWeight(float weightIK, float duration, WeightType weightType) {
    float* slot = WeightSlot(weightType);
    if (!slot) return;
    if (weightType == WeightType::Head) {
        *slot = weightIK;
        return;
    }
    // One handle serves all the fading weights, so only one fade runs at a time. Fading the left
    // hand while the general weight is still fading stops the general one.
    KillWeight();
    engine::Ref<CharacterIKController> self(this);
    weightTween = engine::Tween::Value(
                      *slot, weightIK,
                      [self, weightType](float v) {
                          // The tween steps through the immediate overload. The reference is
                          // checked because the tween may outlive this component.
                          if (self) self->SetWeight(v, weightType);
                      },
                      duration)
                      .SetTarget(this);
}

void CharacterIKController::KillWeight() {
    weightTween.Kill(false);
}

float CharacterIKController::GetWeight(WeightType weightType) const {
    return *const_cast<CharacterIKController*>(this)->WeightSlot(weightType);
}

// Elbows and knees have no goals of their own in the rig: they map to the hint transforms that
// direct the bend of the arm or leg.
engine::Transform* CharacterIKController::PoseTarget(IKTransformType type) const {
    switch (type) {
        case IKTransformType::Head:
            return Head.get();
        case IKTransformType::HandLeft:
            return HandLeft.get();
        case IKTransformType::HandRight:
            return HandRight.get();
        case IKTransformType::FootLeft:
            return FootLeft.get();
        case IKTransformType::FootRight:
            return FootRight.get();
        case IKTransformType::ElbowLeft:
            return HandLeftHint.get();
        case IKTransformType::ElbowRight:
            return HandRightHint.get();
        case IKTransformType::KneeLeft:
            return FootLeftHint.get();
        case IKTransformType::KneeRight:
            return FootRightHint.get();
    }
    return nullptr;
}

// Applies a pose in the local space of each target's parent. Parts that the pose doesn't list, or
// whose target is unset, stay where they are. The duration is handed back unchanged, even when the
// pose was applied at once.
float CharacterIKController::SetPose(const IkPosition& ikPos, float duration) {
    // Tweens of the previous pose must go first, or they would keep pulling the same targets
    // towards the old pose.
    for (auto& t : poseTweens) t.Kill(false);
    poseTweens.clear();
    // Durations up to a hundredth of a second count as none: 0.01 places the targets directly,
    // 0.02 tweens them.
    const bool atOnce = std::fabs(duration) <= 0.01f;
    for (const IkTransformData& d : ikPos.data) {
        engine::Transform* target = PoseTarget(d.Type);
        if (!target) continue;
        if (atOnce) {
            target->SetLocalPosition(d.Position);
            if (d.UseRotation) target->SetLocalRotation(d.Rotation);
            continue;
        }
        poseTweens.push_back(engine::Tween::LocalMove(target, d.Position, duration));
        if (d.UseRotation) {
            poseTweens.push_back(engine::Tween::LocalRotate(target, d.Rotation, duration));
        }
    }
    return duration;
}

void CharacterIKController::CreateTargets() {
    // An existing parent means the targets are already there; a second set would take over the
    // references and leave the first markers orphaned in the scene.
    if (targetParent) {
        engine::LogError("You Create already please delete!!");
        return;
    }
    engine::World* world = gameObject()->world();
    // The parent is made a sibling of this object and copies its local position and rotation, so
    // the marker offsets below start out relative to the character, yet later movement of this
    // object alone doesn't carry the targets along.
    engine::GameObject* parentGo = world->CreateGameObject("IKTargetParent", transform()->parent());
    parentGo->transform()->SetLocalPosition(transform()->localPosition());
    parentGo->transform()->SetLocalRotation(transform()->localRotation());
    targetParent = parentGo->transform();
    // Each row points at the member reference it fills, so the loop both creates the marker and
    // wires it up as a target.
    struct Marker {
        const char* name;
        engine::PrimitiveType shape;
        glm::vec3 local;
        engine::Ref<engine::Transform>* slot;
    };
    const Marker markers[] = {
        {"FootLeft", engine::PrimitiveType::Cube, {-0.1f, 0.f, 0.f}, &FootLeft},
        {"FootRight", engine::PrimitiveType::Cube, {0.1f, 0.f, 0.f}, &FootRight},
        {"KneeLeft", engine::PrimitiveType::Sphere, {-0.1f, 0.35f, 0.06f}, &FootLeftHint},
        {"KneeRight", engine::PrimitiveType::Sphere, {0.1f, 0.35f, 0.06f}, &FootRightHint},
        {"HandLeft", engine::PrimitiveType::Cube, {-0.5f, 0.8f, 0.f}, &HandLeft},
        {"HandRight", engine::PrimitiveType::Cube, {0.5f, 0.8f, 0.f}, &HandRight},
        {"ElbowLeft", engine::PrimitiveType::Sphere, {-0.2f, 0.8f, 0.f}, &HandLeftHint},
        {"ElbowRight", engine::PrimitiveType::Sphere, {0.2f, 0.8f, 0.f}, &HandRightHint},
        {"Head", engine::PrimitiveType::Cube, {0.f, 1.1f, 0.35f}, &Head},
    };
    for (const Marker& m : markers) {
        engine::GameObject* go = world->CreateGameObject(m.name, parentGo->transform());
        go->transform()->SetLocalPosition(m.local);
        go->transform()->SetLocalScale(glm::vec3(0.1f));
        auto* mesh = go->AddComponent<engine::MeshRenderer>();
        mesh->shape = m.shape;
        mesh->castShadows = false;
        *m.slot = go->transform();
    }
}

namespace {

// The first object of that name under `t` (itself included), leaving out `skip`'s hierarchy.
engine::Transform* FindNamed(engine::Transform* t, std::string_view name,
                             const engine::Transform* skip) {
    // Returning here prunes the skipped object together with everything below it. The search goes
    // depth first, so a match deep in an earlier child wins over one in a later sibling.
    if (!t || t == skip) return nullptr;
    if (t->gameObject()->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i) {
        if (engine::Transform* found = FindNamed(t->GetChild(i), name, skip)) return found;
    }
    return nullptr;
}

}  // namespace

// Searches `from`, then its parent, then its grandparent, and stops at the first level with either
// handle, so the nearest ones win. One handle is enough; the other hand's grip is then cleared.
// When nothing is found, the grips held before are left untouched.
bool CharacterIKController::GripHandles(engine::Transform* from) {
    // The character is the object that carries this controller's parent chain's root below
    // `from`; its own hierarchy is never searched.
    const engine::Transform* self = transform();
    while (self->parent() && self->parent() != from) self = self->parent();
    engine::Transform* around = from;
    for (int depth = 0; around && depth < 3; ++depth, around = around->parent()) {
        engine::Transform* left = FindNamed(around, HandleLeftName, self);
        engine::Transform* right = FindNamed(around, HandleRightName, self);
        if (left || right) {
            gripLeft = left;
            gripRight = right;
            return true;
        }
    }
    return false;
}

// The hand targets stay where the last grip put them until a pose or other code moves them, and
// the weights are not changed.
void CharacterIKController::ReleaseGrips() {
    gripLeft.Reset();
    gripRight.Reset();
}

// Gathers one limb's switches, targets and weights so that OnAnimatorIK can treat all four alike.
// The initialisers are positional, so their order must follow the fields of LimbView. Types that
// aren't limbs yield an empty view.
CharacterIKController::LimbView CharacterIKController::Limb(WeightType which) const {
    auto get = [](const engine::Ref<engine::Transform>& r) { return r.get(); };
    switch (which) {
        case WeightType::HandLeft:
            return {useHandLeft(),     useHandLeftRotation,   get(HandLeft),
                    useHandLeftWeight, handLeftWeight,        useHandLeftHint,
                    get(HandLeftHint), useHandLeftHintWeight, handLeftHintWeight};
        case WeightType::HandRight:
            return {useHandRight(),     useHandRightRotation,   get(HandRight),
                    useHandRightWeight, handRightWeight,        useHandRightHint,
                    get(HandRightHint), useHandRightHintWeight, handRightHintWeight};
        case WeightType::FootLeft:
            return {useFootLeft(),     useFootLeftRotation,   get(FootLeft),
                    useFootLeftWeight, footLeftWeight,        useFootLeftHint,
                    get(FootLeftHint), useFootLeftHintWeight, footLeftHintWeight};
        case WeightType::FootRight:
            return {useFootRight(),     useFootRightRotation,   get(FootRight),
                    useFootRightWeight, footRightWeight,        useFootRightHint,
                    get(FootRightHint), useFootRightHintWeight, footRightHintWeight};
        default:
            break;
    }
    return {};
}

void CharacterIKController::OnAnimatorIK(engine::Animator& anim) {
    engine::IkTargets& ik = anim.ik;
    // Grips move the hand targets before the loops below read them, so the hands follow a moving
    // handle in the same pass. Only the position is taken; the rotation remains the target's own.
    if (engine::Transform* g = gripLeft.get(); g && HandLeft) HandLeft->SetPosition(g->position());
    if (engine::Transform* g = gripRight.get(); g && HandRight) {
        HandRight->SetPosition(g->position());
    }
    if (useHead()) {
        ik.lookAt.weight = useHeadWeight ? headWeight : weight;
        if (Head) ik.lookAt.position = Head->position();
    }
    struct Entry {
        WeightType limb;
        engine::AvatarIkGoal goal;
        engine::AvatarIkHint hint;
    };
    static constexpr Entry entries[] = {
        {WeightType::HandLeft, engine::AvatarIkGoal::LeftHand, engine::AvatarIkHint::LeftElbow},
        {WeightType::HandRight, engine::AvatarIkGoal::RightHand, engine::AvatarIkHint::RightElbow},
        {WeightType::FootLeft, engine::AvatarIkGoal::LeftFoot, engine::AvatarIkHint::LeftKnee},
        {WeightType::FootRight, engine::AvatarIkGoal::RightFoot, engine::AvatarIkHint::RightKnee},
    };
    for (const Entry& e : entries) {
        const LimbView l = Limb(e.limb);
        if (!l.part) continue;
        // A limb uses its own weight only when its switch is on, otherwise the general one. With a
        // general weight of 0.7 and a left hand weight of 0.2, the hand gets 0.2 with the switch
        // on and 0.7 with it off.
        const float w = l.useWeight ? l.weight : weight;
        engine::IkGoal& g = ik.goal(e.goal);
        g.positionWeight = w;
        if (l.target) g.position = l.target->position();
        if (l.useRotation) {
            g.rotationWeight = w;
            if (l.target) g.rotation = l.target->rotation();
        }
    }
    for (const Entry& e : entries) {
        const LimbView l = Limb(e.limb);
        // A hint applies only while its limb is in use, and it chooses between its own and the
        // general weight separately from the limb's goal.
        if (!l.part || !l.useHint) continue;
        engine::IkHint& h = ik.hint(e.hint);
        h.weight = l.useHintWeight ? l.hintWeight : weight;
        if (l.hint) h.position = l.hint->position();
    }
}
