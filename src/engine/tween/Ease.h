// The ease kinds shared by the tweens and by EaseHelper::Ease, and their curves.
// Progress t runs from 0 to 1; the curve maps it to eased progress.
#pragma once

#include <cstdint>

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

// The kind's name as written in the enum ("InOutBack"); "Unknown" outside the enum.
const char* ToString(Ease ease);

}  // namespace engine
