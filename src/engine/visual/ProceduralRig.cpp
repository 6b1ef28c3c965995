/*
 * Animates a figure made of separate parts without moving their transforms. An Animator's pose
 * layers are mapped by state name to motions, each motion gives a pose, and the weighted poses are
 * summed. That pose becomes one offset matrix per part, applied in rig space; IK turns and the
 * recoil kick then follow in world space. Lookups by state are cached per controller and rebuilt
 * when the map changes. Enabled rigs sit in a registry, which steps their recoil once a frame in
 * the late phase.
 */
#include "engine/visual/ProceduralRig.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/IkSolver.h"
#include "engine/anim/IkTargets.h"
#include "engine/anim/ProceduralPose.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;

// Turns NaN and infinity into 0, so one bad input cannot spread through the sums and matrices
// built from it.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}

std::size_t Index(RigRole r) {
    return static_cast<std::size_t>(r);
}

// Lifts the parts above the hips and leaves the legs alone, so the feet stay planted while the
// figure breathes.
void SetUpper(RigPose& p, const glm::vec3& lift) {
    for (RigRole r :
         {RigRole::Body, RigRole::Head, RigRole::LeftArm, RigRole::RightArm, RigRole::Weapon}) {
        p.part(r).lift += lift;
    }
}

// The held weapon goes where the right hand goes.
void WeaponFollowsRightArm(RigPose& p) {
    // The assignment below replaces the whole part pose, so the weapon's own lift has to be saved
    // first.
    const glm::vec3 lift = p.part(RigRole::Weapon).lift;
    p.part(RigRole::Weapon) = p.part(RigRole::RightArm);
    p.part(RigRole::Weapon).lift = lift;
}

void Mirror(RigPose& p) {
    // Swapping the poses needs no sign change, because RigPartOffset works out the outward
    // direction from the side of each pivot. The weapon is copied again afterwards, as the right
    // arm now holds the other pose.
    std::swap(p.parts[Index(RigRole::LeftArm)], p.parts[Index(RigRole::RightArm)]);
    std::swap(p.parts[Index(RigRole::LeftLeg)], p.parts[Index(RigRole::RightLeg)]);
    WeaponFollowsRightArm(p);
}

const std::vector<RigStateMapping>& DefaultStateMap() {
    // Order matters, since MotionOf takes the first pattern found anywhere in the name: a state
    // called "RunAttack" maps to Attack, not Run.
    static const std::vector<RigStateMapping> map = {
        {"Attack", RigMotion::Attack}, {"Die", RigMotion::Die},     {"Death", RigMotion::Die},
        {"Win", RigMotion::Dance},     {"Dance", RigMotion::Dance}, {"Run", RigMotion::Run},
        {"Walk", RigMotion::Run},      {"Idle", RigMotion::Idle},
    };
    return map;
}

// Half the height of a shape in its own units (see PrimitiveType.h).
float HalfHeight(const GameObject& go) {
    const MeshRenderer* m = go.GetComponent<MeshRenderer>();
    if (!m) return 0.f;
    switch (m->shape) {
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
            // These shapes are 2 units high, so half is 1; the part's scale comes in later through
            // its matrix.
            return 1.f;
        case PrimitiveType::Cube:
        case PrimitiveType::Sphere:
        case PrimitiveType::Cone:
            return 0.5f;
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            return 0.f;
    }
    return 0.f;
}

}  // namespace

const char* RigRoleName(RigRole role) {
    switch (role) {
        case RigRole::Body:
            return "Body";
        case RigRole::Head:
            return "Head";
        case RigRole::LeftArm:
            return "LeftArm";
        case RigRole::RightArm:
            return "RightArm";
        case RigRole::LeftLeg:
            return "LeftLeg";
        case RigRole::RightLeg:
            return "RightLeg";
        case RigRole::Weapon:
            return "Weapon";
        case RigRole::Recoil:
            return "Recoil";
    }
    return "Unknown";
}

