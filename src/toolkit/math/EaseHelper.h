// The easing curves every motion of the game speaks in. Each curve has a normalised form
// f(value), mapping progress in [0, 1] to eased progress, and a ranged form
// f(start, end, value) = start + (end - start) * f(value). Only Linear and Spring clamp value.
#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"

class EaseHelper {
public:
    // The curve of a tween ease kind. Any kind but Linear and the thirty curves (Unset
    // included) logs "Undefined ease used: {0}. Using linear instead..." and returns value.
    static float Ease(float value, engine::Ease ease);

    // Clamped to [0, 1].
    static float Linear(float value);
    static float Linear(float start, float end, float value);
    // An angle in degrees, the shorter way round; the normalised form is value itself.
    static float Slerp(float value);
    static float Slerp(float start, float end, float value);
    // Overshoots and settles; value clamped to [0, 1].
    static float Spring(float value);
    static float Spring(float start, float end, float value);
    // A decaying shake: 0 at 0 and 1.
    static float Punch(float amplitude, float value);

    static float EaseInQuad(float value);
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float value);
    static float EaseInOutQuad(float start, float end, float value);

    static float EaseInCubic(float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float value);
    static float EaseInOutCubic(float start, float end, float value);

    static float EaseInQuart(float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float value);
    static float EaseInOutQuart(float start, float end, float value);

    static float EaseInQuint(float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float value);
    static float EaseInOutQuint(float start, float end, float value);

    static float EaseInSine(float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float value);
    static float EaseInOutSine(float start, float end, float value);

    static float EaseInExpo(float value);
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float value);
    static float EaseInOutExpo(float start, float end, float value);

    static float EaseInCirc(float value);
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float value);
    static float EaseInOutCirc(float start, float end, float value);

    static float EaseInBounce(float value);
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float value);
    static float EaseInOutBounce(float start, float end, float value);

    static float EaseInBack(float value);
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float value);
    static float EaseInOutBack(float start, float end, float value);

    static float EaseInElastic(float value);
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float value);
    static float EaseInOutElastic(float start, float end, float value);

    // Per component, for positions and scales.
    static glm::vec3 EaseInSine(const glm::vec3& start, const glm::vec3& end, float value);
    static glm::vec3 EaseOutSine(const glm::vec3& start, const glm::vec3& end, float value);
    static glm::vec3 EaseOutCirc(const glm::vec3& start, const glm::vec3& end, float value);
};
