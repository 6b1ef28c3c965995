/*
 * Turns an ease kind and a progress value into eased progress through one switch, with helpers for
 * the bounce and elastic curves. The in-out forms follow the in curve at double speed and half
 * height up to the midpoint, then the out curve over the other half. Nothing here holds state, so
 * calls may come in any order. A new kind needs a case in both the evaluating switch and the
 * naming switch.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = kHalfTurnF;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

// Back overshoot, and the larger one that each half of the in-out form uses.
constexpr float kBackOvershoot = 1.70158f;
// Halving the height of each half would also halve the dip below 0, so the constant is raised to
// about 2.595. The in half then bottoms out near -0.1, the same depth InBack reaches with 1.70158.
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;

// Elastic: period 0.3, amplitude 1, phase a quarter period.
constexpr float kElasticPeriod = 0.3f;
// A quarter period makes the sine -1 where the shifted time is 0, which is also where the envelope
// is 2^0 = 1. That lands InElastic on 1 at its end and OutElastic on 0 at its start.
constexpr float kElasticPhase = kElasticPeriod / 4.f;

// Four arcs of one parabola, joined where they reach 1. k is 2.75 squared, so the first arc hits 1
// at v = 1 / 2.75. Offsets, lifts and limits depend on each other; changing one alone opens a
// jump.
float OutBounce(float v) {
    constexpr float k = 7.5625f;
    if (v < 1.f / 2.75f) return k * v * v;
    if (v < 2.f / 2.75f) {
        // This arc is lowest at 1.5 / 2.75 and spans 0.5 / 2.75 to either side: k times that width
        // squared is 0.25, and with the 0.75 lift both joins come to 1.
        v -= 1.5f / 2.75f;
        return k * v * v + 0.75f;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return k * v * v + 0.9375f;
    }
    // At v = 1 the offset is 0.125 / 2.75, so the result is 0.015625 + 0.984375 = 1.
    v -= 2.625f / 2.75f;
    return k * v * v + 0.984375f;
}

// OutBounce mirrored in time and height, so the small bounces come first: v = 0 gives 1 -
// OutBounce(1) = 0.
float InBounce(float v) {
    return 1.f - OutBounce(1.f - v);
}

float InElastic(float v) {
    // The formula alone would start at about -0.0005, because the envelope is 2^-10 there and not
    // 0.
    if (v == 0.f) return 0.f;
    if (v == 1.f) return 1.f;
    v -= 1.f;
    return -std::exp2(10.f * v) * std::sin((v - kElasticPhase) * kTwoPi / kElasticPeriod);
}

float OutElastic(float v) {
    if (v == 0.f) return 0.f;
    // Without this the curve would finish near 1.0005: the envelope is still 2^-10 and the sine is
    // 0.5.
    if (v == 1.f) return 1.f;
    return std::exp2(-10.f * v) * std::sin((v - kElasticPhase) * kTwoPi / kElasticPeriod) + 1.f;
}

float InOutElastic(float v) {
    if (v == 0.f) return 0.f;
    v *= 2.f;
    if (v == 2.f) return 1.f;
    // v now runs from 0 to 2. Both branches come to 0.5 at v = 1, so the halves meet without a
    // jump.
    if (v < 1.f) {
        v -= 1.f;
        return -0.5f * std::exp2(10.f * v) *
               std::sin((v - kElasticPhase) * kTwoPi / kElasticPeriod);
    }
    v -= 1.f;
    return 0.5f * std::exp2(-10.f * v) * std::sin((v - kElasticPhase) * kTwoPi / kElasticPeriod) +
           1.f;
}

}  // namespace

// Accepts the values 1 to 31. This relies on the enumerators being contiguous and on InOutBounce
// staying last, since kEaseKindCount is derived from it.
bool IsDefinedEase(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= static_cast<int>(Ease::Linear) && i < kEaseKindCount;
}

float EvaluateEase(Ease ease, float v) {
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // without a case. Values outside the enum reach the final return.
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return v;

        case Ease::InSine:
            return EaseInSine(v);
        case Ease::OutSine:
            return std::sin(v * kHalfPi);
        case Ease::InOutSine:
            return EaseInOutSine(v);

        case Ease::InQuad:
            return v * v;
        case Ease::OutQuad:
            return -v * (v - 2.f);
        case Ease::InOutQuad:
            v *= 2.f;
            if (v < 1.f) return 0.5f * v * v;
            // For t = 0.75, v goes 1.5, then 0.5, and the result is -0.5 * (-0.75 - 1) = 0.875.
            v -= 1.f;
            return -0.5f * (v * (v - 2.f) - 1.f);

        case Ease::InCubic:
            return v * v * v;
        case Ease::OutCubic:
            v -= 1.f;
            return v * v * v + 1.f;
        case Ease::InOutCubic:
            v *= 2.f;
            if (v < 1.f) return 0.5f * v * v * v;
            v -= 2.f;
            return 0.5f * (v * v * v + 2.f);

        case Ease::InQuart:
            return v * v * v * v;
        case Ease::OutQuart:
            v -= 1.f;
            // An even power loses the sign of v - 1, so the curve is flipped by negation here,
            // where the odd powers simply add 1.
            return -(v * v * v * v - 1.f);
        case Ease::InOutQuart:
            v *= 2.f;
            if (v < 1.f) return 0.5f * v * v * v * v;
            v -= 2.f;
            return -0.5f * (v * v * v * v - 2.f);

        case Ease::InQuint:
            return v * v * v * v * v;
        case Ease::OutQuint:
            v -= 1.f;
            return v * v * v * v * v + 1.f;
        case Ease::InOutQuint:
            v *= 2.f;
            if (v < 1.f) return 0.5f * v * v * v * v * v;
            v -= 2.f;
            return 0.5f * (v * v * v * v * v + 2.f);

        // No special case at the ends: in(0) is 2^-10 and out(1) is 1 - 2^-10.
        case Ease::InExpo:
            return std::exp2(10.f * (v - 1.f));
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * v);
        case Ease::InOutExpo:
            v *= 2.f;
            // Halving also halves the gaps at the ends: t = 0 gives 2^-11 and t = 1 gives 1 -
            // 2^-11.
            if (v < 1.f) return 0.5f * std::exp2(10.f * (v - 1.f));
            v -= 1.f;
            return 0.5f * (2.f - std::exp2(-10.f * v));

        case Ease::InCirc:
            // Needs v within [-1, 1]; beyond that the square root has a negative argument and
            // yields NaN.
            return -(std::sqrt(1.f - v * v) - 1.f);
        case Ease::OutCirc:
            v -= 1.f;
            return std::sqrt(1.f - v * v);
        case Ease::InOutCirc:
            v *= 2.f;
            if (v < 1.f) return -0.5f * (std::sqrt(1.f - v * v) - 1.f);
            v -= 2.f;
            return 0.5f * (std::sqrt(1.f - v * v) + 1.f);

        case Ease::InElastic:
            return InElastic(v);
        case Ease::OutElastic:
            return OutElastic(v);
        case Ease::InOutElastic:
            return InOutElastic(v);

        case Ease::InBack:
            // Negative until v passes about 0.63, so a tween using it first moves away from its
            // target.
            return v * v * ((kBackOvershoot + 1.f) * v - kBackOvershoot);
        case Ease::OutBack:
            v -= 1.f;
            return v * v * ((kBackOvershoot + 1.f) * v + kBackOvershoot) + 1.f;
        case Ease::InOutBack:
            v *= 2.f;
            if (v < 1.f)
                return 0.5f * (v * v * ((kBackOvershootInOut + 1.f) * v - kBackOvershootInOut));
            v -= 2.f;
            return 0.5f * (v * v * ((kBackOvershootInOut + 1.f) * v + kBackOvershootInOut) + 2.f);

        case Ease::InBounce:
            return InBounce(v);
        case Ease::OutBounce:
            return OutBounce(v);
        case Ease::InOutBounce:
            if (v < 0.5f) return InBounce(v * 2.f) * 0.5f;
            return OutBounce(v * 2.f - 1.f) * 0.5f + 0.5f;
    }
    return v;
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* ToString(Ease ease) {
    switch (ease) {
        case Ease::Unset:
            return "Unset";
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace engine