const char* RigMotionName(RigMotion motion) {
    switch (motion) {
        case RigMotion::None:
            return "None";
        case RigMotion::Idle:
            return "Idle";
        case RigMotion::Run:
            return "Run";
        case RigMotion::Attack:
            return "Attack";
        case RigMotion::Die:
            return "Die";
        case RigMotion::Dance:
            return "Dance";
    }
    return "Unknown";
}

// Hanging parts turn about their top end and have a tip at the bottom; the others stand on their
// pivot. This choice flips the rotation signs in RigPartOffset and decides whether AddPart sets a
// tip.
bool RigRoleHangs(RigRole role) {
    return role == RigRole::LeftArm || role == RigRole::RightArm || role == RigRole::LeftLeg ||
           role == RigRole::RightLeg || role == RigRole::Weapon;
}

// --- the motions ------------------------------------------------------------------------------

RigPose RigMotionPose(RigMotion motion, float phase, float normalizedTime, float runSpeed,
                      const RigTuning& t) {
    RigPose p;
    phase = Finite(phase);
    normalizedTime = Finite(normalizedTime);
    // One unit of phase is one full turn, so phases 0.25 and 1.25 give the same pose.
    const float s = kTau * phase;
    switch (motion) {
        case RigMotion::None:
            break;
        case RigMotion::Idle: {
            // Breathing: in over the first half of the clip, out over the second.
            const float breath = 0.5f - 0.5f * std::cos(s);
            // The breath runs from 0 at phase 0 to 1 at phase 0.5 and back, which keeps the loop
            // free of jumps.
            SetUpper(p, {0.f, t.breathBob * breath, 0.f});
            p.part(RigRole::LeftArm).raise = glm::radians(t.breathArmSway) * breath;
            p.part(RigRole::RightArm).raise = glm::radians(t.breathArmSway) * breath;
            break;
        }
        case RigMotion::Run: {
            // A zero or negative setting falls back to 1, so the division below stays defined.
            const float full = t.fullSwingRunSpeed > 0.f ? t.fullSwingRunSpeed : 1.f;
            // Scales the stride with speed: at a full-swing speed of 4, running at 2 gives 0.5.
            // Backward speeds count as 0, and maxSwingScale caps fast ones.
            const float k =
                std::clamp(Finite(runSpeed) / full, 0.f, std::max(t.maxSwingScale, 0.f));
            const float stride = std::sin(s);
            // Left leg forward while the left arm goes back, then the other way round.
            p.part(RigRole::LeftLeg).swing = glm::radians(t.legSwing) * k * stride;
            p.part(RigRole::RightLeg).swing = -glm::radians(t.legSwing) * k * stride;
            p.part(RigRole::LeftArm).swing = -glm::radians(t.armSwing) * k * stride;
            p.part(RigRole::RightArm).swing = glm::radians(t.armSwing) * k * stride;
            // The lean stops growing at full-swing speed, even where maxSwingScale lets the limbs
            // swing wider.
            const float lean = glm::radians(t.runLean) * std::min(k, 1.f);
            p.part(RigRole::Body).swing = lean;
            p.part(RigRole::Head).swing = lean;
            p.lift.y = t.runBob * k * std::abs(stride);  // up at each push-off
            break;
        }
        case RigMotion::Attack: {
            const float chop = std::sin(s);
            // Both arms share one angle that moves around attackReach: with a reach of 80 and a
            // chop of 30 degrees it runs between 110 and 50.
            const float arms = glm::radians(t.attackReach) + glm::radians(t.attackChop) * chop;
            p.part(RigRole::LeftArm).swing = arms;
            p.part(RigRole::RightArm).swing = arms;
            // Body and arms work against each other: the lean is 0 with the arms at their highest
            // (chop 1) and full at their lowest (chop -1).
            const float lean = glm::radians(t.attackLean) * (0.5f - 0.5f * chop);
            p.part(RigRole::Body).swing = lean;
            p.part(RigRole::Head).swing = lean;
            break;
        }
        case RigMotion::Die: {
            // Gathers speed like a falling plank and lies still once the clip is over,
            // however long the state goes on.
            const float u = std::clamp(normalizedTime, 0.f, 1.f);
            // Squaring makes the fall speed up: halfway through the clip the figure has turned a
            // quarter of fallAngle, while the arms, which are linear, are half raised.
            p.fall = glm::radians(t.fallAngle) * u * u;
            p.part(RigRole::LeftArm).raise = glm::radians(40.f) * u;
            p.part(RigRole::RightArm).raise = glm::radians(40.f) * u;
            break;
        }
        case RigMotion::Dance: {
            // The absolute value gives two hops per cycle. The arm wave also runs at twice the
            // phase, with opposite signs, so one arm rises as the other drops.
            p.lift.y = t.danceHop * std::abs(std::sin(s));
            const float wave = glm::radians(t.danceArmWave) * std::sin(2.f * s);
            p.part(RigRole::LeftArm).raise = glm::radians(t.danceArmRaise) + wave;
            p.part(RigRole::RightArm).raise = glm::radians(t.danceArmRaise) - wave;
            break;
        }
    }
    // Has to come after the switch, once the right arm has its final pose.
    WeaponFollowsRightArm(p);
    return p;
}

