// Procedural motion for characters, zombies and turrets built from primitive shapes. A
// template builder puts a ProceduralRig on the figure's root, names its parts by role (body,
// head, arms, legs, a held weapon, a turret's recoiling barrel) and points it at the
// object's Animator. The renderer then poses the parts from the animator's pose when it
// draws them: it never writes a Transform, so physics, aiming and game code keep seeing
// the rest pose. Headless runs draw nothing and lose nothing.
//
// Motion comes from the playing states: each state's name maps to a motion kind through a
// small table on the rig (substring match, first entry wins; the defaults know "Idle",
// "Run", "Walk", "Attack", "Die", "Death", "Win" and "Dance"), and the layers of a
// cross-fade are mixed by weight. The run swing grows with the animator's "RunSpeed"
// parameter and follows the state's phase; a fall follows the state's normalised time and
// stays down once the clip is over. A turret writes its recoil each shot with SetRecoil;
// the rig lets it return to rest over `recoilRecovery` seconds of game time.
//
// The animator's IK goals bend the limbs last: an arm with a hand goal (a leg with a foot
// goal) of weight w turns about its joint so that its free end points at the goal blended
// from where the motion put it by w (IkSolver's BlendIkPosition). The limbs are single
// segments, so a goal further than the limb reaches is pointed at, not reached, and elbow
// and knee hints have nothing to bend. DrawnMatrix gives the result per part.
//
// Example (a zombie's template):
//   auto* rig = root->AddComponent<ProceduralRig>();
//   rig->SetAnimator(animator);
//   rig->AddPart(RigRole::Body, body->transform());
//   rig->AddPart(RigRole::LeftLeg, leftLeg->transform());  // swings about its top end
//   rig->AddPart(RigRole::LeftArm, leftHand->transform(), shoulder);  // same pivot as the arm
//   rig->MapState("Bite", RigMotion::Attack);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/visual/VisualRegistry.h"

namespace engine {

class Animator;
class AnimatorController;
class Transform;
class World;
struct PoseLayer;
struct ProceduralPose;

// What a part is in the figure. A Weapon moves with the right arm (it is held) and kicks
// back with the recoil; a Recoil part (a turret's barrel) only kicks back.
enum class RigRole : uint8_t { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, Weapon, Recoil };
inline constexpr std::size_t kRigRoleCount = 8;
const char* RigRoleName(RigRole role);

enum class RigMotion : uint8_t { None, Idle, Run, Attack, Die, Dance };
inline constexpr std::size_t kRigMotionCount = 6;
const char* RigMotionName(RigMotion motion);

// How far things move. Angles in degrees, distances in metres.
struct RigTuning {
    float legSwing = 32.f;          // each way, at the full-swing run speed
    float armSwing = 26.f;          // each way, opposite to the leg of the same side
    float fullSwingRunSpeed = 1.f;  // "RunSpeed" that gives the swing above
    float maxSwingScale = 1.6f;     // the swing stops growing here (times the swing)
    float runBob = 0.05f;           // body rises twice per stride
    float runLean = 8.f;            // forward lean of body and head at full swing
    float breathBob = 0.018f;       // idle rise and fall of the upper body
    float breathArmSway = 3.f;      // idle arms drift out and back
    float attackReach = 85.f;       // arms raised forward...
    float attackChop = 45.f;        // ...and chopping down and up about that
    float attackLean = 10.f;        // the body leans into the chop
    float fallAngle = 90.f;         // a fall ends flat on the back
    float danceHop = 0.22f;         // height of each hop (two per cycle)
    float danceArmRaise = 130.f;    // arms up and out...
    float danceArmWave = 25.f;      // ...waving about that
    float recoilDistance = 0.25f;   // a full kick along the part's own -z
};

// One playing state, reduced to what the motion needs.
struct RigLayer {
    RigMotion motion = RigMotion::None;
    float phase = 0.f;           // [0, 1) of a loop
    float normalizedTime = 0.f;  // keeps rising past 1 (a fall stays down)
    float weight = 0.f;
    bool mirror = false;  // left and right swapped
};

// A part's offset from rest: turns about its joint, then a lift in the root's space. The
// turns move the part's free end: the hand or foot of a hanging limb (arms, legs, weapon),
// the top of an upright part (body, head).
struct RigLimbPose {
    float swing = 0.f;  // radians, free end forward (towards the root's +z)
    float raise = 0.f;  // radians, free end out sideways, away from the centre line (x = 0)
    glm::vec3 lift{0.f};
};

// The whole figure's offset from rest: a fall backwards about the rig's fall pivot, a lift.
struct RigPose {
    std::array<RigLimbPose, kRigRoleCount> parts{};
    float fall = 0.f;  // radians
    glm::vec3 lift{0.f};

