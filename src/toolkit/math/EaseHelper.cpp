/*
 * Turns progress into eased progress, and eased progress into a value between two ends. The named
 * curves from Quad to Elastic take their shape from engine::EvaluateEase, while Linear, Slerp,
 * Spring and Punch are worked out here. A ranged form first calls the one-argument form of the
 * same curve and passes the result to Ranged; Slerp is the exception, as it has to choose a
 * direction first. Nothing is remembered between calls, so the caller keeps the progress and
 * passes it in each time.
 */
#include "toolkit/math/EaseHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace {
constexpr float kPi = 3.14159265358979f;

float Ranged(float start, float end, float eased) {
    return start + (end - start) * eased;
}

// One eased number scales all three components, so the point stays on the straight line through
// start and end, even when it overshoots.
glm::vec3 Ranged(const glm::vec3& start, const glm::vec3& end, float eased) {
    return start + (end - start) * eased;
}
}  // namespace

// Picks the curve at run time, for callers that hold the kind as data. The check comes before
// EvaluateEase, so an undefined kind never reaches it from here.
float EaseHelper::Ease(float value, engine::Ease ease) {
    if (!engine::IsDefinedEase(ease)) {
        const int raw = static_cast<int>(ease);
        // A kind can be undefined and still lie within the numbered range, in which case its name
        // is logged. A number outside the range is logged as digits, so ToString is not asked
        // about it.
        const std::string name = raw >= 0 && raw < engine::kEaseKindCount
                                     ? std::string(engine::ToString(ease))
                                     : std::to_string(raw);
        engine::LogError(fmt::format("Undefined ease used: {0}. Using linear instead...", name));
        // The fallback is the raw value, without the clamp that Linear applies: 1.5 comes back as
        // 1.5.
        return value;
    }
    return engine::EvaluateEase(ease, value);
}

float EaseHelper::Linear(float value) {
    return std::clamp(value, 0.f, 1.f);
}
float EaseHelper::Linear(float start, float end, float value) {
    return Ranged(start, end, Linear(value));
}

float EaseHelper::Slerp(float value) {
    return value;
}
// The result is not brought back into one turn, so a caller that needs 0 to 360 must wrap it.
// Exactly 180 degrees apart counts as direct, and value is not clamped, so progress past 1 turns
// beyond the end.
float EaseHelper::Slerp(float start, float end, float value) {
    const float d = end - start;
    // Crosses 360 going up: from 350 to 10, d is -340 and the path is 360 - 350 + 10 = 20 degrees,
    // so value 0.5 gives 360 and value 1 gives 370, the same direction as 10.
    if (d < -180.f) return start + (360.f - start + end) * value;
    // Crosses 0 going down: from 10 to 350 the path is again 20 degrees, so value 1 gives -10, the
    // same direction as 350.
    if (d > 180.f) return start - (360.f - end + start) * value;
    return start + d * value;
}

float EaseHelper::Spring(float value) {
    // The clamp also protects the pow below: above 1 its base would be negative, and a negative
    // base with the exponent 2.2 gives NaN.
    const float v = std::clamp(value, 0.f, 1.f);
    // The sine swings faster as v grows, while the power of 1 - v fades it out. Both that power
    // and the last factor's extra part vanish at v = 1, so the curve ends on 1. Halfway it is
    // already past the end, at about 1.05.
    return (v + std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.f - v, 2.2f)) *
           (1.f + 1.2f * (1.f - v));
}
float EaseHelper::Spring(float start, float end, float value) {
    return Ranged(start, end, Spring(value));
}

float EaseHelper::Punch(float amplitude, float value) {
    // The end needs this test: at value 1 the formula would still leave a little under a
    // thousandth of the amplitude, so the shaken value would not return to rest. The comparison is
    // exact, so progress must reach 1 itself, and values outside 0 to 1 go through the formula.
    if (value == 0.f || value == 1.f) return 0.f;
    // One swing takes 0.3 of the progress, and the strength halves with every 0.1. The first peak
    // comes near the start: at 0.075 the sine is 1 and the result is about 0.59 of the amplitude.
    return amplitude * std::exp2(-10.f * value) * std::sin(2.f * kPi * value / 0.3f);
}

// Like the other named curves below, this goes straight to EvaluateEase with a fixed kind, so it
// skips the check and the log message in Ease. Value is passed on as it is; a caller whose
// progress can run past 1 has to limit it first.
float EaseHelper::EaseInQuad(float value) {
    return engine::EvaluateEase(engine::Ease::InQuad, value);
}
// The single argument selects the normalised overload, so this is not a recursive call. Each
// ranged form below follows the same pattern, which keeps a curve's two forms in step.
float EaseHelper::EaseInQuad(float start, float end, float value) {
    return Ranged(start, end, EaseInQuad(value));
}