// Adds up the layers' poses by weight without normalising: weights of 0.75 and 0.25 on swings of
// 40 and 0 degrees add 30 and 0. A layer without a motion adds nothing, so fading to it lets the
// figure settle towards rest.
RigPose BlendRigPose(std::span<const RigLayer> layers, float runSpeed, const RigTuning& tuning) {
    RigPose out;
    for (const RigLayer& l : layers) {
        const float w = std::clamp(Finite(l.weight), 0.f, 1.f);
        if (w <= 0.f || l.motion == RigMotion::None) continue;
        RigPose p = RigMotionPose(l.motion, l.phase, l.normalizedTime, runSpeed, tuning);
        // Mirrored before weighting, so that it affects this layer alone and not what is already
        // summed.
        if (l.mirror) Mirror(p);
        for (std::size_t i = 0; i < kRigRoleCount; ++i) {
            out.parts[i].swing += w * p.parts[i].swing;
            out.parts[i].raise += w * p.parts[i].raise;
            out.parts[i].lift += w * p.parts[i].lift;
        }
        out.fall += w * p.fall;
        out.lift += w * p.lift;
    }
    return out;
}

glm::mat4 RigPartOffset(const RigPose& pose, RigRole role, const glm::vec3& pivot,
                        const glm::vec3& fallPivot) {
    const RigLimbPose& limb = pose.part(role);
    // About x, a positive angle takes +y towards +z: the top of an upright part forwards,
    // the bottom of a hanging one backwards. About z, it takes -y towards +x.
    const bool hangs = RigRoleHangs(role);
    // Makes a positive raise open outwards on both sides: a hanging arm at positive x rolls
    // towards +x, one at negative x towards -x.
    const float side = pivot.x >= 0.f ? 1.f : -1.f;
    const float pitch = hangs ? -limb.swing : limb.swing;
    const float roll = hangs ? side * limb.raise : -side * limb.raise;
    glm::mat4 m(1.f);
    // Being leftmost in the product, the fall acts last and tips the already posed part about a
    // pivot shared by the whole figure, so the parts go down together.
    if (pose.fall != 0.f) {
        m = glm::translate(m, fallPivot);
        m = glm::rotate(m, -pose.fall, glm::vec3(1.f, 0.f, 0.f));  // the top goes back (-z)
        m = glm::translate(m, -fallPivot);
    }
    // The product applies right to left: the pivot is moved to the origin, the part is pitched,
    // then rolled, then put back with the lifts added. Another order would swing the part about
    // the wrong point.
    m = glm::translate(m, pose.lift + limb.lift + pivot);
    if (roll != 0.f) m = glm::rotate(m, roll, glm::vec3(0.f, 0.f, 1.f));
    if (pitch != 0.f) m = glm::rotate(m, pitch, glm::vec3(1.f, 0.f, 0.f));
    return glm::translate(m, -pivot);
}

