/*
 * Translates tween requests into a TweenManager::Setup and hands it to the TweenManager service of
 * the current world. Transform tweens differ mainly in binding, shape and blend, which file-local
 * helpers fill in; component and value tweens from the header's templates arrive as callbacks and
 * go through StartCustom. No state is kept here, as the world is looked up for each call. Starting
 * without a world logs an error and gives an empty handle, while the stop and query calls quietly
 * answer 0 or false.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using Binding = TweenManager::Binding;
using Shape = TweenManager::Shape;
using Blend = TweenManager::Blend;

// Shared by the plain move, rotate and scale tweens. axisMask holds one bit per component of end:
// 0x1 for x, 0x2 for y, 0x4 for z, with all three set by default. Setup fields not assigned here
// keep their defaults.
TweenHandle StartOn(Transform* t, Binding binding, Shape shape, Blend blend, const glm::vec4& end,
                    float duration, uint8_t axisMask = 0x7) {
    TweenManager* m = Tween::Manager();
    // Manager() has already logged the missing world, so this adds no second message.
    if (!m) return {};
    TweenManager::Setup setup;
    setup.binding = binding;
    setup.shape = shape;
    setup.blend = blend;
    setup.end = end;
    setup.duration = duration;
    setup.axisMask = axisMask;
    return m->Start(t, setup);
}

// The zeros are fillers, not destinations, so callers must pass the matching mask bit as well:
// MoveY to 5 sends (0, 5, 0, 0) with 0x2, where the default mask would name x and z too. axis
// indexes a vec4 and must be 0 to 3.
glm::vec4 Axis(int axis, float value) {
    glm::vec4 v(0.f);
    v[axis] = value;
    return v;
}

// Packs as x, y, z, w. Code that unpacks it must mind the order, because the usual glm::quat
// constructor takes w first.
glm::vec4 QuatVec(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Chooses what end means, and the blend has to agree with it: raw angles for Blend::Euler, a
// packed quaternion for Blend::Slerp. A quaternion can't hold whole turns, so a target of 450
// degrees about y becomes the same orientation as 90, while FastBeyond360 passes on the number
// 450.
TweenHandle RotateEuler(Transform* t, Binding binding, const glm::vec3& euler, float duration,
                        RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) {
        return StartOn(t, binding, Shape::To, Blend::Euler, glm::vec4(euler, 0.f), duration);
    }
    return StartOn(t, binding, Shape::To, Blend::Slerp, QuatVec(Euler(euler)), duration);
}

// Common path of punches and shakes. It takes the parameters of both, and each caller passes a
// fixed value for those its shape has no argument for. blend isn't set, so it keeps the default of
// Setup.
TweenHandle Oscillate(Transform* t, Binding binding, Shape shape, const glm::vec3& strength,
                      float duration, int vibrato, float elasticity, float randomness,
                      bool fadeOut) {
    TweenManager* m = Tween::Manager();
    if (!m) return {};
    TweenManager::Setup setup;
    setup.binding = binding;
    setup.shape = shape;
    // For these shapes end carries the strength of the swing, not a place to arrive at.
    setup.end = glm::vec4(strength, 0.f);
    setup.duration = duration;
    setup.vibrato = vibrato;
    setup.elasticity = elasticity;
    setup.randomness = randomness;
    setup.fadeOut = fadeOut;
    return m->Start(t, setup);
}

}  // namespace

// Used by the calls that start tweens. Callers here use the pointer at once and don't store it, so
// each new tween goes to whichever world is current at that moment.
TweenManager* Tween::Manager() {
    World* w = World::Current();
    if (!w) {
        LogError("Tween: there is no world to run tweens in");
        return nullptr;
    }
    return &w->Service<TweenManager>();
}

// The header's Fade and ColorTo templates return this before they build a setup or a Ref. what is
// the method's bare name and must not be null, as it is joined into the message: "Fade" logs
// "Tween::Fade: the target is null".
TweenHandle Tween::Refuse(const char* what) {
    LogError(std::string("Tween::") + what + ": the target is null");
    return {};
}

// Describes a tween that writes through callbacks instead of a Transform. components says how many
// leading entries of end count, 1 for an alpha up to 4 for a colour, so it fits the narrowing
// cast. target may be null, as it is for value tweens.
TweenManager::Setup Tween::CustomSetup(int components, const glm::vec4& end, float duration,
                                       const Object* target) {
    TweenManager::Setup setup;
    setup.binding = Binding::Custom;
    setup.components = static_cast<uint8_t>(components);
    setup.end = end;
    setup.duration = duration;
    setup.target = target;
    return setup;
}

// The callbacks are taken by value and moved on to the manager. Without a world they are destroyed
// on return, along with anything they captured, and are not called.
TweenHandle Tween::Start(const TweenManager::Setup& setup, detail::TweenSetter setter,
                         detail::TweenGetter getter) {
    TweenManager* m = Manager();
    return m ? m->StartCustom(setup, std::move(setter), std::move(getter)) : TweenHandle{};
}

// The start value is known up front, so it is stored with hasFrom set and no getter is passed. The
// component tweens do the opposite: they leave hasFrom alone and supply a getter.
TweenHandle Tween::StartValue(int components, const glm::vec4& from, const glm::vec4& to,
                              float duration, detail::TweenSetter setter) {
    TweenManager::Setup setup = CustomSetup(components, to, duration, nullptr);
    setup.hasFrom = true;
    setup.from = from;
    return Start(setup, std::move(setter), nullptr);
}

TweenHandle Tween::Move(Transform* t, const glm::vec3& to, float duration) {
    return StartOn(t, Binding::Position, Shape::To, Blend::Linear, glm::vec4(to, 0.f), duration);
}
TweenHandle Tween::MoveX(Transform* t, float to, float duration) {
    return StartOn(t, Binding::Position, Shape::To, Blend::Linear, Axis(0, to), duration, 0x1);
}
TweenHandle Tween::MoveY(Transform* t, float to, float duration) {
    return StartOn(t, Binding::Position, Shape::To, Blend::Linear, Axis(1, to), duration, 0x2);
}
TweenHandle Tween::MoveZ(Transform* t, float to, float duration) {
    return StartOn(t, Binding::Position, Shape::To, Blend::Linear, Axis(2, to), duration, 0x4);
}
TweenHandle Tween::LocalMove(Transform* t, const glm::vec3& to, float duration) {
    return StartOn(t, Binding::LocalPosition, Shape::To, Blend::Linear, glm::vec4(to, 0.f),
                   duration);
}
TweenHandle Tween::LocalMoveX(Transform* t, float to, float duration) {
    return StartOn(t, Binding::LocalPosition, Shape::To, Blend::Linear, Axis(0, to), duration, 0x1);
}
TweenHandle Tween::LocalMoveY(Transform* t, float to, float duration) {
    return StartOn(t, Binding::LocalPosition, Shape::To, Blend::Linear, Axis(1, to), duration, 0x2);
}
TweenHandle Tween::LocalMoveZ(Transform* t, float to, float duration) {
    return StartOn(t, Binding::LocalPosition, Shape::To, Blend::Linear, Axis(2, to), duration, 0x4);
}

namespace {
// Takes the manager as an argument because Tween::Manager() is called by the two public jumps,
// which differ only in binding. A null manager has been logged by then. blend and axisMask stay at
// the defaults of Setup.
TweenHandle StartJump(TweenManager* m, Transform* t, Binding binding, const glm::vec3& to,
                      float power, int jumps, float duration) {
    if (!m) return {};
    TweenManager::Setup setup;
    setup.binding = binding;
    setup.shape = Shape::Jump;
    setup.end = glm::vec4(to, 0.f);
    setup.duration = duration;
    setup.jumpPower = power;
    setup.jumps = jumps;
    return m->Start(t, setup);
}
}  // namespace

TweenHandle Tween::Jump(Transform* t, const glm::vec3& to, float power, int jumps, float duration) {
    return StartJump(Manager(), t, Binding::Position, to, power, jumps, duration);
}
TweenHandle Tween::LocalJump(Transform* t, const glm::vec3& to, float power, int jumps,
                             float duration) {
    return StartJump(Manager(), t, Binding::LocalPosition, to, power, jumps, duration);
}

TweenHandle Tween::Rotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
    return RotateEuler(t, Binding::Rotation, euler, duration, mode);
}
// The target is already an orientation without a turn count, so there is no RotateMode to choose
// and the blend is Slerp.
TweenHandle Tween::Rotate(Transform* t, const glm::quat& to, float duration) {
    return StartOn(t, Binding::Rotation, Shape::To, Blend::Slerp, QuatVec(to), duration);
}
TweenHandle Tween::LocalRotate(Transform* t, const glm::vec3& euler, float duration,
                               RotateMode mode) {
    return RotateEuler(t, Binding::LocalRotation, euler, duration, mode);
}
TweenHandle Tween::LocalRotate(Transform* t, const glm::quat& to, float duration) {
    return StartOn(t, Binding::LocalRotation, Shape::To, Blend::Slerp, QuatVec(to), duration);
}

TweenHandle Tween::Scale(Transform* t, const glm::vec3& to, float duration) {
    return StartOn(t, Binding::LocalScale, Shape::To, Blend::Linear, glm::vec4(to, 0.f), duration);
}
TweenHandle Tween::Scale(Transform* t, float uniform, float duration) {
    // Building the vec3 picks the other overload and repeats the value on each axis, so 2 becomes
    // (2, 2, 2).
    return Scale(t, glm::vec3(uniform), duration);
}
TweenHandle Tween::ScaleX(Transform* t, float to, float duration) {
    return StartOn(t, Binding::LocalScale, Shape::To, Blend::Linear, Axis(0, to), duration, 0x1);
}
TweenHandle Tween::ScaleY(Transform* t, float to, float duration) {
    return StartOn(t, Binding::LocalScale, Shape::To, Blend::Linear, Axis(1, to), duration, 0x2);
}
TweenHandle Tween::ScaleZ(Transform* t, float to, float duration) {
    return StartOn(t, Binding::LocalScale, Shape::To, Blend::Linear, Axis(2, to), duration, 0x4);
}

// Punches have no random part and no fade option, so randomness is fixed at 0 and fadeOut at true.
// They act on local values, unlike Move and Rotate, which use the Position and Rotation bindings.
TweenHandle Tween::PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    return Oscillate(t, Binding::LocalPosition, Shape::Punch, punch, duration, vibrato, elasticity,
                     0.f, true);
}
TweenHandle Tween::PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                              float elasticity) {
    return Oscillate(t, Binding::LocalScale, Shape::Punch, punch, duration, vibrato, elasticity,
                     0.f, true);
}
// punchEuler is passed on as plain angles, not turned into a quaternion as RotateEuler does for
// its Fast mode.
TweenHandle Tween::PunchRotation(Transform* t, const glm::vec3& punchEuler, float duration,
                                 int vibrato, float elasticity) {
    return Oscillate(t, Binding::LocalRotation, Shape::Punch, punchEuler, duration, vibrato,
                     elasticity, 0.f, true);
}

// Shakes have no elasticity argument, so 0 fills that slot, while randomness and fadeOut come from
// the caller. Note the argument order: duration comes before strength here, but after the punch
// vector in the punches.
TweenHandle Tween::ShakePosition(Transform* t, float duration, const glm::vec3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    return Oscillate(t, Binding::LocalPosition, Shape::Shake, strength, duration, vibrato, 0.f,
                     randomness, fadeOut);
}
TweenHandle Tween::ShakeRotation(Transform* t, float duration, const glm::vec3& strength,
                                 int vibrato, float randomness, bool fadeOut) {
    return Oscillate(t, Binding::LocalRotation, Shape::Shake, strength, duration, vibrato, 0.f,
                     randomness, fadeOut);
}
TweenHandle Tween::ShakeScale(Transform* t, float duration, const glm::vec3& strength, int vibrato,
                              float randomness, bool fadeOut) {
    return Oscillate(t, Binding::LocalScale, Shape::Shake, strength, duration, vibrato, 0.f,
                     randomness, fadeOut);
}

// Asks World::Current() directly instead of going through Manager(), which would log an error.
// That lets stop calls run when no world exists, for example during teardown, and simply report 0
// tweens ended.
int Tween::KillById(std::string_view id, bool complete) {
    World* w = World::Current();
    return w ? w->Service<TweenManager>().KillById(id, complete) : 0;
}
int Tween::KillByTarget(const Object* target, bool complete) {
    World* w = World::Current();
    return w ? w->Service<TweenManager>().KillByTarget(target, complete) : 0;
}
int Tween::KillAll(bool complete) {
    World* w = World::Current();
    return w ? w->Service<TweenManager>().KillAll(complete) : 0;
}
// The null check must come first: && stops there without a world, so the service isn't reached and
// the answer is false.
bool Tween::IsTweening(const Object* target) {
    World* w = World::Current();
    return w && w->Service<TweenManager>().IsTweening(target);
}

}  // namespace engine