    const RigLimbPose& part(RigRole r) const { return parts[static_cast<std::size_t>(r)]; }
    RigLimbPose& part(RigRole r) { return parts[static_cast<std::size_t>(r)]; }
};

// The pose of one motion at full weight.
RigPose RigMotionPose(RigMotion motion, float phase, float normalizedTime, float runSpeed,
                      const RigTuning& tuning);
// The layers mixed by weight (whatever weight is missing from 1 stays at rest).
RigPose BlendRigPose(std::span<const RigLayer> layers, float runSpeed, const RigTuning& tuning);
// A part's offset in the rig root's local space: the part is drawn at
// rootWorld * offset * inverse(rootWorld) * partWorld. `pivot` is the joint in root space.
glm::mat4 RigPartOffset(const RigPose& pose, RigRole role, const glm::vec3& pivot,
                        const glm::vec3& fallPivot);
// How far a recoil value in [0, 1] pushes a Recoil or Weapon part back, in metres.
float RigRecoilKick(float recoil, const RigTuning& tuning);
// A drawn part's matrix moved `metres` back along its own -z.
glm::mat4 RigApplyKick(const glm::mat4& partWorld, float metres);
// True for the roles that hang from their joint and swing their lower end.
bool RigRoleHangs(RigRole role);

// One mesh-carrying object that moves with a role.
struct RigPart {
    RigRole role = RigRole::Body;
    Ref<Transform> transform;
    glm::vec3 pivot{0.f};  // the joint in the root's local space
    glm::mat4 rest{1.f};   // the part's matrix in the root's space when it was added
    glm::vec3 tip{0.f};    // the free end (a hand, a foot) in the part's own space
};

// The turns the IK goals give the four limbs this frame, in world space (each about its
// joint, so drawn = turn * posed); identity for a limb without a goal.
struct RigIkTurns {
    std::array<glm::mat4, 4> limb{glm::mat4(1.f), glm::mat4(1.f), glm::mat4(1.f), glm::mat4(1.f)};
    bool any = false;
    const glm::mat4* For(RigRole role) const;
};

// The turn about `joint` that points the limb from `joint` to `end` at `goal` blended with
// `end` by `weight`; identity for a zero weight or a degenerate limb.
glm::mat4 RigLimbIkTurn(const glm::vec3& joint, const glm::vec3& end, const glm::vec3& goal,
                        float weight);

struct RigStateMapping {
    std::string pattern;  // found anywhere in the state's name
    RigMotion motion = RigMotion::None;
};

class ProceduralRig : public Component {
    LW_COMPONENT(ProceduralRig)
public:
    RigTuning tuning;
    // The point the figure tips over about when it falls, in the root's space (the ground
    // behind the heels).
    glm::vec3 fallPivot{0.f, 0.f, -0.15f};
    // The animator parameter that scales the run swing; without it the swing is as at 1.
    std::string runSpeedParameter = "RunSpeed";
    // States matched by no pattern move like this.
    RigMotion unmatchedMotion = RigMotion::Idle;
    // Seconds of game time a full recoil takes to return to rest.
    float recoilRecovery = 0.18f;