float RigRecoilKick(float recoil, const RigTuning& tuning) {
    return std::clamp(Finite(recoil), 0.f, 1.f) * tuning.recoilDistance;
}

// Moves a part back along its own z axis by a world distance. Dividing by the axis length removes
// the scale, so 0.05 metres stays 0.05 on a part scaled to 0.2. A zero kick or a collapsed axis
// returns the matrix unchanged.
glm::mat4 RigApplyKick(const glm::mat4& partWorld, float metres) {
    const glm::vec3 z(partWorld[2]);
    const float len = glm::length(z);
    if (!(metres != 0.f) || !(len > 1e-8f)) return partWorld;
    glm::mat4 m = partWorld;
    m[3] -= glm::vec4(z / len * metres, 0.f);
    return m;
}

// --- the component ----------------------------------------------------------------------------

ProceduralRig::ProceduralRig() : stateMap_(DefaultStateMap()) {}

void ProceduralRig::SetAnimator(Animator* animator) {
    animator_ = animator;
}

Animator* ProceduralRig::animator() const {
    // An animator set by hand wins; otherwise the one on the rig's own object is looked up on each
    // call.
    if (Animator* a = animator_.get()) return a;
    return gameObject() ? gameObject()->GetComponent<Animator>() : nullptr;
}

bool ProceduralRig::AddPart(RigRole role, Transform* part) {
    // A null part goes straight to the other overload, which logs it, because the lines below
    // would dereference it.
    if (!part) return AddPart(role, part, glm::vec3(0.f));
    // The pivot is taken from where the part stands now, so parts should be in their rest
    // placement when they are added.
    const glm::mat4 rest = transform()->worldToLocalMatrix() * part->localToWorldMatrix();
    float h = HalfHeight(*part->gameObject());
    if (role == RigRole::Recoil) h = 0.f;
    // Limbs and the weapon turn about their top, body and head about their bottom, and a recoil
    // part about its centre. For a capsule, that is local y of 1, -1 and 0.
    if (role == RigRole::Body || role == RigRole::Head) h = -h;
    return AddPart(role, part, glm::vec3(rest * glm::vec4(0.f, h, 0.f, 1.f)));
}

bool ProceduralRig::AddPart(RigRole role, Transform* part, const glm::vec3& pivot) {
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    if (!part) {
        LogError("ProceduralRig on '" + owner + "': no part given for the " + RigRoleName(role) +
                 " (ignored)");
        return false;
    }
    // The offsets are worked out in the rig's space, so a part outside the hierarchy would not
    // follow the figure. This check needs the null test above it.
    if (!part->IsChildOf(transform())) {
        LogError("ProceduralRig on '" + owner + "': the " + RigRoleName(role) + " part '" +
                 part->gameObject()->name() + "' is not in the rig's hierarchy (ignored)");
        return false;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y) || !std::isfinite(pivot.z)) {
        LogError("ProceduralRig on '" + owner + "': the " + RigRoleName(role) +
                 " pivot is not a finite point (ignored)");
        return false;
    }
    RigPart p;
    p.role = role;
    p.transform = part;
    p.pivot = pivot;
    p.rest = transform()->worldToLocalMatrix() * part->localToWorldMatrix();
    // The tip is the lower end in the part's own space, such as a hand or a foot; IK aims it and
    // DrawnTip reports it.
    if (RigRoleHangs(role)) p.tip = {0.f, -HalfHeight(*part->gameObject()), 0.f};
    parts_.push_back(p);
    return true;
}