float EaseHelper::EaseOutQuad(float value) {
    return engine::EvaluateEase(engine::Ease::OutQuad, value);
}
float EaseHelper::EaseOutQuad(float start, float end, float value) {
    return Ranged(start, end, EaseOutQuad(value));
}

float EaseHelper::EaseInOutQuad(float value) {
    return engine::EvaluateEase(engine::Ease::InOutQuad, value);
}
float EaseHelper::EaseInOutQuad(float start, float end, float value) {
    return Ranged(start, end, EaseInOutQuad(value));
}

float EaseHelper::EaseInCubic(float value) {
    return engine::EvaluateEase(engine::Ease::InCubic, value);
}
float EaseHelper::EaseInCubic(float start, float end, float value) {
    return Ranged(start, end, EaseInCubic(value));
}

float EaseHelper::EaseOutCubic(float value) {
    return engine::EvaluateEase(engine::Ease::OutCubic, value);
}
float EaseHelper::EaseOutCubic(float start, float end, float value) {
    return Ranged(start, end, EaseOutCubic(value));
}

float EaseHelper::EaseInOutCubic(float value) {
    return engine::EvaluateEase(engine::Ease::InOutCubic, value);
}
float EaseHelper::EaseInOutCubic(float start, float end, float value) {
    return Ranged(start, end, EaseInOutCubic(value));
}

float EaseHelper::EaseInQuart(float value) {
    return engine::EvaluateEase(engine::Ease::InQuart, value);
}
float EaseHelper::EaseInQuart(float start, float end, float value) {
    return Ranged(start, end, EaseInQuart(value));
}

float EaseHelper::EaseOutQuart(float value) {
    return engine::EvaluateEase(engine::Ease::OutQuart, value);
}
float EaseHelper::EaseOutQuart(float start, float end, float value) {
    return Ranged(start, end, EaseOutQuart(value));
}

float EaseHelper::EaseInOutQuart(float value) {
    return engine::EvaluateEase(engine::Ease::InOutQuart, value);
}
float EaseHelper::EaseInOutQuart(float start, float end, float value) {
    return Ranged(start, end, EaseInOutQuart(value));
}

float EaseHelper::EaseInQuint(float value) {
    return engine::EvaluateEase(engine::Ease::InQuint, value);
}
float EaseHelper::EaseInQuint(float start, float end, float value) {
    return Ranged(start, end, EaseInQuint(value));
}

float EaseHelper::EaseOutQuint(float value) {
    return engine::EvaluateEase(engine::Ease::OutQuint, value);
}
float EaseHelper::EaseOutQuint(float start, float end, float value) {
    return Ranged(start, end, EaseOutQuint(value));
}

float EaseHelper::EaseInOutQuint(float value) {
    return engine::EvaluateEase(engine::Ease::InOutQuint, value);
}
float EaseHelper::EaseInOutQuint(float start, float end, float value) {
    return Ranged(start, end, EaseInOutQuint(value));
}

// The vec3 overload near the end of the class also uses this form, so a change here alters float
// and vector motion together.
float EaseHelper::EaseInSine(float value) {
    return engine::EvaluateEase(engine::Ease::InSine, value);
}
float EaseHelper::EaseInSine(float start, float end, float value) {
    return Ranged(start, end, EaseInSine(value));
}

float EaseHelper::EaseOutSine(float value) {
    return engine::EvaluateEase(engine::Ease::OutSine, value);
}
float EaseHelper::EaseOutSine(float start, float end, float value) {
    return Ranged(start, end, EaseOutSine(value));
}

float EaseHelper::EaseInOutSine(float value) {
    return engine::EvaluateEase(engine::Ease::InOutSine, value);
}
float EaseHelper::EaseInOutSine(float start, float end, float value) {
    return Ranged(start, end, EaseInOutSine(value));
}

float EaseHelper::EaseInExpo(float value) {
    return engine::EvaluateEase(engine::Ease::InExpo, value);
}
float EaseHelper::EaseInExpo(float start, float end, float value) {
    return Ranged(start, end, EaseInExpo(value));
}

float EaseHelper::EaseOutExpo(float value) {
    return engine::EvaluateEase(engine::Ease::OutExpo, value);
}
float EaseHelper::EaseOutExpo(float start, float end, float value) {
    return Ranged(start, end, EaseOutExpo(value));
}

