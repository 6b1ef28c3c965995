// The façade game code uses to start and stop tweens on the current world:
//   Tween::LocalMove(root, {0, -2.7f, 0}, 0.2f).OnComplete([this] { isOpening = false; });
//   Tween::PunchScale(icon, glm::vec3(0.2f), 0.2f, 0, 0);
//   Tween::Fade(canvasGroup, 0.f, 0.18f).SetId("SettingsPop");
//   Tween::KillById("CameraShake");
// Every call returns a TweenHandle for the fluent options (delay, ease, loops, relative, ...).
// A null transform or missing world is logged and yields an inactive handle.
//
// Fade and ColorTo take any component with `alpha()` / `SetAlpha(float)` (or `color()` /
// `SetColor(Color)`): images, labels and canvas groups. Value tweens write through a setter.
#pragma once

#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

template <class T>
concept AlphaTweenable = std::derived_from<T, Object> && requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

template <class T>
concept ColorTweenable = std::derived_from<T, Object> && requires(T& t, engine::Color c) {
    { t.color() } -> std::convertible_to<engine::Color>;
    t.SetColor(c);
};

class Tween {
public:
    // The current world's manager; null (logged) when there is no world.
    static TweenManager* Manager();

    // --- moves ----------------------------------------------------------------------------
    static TweenHandle Move(Transform* t, const glm::vec3& to, float duration);
    static TweenHandle MoveX(Transform* t, float to, float duration);
    static TweenHandle MoveY(Transform* t, float to, float duration);
    static TweenHandle MoveZ(Transform* t, float to, float duration);
    static TweenHandle LocalMove(Transform* t, const glm::vec3& to, float duration);
    static TweenHandle LocalMoveX(Transform* t, float to, float duration);
    static TweenHandle LocalMoveY(Transform* t, float to, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float to, float duration);
    // Arcs to `to` in `jumps` hops that rise `power` above the straight line.
    static TweenHandle Jump(Transform* t, const glm::vec3& to, float power, int jumps,
                            float duration);
    static TweenHandle LocalJump(Transform* t, const glm::vec3& to, float power, int jumps,
                                 float duration);