bool ProceduralRig::MapState(std::string pattern, RigMotion motion) {
    if (pattern.empty()) {
        LogError(
            "ProceduralRig.MapState: an empty state pattern would match every state (ignored)");
        return false;
    }
    // Goes in at the front, so a newer mapping beats the defaults and earlier calls when several
    // patterns match.
    stateMap_.insert(stateMap_.begin(), RigStateMapping{std::move(pattern), motion});
    // The new serial makes Resolve drop the motions it has cached.
    ++mapSerial_;
    return true;
}

void ProceduralRig::ClearStateMap() {
    stateMap_.clear();
    ++mapSerial_;
}

void ProceduralRig::ResetStateMap() {
    stateMap_ = DefaultStateMap();
    ++mapSerial_;
}

RigMotion ProceduralRig::MotionOf(std::string_view stateName) const {
    for (const RigStateMapping& m : stateMap_) {
        if (stateName.find(m.pattern) != std::string_view::npos) return m.motion;
    }
    return unmatchedMotion;
}

void ProceduralRig::SetRecoil(float value) {
    recoil_ = std::clamp(Finite(value), 0.f, 1.f);
}

// Recoil fades linearly: with a recovery of 0.2 seconds, a step of 0.05 takes off 0.25, so a full
// kick is gone after four. Without a positive recovery time it ends at the first step, and a
// paused frame leaves it as it is.
void ProceduralRig::Step(float dt) {
    if (recoil_ <= 0.f || !(dt > 0.f)) return;
    recoil_ = recoilRecovery > 0.f ? std::max(recoil_ - dt / recoilRecovery, 0.f) : 0.f;
}

// Saves the text search per layer by keeping one motion per controller state, in the controller's
// order. The entry is rebuilt when the controller, the state map or the speed parameter's name
// changes. The reference points into the rig itself, so a later rebuild changes what it shows.
const ProceduralRig::Cache& ProceduralRig::Resolve(const Animator& a) const {
    const AnimatorController* c = a.controller().get();
    if (c != cache_.controller || cache_.mapSerial != mapSerial_ ||
        cache_.runSpeedName != runSpeedParameter) {
        cache_.controller = c;
        cache_.mapSerial = mapSerial_;
        cache_.runSpeedName = runSpeedParameter;
        cache_.byState.clear();
        // Stays -1 unless a Float parameter of that name exists, and callers then use a run speed
        // of 1.
        cache_.runSpeedIndex = -1;
        if (c) {
            for (const AnimatorState& s : c->states()) cache_.byState.push_back(MotionOf(s.name));
            const int i = c->FindParameter(runSpeedParameter);
            if (i >= 0 &&
                c->parameters()[static_cast<std::size_t>(i)].type == AnimatorParameterType::Float) {
                cache_.runSpeedIndex = i;
                cache_.runSpeedHash = Animator::StringToHash(runSpeedParameter);
            }
        }
    }
    return cache_;
}

RigMotion ProceduralRig::MotionOfLayer(const PoseLayer& layer, const Cache& cache) const {
    // An index outside the cached list falls back to matching the layer's state name.
    if (layer.stateIndex >= 0 &&
        static_cast<std::size_t>(layer.stateIndex) < cache.byState.size()) {
        return cache.byState[static_cast<std::size_t>(layer.stateIndex)];
    }
    return MotionOf(layer.state);
}

void ProceduralRig::GatherLayers(std::vector<RigLayer>& out) const {
    out.clear();
    const Animator* a = animator();
    // The output is cleared before this test, so a missing or inactive animator leaves an empty
    // list rather than old layers.
    if (!a || !a->isActiveAndEnabled()) return;
    const Cache& cache = Resolve(*a);
    for (const PoseLayer& l : a->pose().layers) {
        out.push_back({MotionOfLayer(l, cache), l.phase, l.normalizedTime, l.weight, l.mirror});
    }
}

float ProceduralRig::RunSpeed() const {
    const Animator* a = animator();
    if (!a) return 1.f;
    const Cache& cache = Resolve(*a);
    return cache.runSpeedIndex < 0 ? 1.f : a->GetFloat(cache.runSpeedHash);
}