float EaseHelper::EaseInOutExpo(float value) {
    return engine::EvaluateEase(engine::Ease::InOutExpo, value);
}
float EaseHelper::EaseInOutExpo(float start, float end, float value) {
    return Ranged(start, end, EaseInOutExpo(value));
}

float EaseHelper::EaseInCirc(float value) {
    return engine::EvaluateEase(engine::Ease::InCirc, value);
}
float EaseHelper::EaseInCirc(float start, float end, float value) {
    return Ranged(start, end, EaseInCirc(value));
}

float EaseHelper::EaseOutCirc(float value) {
    return engine::EvaluateEase(engine::Ease::OutCirc, value);
}
float EaseHelper::EaseOutCirc(float start, float end, float value) {
    return Ranged(start, end, EaseOutCirc(value));
}

float EaseHelper::EaseInOutCirc(float value) {
    return engine::EvaluateEase(engine::Ease::InOutCirc, value);
}
float EaseHelper::EaseInOutCirc(float start, float end, float value) {
    return Ranged(start, end, EaseInOutCirc(value));
}

// Eased progress may fall for a while as value rises. The ranged form then moves back towards
// start, because Ranged works from the current number alone.
float EaseHelper::EaseInBounce(float value) {
    return engine::EvaluateEase(engine::Ease::InBounce, value);
}
float EaseHelper::EaseInBounce(float start, float end, float value) {
    return Ranged(start, end, EaseInBounce(value));
}

float EaseHelper::EaseOutBounce(float value) {
    return engine::EvaluateEase(engine::Ease::OutBounce, value);
}
float EaseHelper::EaseOutBounce(float start, float end, float value) {
    return Ranged(start, end, EaseOutBounce(value));
}

float EaseHelper::EaseInOutBounce(float value) {
    return engine::EvaluateEase(engine::Ease::InOutBounce, value);
}
float EaseHelper::EaseInOutBounce(float start, float end, float value) {
    return Ranged(start, end, EaseInOutBounce(value));
}

// Eased progress outside 0 to 1 is carried through by the ranged form, so the result can leave the
// span between start and end. Code that cannot accept such values, as with a size or an alpha, has
// to clamp the result.
float EaseHelper::EaseInBack(float value) {
    return engine::EvaluateEase(engine::Ease::InBack, value);
}
float EaseHelper::EaseInBack(float start, float end, float value) {
    return Ranged(start, end, EaseInBack(value));
}

float EaseHelper::EaseOutBack(float value) {
    return engine::EvaluateEase(engine::Ease::OutBack, value);
}
float EaseHelper::EaseOutBack(float start, float end, float value) {
    return Ranged(start, end, EaseOutBack(value));
}

float EaseHelper::EaseInOutBack(float value) {
    return engine::EvaluateEase(engine::Ease::InOutBack, value);
}
float EaseHelper::EaseInOutBack(float start, float end, float value) {
    return Ranged(start, end, EaseInOutBack(value));
}

float EaseHelper::EaseInElastic(float value) {
    return engine::EvaluateEase(engine::Ease::InElastic, value);
}
float EaseHelper::EaseInElastic(float start, float end, float value) {
    return Ranged(start, end, EaseInElastic(value));
}

float EaseHelper::EaseOutElastic(float value) {
    return engine::EvaluateEase(engine::Ease::OutElastic, value);
}
float EaseHelper::EaseOutElastic(float start, float end, float value) {
    return Ranged(start, end, EaseOutElastic(value));
}

float EaseHelper::EaseInOutElastic(float value) {
    return engine::EvaluateEase(engine::Ease::InOutElastic, value);
}
float EaseHelper::EaseInOutElastic(float start, float end, float value) {
    return Ranged(start, end, EaseInOutElastic(value));
}

// The curve is evaluated once as a float, and that one number is applied to x, y and z, so the
// components keep the same timing.
glm::vec3 EaseHelper::EaseInSine(const glm::vec3& start, const glm::vec3& end, float value) {
    return Ranged(start, end, EaseInSine(value));
}

glm::vec3 EaseHelper::EaseOutSine(const glm::vec3& start, const glm::vec3& end, float value) {
    return Ranged(start, end, EaseOutSine(value));
}

glm::vec3 EaseHelper::EaseOutCirc(const glm::vec3& start, const glm::vec3& end, float value) {
    return Ranged(start, end, EaseOutCirc(value));
}