    ProceduralRig();

    // The animator to read; when none is set (or it is gone) the one on this object is used.
    void SetAnimator(Animator* animator);
    Animator* animator() const;

    // Adds a part that moves with `role`, in the pose it has now (its rest pose). Without a
    // pivot, a hanging part (arm, leg, weapon) turns about the top end of its shape (a
    // capsule's upper cap, a box's top face), the body and head about their bottom end and
    // a recoil part about its centre. Several parts may share a role (an arm and its hand, a head
    // and its eyes). A missing part or one outside this object's hierarchy is logged and refused.
    bool AddPart(RigRole role, Transform* part);
    bool AddPart(RigRole role, Transform* part, const glm::vec3& pivot);
    const std::vector<RigPart>& parts() const { return parts_; }
    void ClearParts() { parts_.clear(); }

    // The table from state names to motions. MapState puts the entry first, so it wins
    // over the defaults; an empty pattern is logged and refused.
    bool MapState(std::string pattern, RigMotion motion);
    void ClearStateMap();
    void ResetStateMap();  // back to the defaults
    const std::vector<RigStateMapping>& stateMap() const { return stateMap_; }
    RigMotion MotionOf(std::string_view stateName) const;

    // A shot's kick, 0 (at rest) to 1 (full); out-of-range values are clamped.
    void SetRecoil(float value);
    float recoil() const { return recoil_; }

    // The animator's current layers as motions (empty when there is no animator).
    void GatherLayers(std::vector<RigLayer>& out) const;
    float RunSpeed() const;
    // The mixed pose of this frame.
    RigPose CurrentPose() const;
    // The turns of the animator's IK goals for a pose (see the top of this file).
    RigIkTurns IkTurns(const RigPose& pose) const;
    // Where a part is drawn this frame: its pose, the IK turn of its limb, the recoil kick.
    glm::mat4 DrawnMatrix(const RigPart& part, const RigPose& pose, const RigIkTurns& ik) const;
    // The same with the root's world matrix and its inverse given (once per rig and frame).
    glm::mat4 DrawnMatrix(const RigPart& part, const RigPose& pose, const RigIkTurns& ik,
                          const glm::mat4& rootWorld, const glm::mat4& rootInverse) const;
    // The drawn world position of the free end of the first part of `role` (a hand, a foot);
    // the root's position when the rig has no such part.
    glm::vec3 DrawnTip(RigRole role) const;

    // Lets the recoil return to rest; the world's RigRegistry calls it every frame.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VisualList<ProceduralRig>;
    struct Cache {
        const AnimatorController* controller = nullptr;
        unsigned mapSerial = ~0u;
        std::vector<RigMotion> byState;  // motion of each state index
        std::string runSpeedName;
        int runSpeedIndex = -1;
        int runSpeedHash = 0;
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
    };
    const Cache& Resolve(const Animator& a) const;
    RigMotion MotionOfLayer(const PoseLayer& layer, const Cache& cache) const;

    Ref<Animator> animator_;
    std::vector<RigPart> parts_;
    std::vector<RigStateMapping> stateMap_;
    unsigned mapSerial_ = 0;
    float recoil_ = 0.f;
    mutable Cache cache_;
    VisualSlot visualSlot_;
};

// The world's enabled rigs, for the renderer; steps their recoil in the LateFrame phase.
// Get it with world.Service<RigRegistry>() (rigs create it when they are enabled).
class RigRegistry {
public:
    explicit RigRegistry(World& world);
    ~RigRegistry();
    RigRegistry(const RigRegistry&) = delete;
    RigRegistry& operator=(const RigRegistry&) = delete;

    VisualList<ProceduralRig>& rigs() { return rigs_; }
    const VisualList<ProceduralRig>& rigs() const { return rigs_; }
    void Step(float dt);

private:
    World& world_;
    int hookId_ = 0;
    VisualList<ProceduralRig> rigs_;
};

}  // namespace engine
