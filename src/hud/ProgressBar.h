// A bar that fills smoothly towards a percentage: either by the image's fill amount or by
// stretching the fill image between two marks (minPoint: empty, maxPoint: full). A new
// target replaces a fill still under way. Percent is the target, VisualPercent what shows.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class ProgressBar : public engine::Component {
    LW_COMPONENT(ProgressBar)

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::RectTransform> minPoint;
    engine::Ref<engine::RectTransform> maxPoint;
    bool isVertical = false;
    bool isFilled = false;  // use the image's fill amount instead of resizing it
    engine::Event<bool, float> OnPercentUpdate{"ProgressBar.OnPercentUpdate",
                                               {"isInstant", "percent"}};

    static constexpr float FillTime = 0.25f;

    float Percent() const { return percent_; }
    float VisualPercent() const { return visualPercent_; }

    // Percent = clamp01(val), then UpdateBar.
    void SetPercent(float val, bool isInstant);
    // Tells OnPercentUpdate, then shows Percent at once or over FillTime (out-sine).
    void UpdateBar(bool isInstant);
    void HandleFilling(float percent);
    // The fill's size along x (y) becomes lerp(minPoint - fill, maxPoint - fill, percent),
    // positions taken in the parent's layout; the other side is kept.
    void SetBarWidth(float percent);
    void SetBarHeight(float percent);
    // The canvas point between the marks where the fill's edge is now.
    glm::vec2 LivePosition() const;

    // "progressBar{id}": the id of this bar's fill tween.
    std::string TweenId() const;

    void OnDestroy() override;

private:
    void SetBarLength(float percent, int axis);  // 0: x, 1: y

    float percent_ = 0.f;
    float visualPercent_ = 0.f;
};