    // --- rotations (Euler angles in degrees) ------------------------------------------------
    // Relative Euler rotations always travel through the angles (a 360 turn is a full turn).
    static TweenHandle Rotate(Transform* t, const glm::vec3& euler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle Rotate(Transform* t, const glm::quat& to, float duration);
    static TweenHandle LocalRotate(Transform* t, const glm::vec3& euler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, const glm::quat& to, float duration);

    // --- scale (local) ------------------------------------------------------------------------
    static TweenHandle Scale(Transform* t, const glm::vec3& to, float duration);
    static TweenHandle Scale(Transform* t, float uniform, float duration);
    static TweenHandle ScaleX(Transform* t, float to, float duration);
    static TweenHandle ScaleY(Transform* t, float to, float duration);
    static TweenHandle ScaleZ(Transform* t, float to, float duration);

    // --- punches: out by `punch`, swinging back and forth `vibrato` times a second, each
    // swing back past the start by `elasticity` (0..1) of the swing out, ending where it began.
    static TweenHandle PunchPosition(Transform* t, const glm::vec3& punch, float duration,
                                     int vibrato = 10, float elasticity = 1.f);
    static TweenHandle PunchScale(Transform* t, const glm::vec3& punch, float duration,
                                  int vibrato = 10, float elasticity = 1.f);
    static TweenHandle PunchRotation(Transform* t, const glm::vec3& punchEuler, float duration,
                                     int vibrato = 10, float elasticity = 1.f);

    // --- shakes: random offsets within `strength` on each axis, `vibrato` a second, each
    // turned from the last by up to `randomness` degrees (0..180), shrinking to nothing with
    // `fadeOut`; the shake ends where it began. Local position, rotation and scale.
    static TweenHandle ShakePosition(Transform* t, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90.f,
                                     bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform* t, float duration, const glm::vec3& strength,
                                     int vibrato = 10, float randomness = 90.f,
                                     bool fadeOut = true);
    static TweenHandle ShakeScale(Transform* t, float duration, const glm::vec3& strength,
                                  int vibrato = 10, float randomness = 90.f, bool fadeOut = true);

    // --- fades and colours of components ------------------------------------------------------
    template <AlphaTweenable T>
    static TweenHandle Fade(T* target, float to, float duration) {
        if (!target) return Refuse("Fade");
        TweenManager::Setup setup = CustomSetup(1, glm::vec4(to, 0.f, 0.f, 0.f), duration, target);
        Ref<T> ref(target);
        return Start(
            setup,
            [ref](const glm::vec4& v) {
                if (T* p = ref.get()) p->SetAlpha(v.x);
            },
            [ref] {
                T* p = ref.get();
                return glm::vec4(p ? static_cast<float>(p->alpha()) : 0.f, 0.f, 0.f, 0.f);
            });
    }
    template <ColorTweenable T>
    static TweenHandle ColorTo(T* target, const engine::Color& to, float duration) {
        if (!target) return Refuse("ColorTo");
        TweenManager::Setup setup = CustomSetup(4, ToVec(to), duration, target);
        Ref<T> ref(target);
        return Start(
            setup,
            [ref](const glm::vec4& v) {
                if (T* p = ref.get()) p->SetColor(engine::Color(v.x, v.y, v.z, v.w));
            },
            [ref] {
                T* p = ref.get();
                return p ? ToVec(engine::Color(p->color())) : glm::vec4(0.f);
            });
    }
    // Alpha of anything through a getter and a setter; `owner` (may be null) ends the tween
    // quietly when destroyed.
    template <class Get, class Set>
    requires std::invocable<Get&> && std::invocable<Set&, float>
    static TweenHandle Fade(const Object* owner, Get getter, Set setter, float to, float duration) {
        TweenManager::Setup setup = CustomSetup(1, glm::vec4(to, 0.f, 0.f, 0.f), duration, owner);
        return Start(
            setup, [s = std::move(setter)](const glm::vec4& v) mutable { s(v.x); },
            [g = std::move(getter)]() mutable {
                return glm::vec4(static_cast<float>(g()), 0.f, 0.f, 0.f);
            });
    }

    // --- value tweens: from `from` to `to`, each step handed to `setter` -----------------------
    template <class Set>
    requires std::invocable<Set&, float>
    static TweenHandle Value(float from, float to, Set setter, float duration) {
        return StartValue(1, glm::vec4(from, 0.f, 0.f, 0.f), glm::vec4(to, 0.f, 0.f, 0.f), duration,
                          [s = std::move(setter)](const glm::vec4& v) mutable { s(v.x); });
    }
    template <class Set>
    requires std::invocable<Set&, glm::vec2>
    static TweenHandle Value(const glm::vec2& from, const glm::vec2& to, Set setter,
                             float duration) {
        return StartValue(
            2, glm::vec4(from, 0.f, 0.f), glm::vec4(to, 0.f, 0.f), duration,
            [s = std::move(setter)](const glm::vec4& v) mutable { s(glm::vec2(v.x, v.y)); });
    }
    template <class Set>
    requires std::invocable<Set&, glm::vec3>
    static TweenHandle Value(const glm::vec3& from, const glm::vec3& to, Set setter,
                             float duration) {
        return StartValue(3, glm::vec4(from, 0.f), glm::vec4(to, 0.f), duration,
                          [s = std::move(setter)](const glm::vec4& v) mutable { s(glm::vec3(v)); });
    }
    template <class Set>
    requires std::invocable<Set&, engine::Color>
    static TweenHandle Value(const engine::Color& from, const engine::Color& to, Set setter,
                             float duration) {
        return StartValue(4, ToVec(from), ToVec(to), duration,
                          [s = std::move(setter)](const glm::vec4& v) mutable {
                              s(engine::Color(v.x, v.y, v.z, v.w));
                          });
    }

    // --- stopping -------------------------------------------------------------------------------
    // Each returns the number of tweens ended (0 without a world).
    static int KillById(std::string_view id, bool complete = false);
    static int KillByTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

private:
    static glm::vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
    static TweenHandle Refuse(const char* what);
    static TweenManager::Setup CustomSetup(int components, const glm::vec4& end, float duration,
                                           const Object* target);
    static TweenHandle Start(const TweenManager::Setup& setup, detail::TweenSetter setter,
                             detail::TweenGetter getter);
    static TweenHandle StartValue(int components, const glm::vec4& from, const glm::vec4& to,
                                  float duration, detail::TweenSetter setter);
};

}  // namespace engine