RigPose ProceduralRig::CurrentPose() const {
    const Animator* a = animator();
    if (!a || !a->isActiveAndEnabled()) return {};
    const Cache& cache = Resolve(*a);
    // An animator has one layer, two during a cross-fade: no allocation per figure.
    std::array<RigLayer, 4> layers{};
    std::size_t n = 0;
    for (const PoseLayer& l : a->pose().layers) {
        // Layers past the fourth are left out, which keeps the writes inside the array.
        if (n == layers.size()) break;
        layers[n++] = {MotionOfLayer(l, cache), l.phase, l.normalizedTime, l.weight, l.mirror};
    }
    const float run = cache.runSpeedIndex < 0 ? 1.f : a->GetFloat(cache.runSpeedHash);
    return BlendRigPose(std::span<const RigLayer>(layers.data(), n), run, tuning);
}

// --- IK ------------------------------------------------------------------------------------

namespace {

// These slot numbers also index the two tables below and the limb turns in RigIkTurns, so all of
// them have to keep the same order.
int LimbSlot(RigRole role) {
    switch (role) {
        case RigRole::LeftArm:
            return 0;
        case RigRole::RightArm:
            return 1;
        case RigRole::LeftLeg:
            return 2;
        case RigRole::RightLeg:
            return 3;
        default:
            return -1;
    }
}

constexpr AvatarIkGoal kLimbGoals[4] = {AvatarIkGoal::LeftHand, AvatarIkGoal::RightHand,
                                        AvatarIkGoal::LeftFoot, AvatarIkGoal::RightFoot};
constexpr RigRole kLimbRoles[4] = {RigRole::LeftArm, RigRole::RightArm, RigRole::LeftLeg,
                                   RigRole::RightLeg};

bool FiniteVec(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

const glm::mat4* RigIkTurns::For(RigRole role) const {
    // Roles that are not limbs get null, as does any role when no limb was turned, and the caller
    // then skips the multiplication.
    const int slot = LimbSlot(role);
    return any && slot >= 0 ? &limb[static_cast<std::size_t>(slot)] : nullptr;
}

// Swings a limb rigidly about its joint until it points at the aim. The length does not change, so
// a far goal is pointed at but not reached: with the joint at (0,2,0), the end at (0,1,0) and the
// aim at (2,2,0), the end lands on (1,2,0).
glm::mat4 RigLimbIkTurn(const glm::vec3& joint, const glm::vec3& end, const glm::vec3& goal,
                        float weight) {
    // Written as a negated comparison so that a NaN weight also gives no turn.
    if (!(weight > 0.f) || !FiniteVec(joint) || !FiniteVec(end) || !FiniteVec(goal)) {
        return glm::mat4(1.f);
    }
    const glm::vec3 aim = BlendIkPosition(end, goal, weight);
    const glm::vec3 from = end - joint;
    const glm::vec3 to = aim - joint;
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    // An end or aim sitting on the joint has no direction, and normalising it would divide by
    // about zero.
    if (!(lf > 1e-5f) || !(lt > 1e-5f)) return glm::mat4(1.f);
    const glm::quat q = glm::rotation(from / lf, to / lt);
    glm::mat4 m = glm::translate(glm::mat4(1.f), joint);
    m = m * glm::mat4_cast(q);
    return glm::translate(m, -joint);
}

RigIkTurns ProceduralRig::IkTurns(const RigPose& pose) const {
    RigIkTurns out;
    const Animator* a = animator();
    if (!a || !a->isActiveAndEnabled() || !a->ik.Active()) return out;
    const glm::mat4& rootWorld = transform()->localToWorldMatrix();
    const glm::mat4& rootInverse = transform()->worldToLocalMatrix();
    for (std::size_t i = 0; i < 4; ++i) {
        const IkGoal& g = a->ik.goal(kLimbGoals[i]);
        if (!(g.positionWeight > 0.f)) continue;
        for (const RigPart& part : parts_) {
            const Transform* t = part.transform.get();
            if (part.role != kLimbRoles[i] || !t) continue;
            const glm::mat4 offset = RigPartOffset(pose, part.role, part.pivot, fallPivot);
            const glm::mat4 posed = rootWorld * offset * rootInverse * t->localToWorldMatrix();
            // The pivot is stored in rig space and needs only the root and the offset; the tip is
            // in the part's own space, so it goes through the full posed matrix.
            const glm::vec3 joint(rootWorld * offset * glm::vec4(part.pivot, 1.f));
            const glm::vec3 end(posed * glm::vec4(part.tip, 1.f));
            out.limb[i] = RigLimbIkTurn(joint, end, g.position, g.positionWeight);
            out.any = true;
            break;  // the first part of the limb leads; the others turn with it
        }
    }
    return out;
}

glm::mat4 ProceduralRig::DrawnMatrix(const RigPart& part, const RigPose& pose,
                                     const RigIkTurns& ik) const {
    // Callers drawing many parts can fetch the two root matrices once and use the other overload.
    return DrawnMatrix(part, pose, ik, transform()->localToWorldMatrix(),
                       transform()->worldToLocalMatrix());
}

glm::mat4 ProceduralRig::DrawnMatrix(const RigPart& part, const RigPose& pose, const RigIkTurns& ik,
                                     const glm::mat4& rootWorld,
                                     const glm::mat4& rootInverse) const {
    const Transform* t = part.transform.get();
    if (!t) return glm::mat4(1.f);
    const glm::mat4 offset = RigPartOffset(pose, part.role, part.pivot, fallPivot);
    // Reads right to left: the part's current world matrix is brought into rig space, posed there
    // and taken back to world. The part's transform itself is not written.
    glm::mat4 drawn = rootWorld * (offset * (rootInverse * t->localToWorldMatrix()));
    // The turn was built from world positions, so it multiplies from the left.
    if (const glm::mat4* turn = ik.For(part.role)) drawn = *turn * drawn;
    const float kick = RigRecoilKick(recoil_, tuning);
    if (kick > 0.f && (part.role == RigRole::Recoil || part.role == RigRole::Weapon)) {
        // Comes last so that the kick follows the axis the part is drawn with, after pose and IK.
        drawn = RigApplyKick(drawn, kick);
    }
    return drawn;
}

// Works out pose and IK afresh for each call, then uses the first part of the role whose transform
// still exists. With no such part it gives the rig's own position.
glm::vec3 ProceduralRig::DrawnTip(RigRole role) const {
    const RigPose pose = CurrentPose();
    const RigIkTurns ik = IkTurns(pose);
    for (const RigPart& part : parts_) {
        if (part.role != role || !part.transform) continue;
        return glm::vec3(DrawnMatrix(part, pose, ik) * glm::vec4(part.tip, 1.f));
    }
    return transform()->position();
}

void ProceduralRig::OnEnable() {
    gameObject()->world()->Service<RigRegistry>().rigs().Add(this, visualSlot_);
}

void ProceduralRig::OnDisable() {
    if (auto* r = gameObject()->world()->FindService<RigRegistry>()) r->rigs().Remove(visualSlot_);
}

// --- the registry -----------------------------------------------------------------------------

RigRegistry::RigRegistry(World& world) : world_(world) {
    // The hook captures this, so the registry must stay at the same address and remove the hook
    // before it goes; otherwise the world would call into a destroyed object.
    hookId_ = world_.AddPhaseHook(FramePhase::LateFrame, [this] { Step(Time::deltaTime()); });
}

RigRegistry::~RigRegistry() {
    world_.RemovePhaseHook(hookId_);
}

void RigRegistry::Step(float dt) {
    // Disabled rigs are not in the list, so their recoil holds its value until they are enabled
    // again.
    for (ProceduralRig* r : rigs_.items()) r->Step(dt);
}

}  // namespace engine
