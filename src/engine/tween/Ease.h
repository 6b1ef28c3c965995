// The ease kinds shared by the tweens and by EaseHelper::Ease, and their curves.
// Progress t runs from 0 to 1; the curve maps it to eased progress.
#pragma once

#include <cstdint>

#include "engine/math/CosHalfTurn.h"

namespace engine {

enum class Ease : int32_t {
    Unset = 0,  // no ease chosen; whoever owns the motion picks its default
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseKindCount = static_cast<int>(Ease::InOutBounce) + 1;

// True for Linear and the thirty curve kinds (not for Unset or values outside the enum).
bool IsDefinedEase(Ease ease);

// Eased progress for t. Linear returns t as it is (also outside [0, 1]); no curve clamps t.
// Unset and values outside the enum are evaluated as Linear without complaint: the tween
// layer resolves Unset to its default before it gets here, and EaseHelper::Ease is the
// place that reports an undefined kind.
float EvaluateEase(Ease ease, float t);

// InOutSine and InSine, inline for the tween pass: the floats EvaluateEase gives for them.
// Their cosine's argument lies in [0, pi] for t in [0, 1], where CosHalfTurn is the fast one.
inline float EaseInOutSine(float t) {
    return -0.5f * (CosHalfTurn(kHalfTurnF * t) - 1.f);
}
inline float EaseInSine(float t) {
    return 1.f - CosHalfTurn(t * (kHalfTurnF * 0.5f));
}

// The kind's name as written in the enum ("InOutBack"); "Unknown" outside the enum.
const char* ToString(Ease ease);

}  // namespace engine
