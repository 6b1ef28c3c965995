/*
 * Drives a progress bar from a target percentage to what is drawn. SetPercent stores the clamped
 * target; UpdateBar announces it, then either draws it at once or tweens towards it, and both
 * routes end in HandleFilling. The drawn percentage is kept apart from the target, so that a
 * replaced fill goes on from where it stood.
 */
#include "hud/ProgressBar.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/common.hpp>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// NaN is caught first because it fails the comparisons a clamp is made of and would reach the
// layout.
float ProgressBarClamp01(float v) {
    return std::isnan(v) ? 0.f : glm::clamp(v, 0.f, 1.f);
}

}  // namespace

std::string ProgressBar::TweenId() const {
    return fmt::format("progressBar{0}", gameObject()->GetInstanceID());
}

void ProgressBar::SetPercent(float val, bool isInstant) {
    percent_ = ProgressBarClamp01(val);
    UpdateBar(isInstant);
}

void ProgressBar::UpdateBar(bool isInstant) {
    OnPercentUpdate.Invoke(isInstant, percent_);
    const std::string id = TweenId();
    // The old tween goes even for an instant change, or it would go on writing over the new value.
    engine::Tween::KillById(id);
    if (isInstant) {
        HandleFilling(percent_);
        return;
    }
    engine::Ref<ProgressBar> self(this);
    // The start is the drawn value: a fill from 0 to 1 interrupted at 0.4 by a target of 0.2 runs
    // from 0.4 to 0.2.
    engine::Tween::Value(
        visualPercent_, percent_,
        [self](float v) {
            if (ProgressBar* bar = self.get()) bar->HandleFilling(v);
        },
        FillTime)
        .SetEase(engine::Ease::OutSine)
        .SetId(id)
        .SetTarget(this);
}

void ProgressBar::HandleFilling(float percent) {
    if (isFilled) {
        if (engine::Image* image = fillImage.get()) image->SetFillAmount(percent);
        visualPercent_ = percent;
    } else if (isVertical) {
        SetBarHeight(percent);
    } else {
        SetBarWidth(percent);
    }
}

void ProgressBar::SetBarWidth(float percent) {
    SetBarLength(percent, 0);
}

void ProgressBar::SetBarHeight(float percent) {
    SetBarLength(percent, 1);
}

void ProgressBar::SetBarLength(float percent, int axis) {
    // Recorded before the null check, so the drawn value keeps up even when a mark or the image is
    // missing.
    visualPercent_ = percent;
    engine::Image* image = fillImage.get();
    engine::RectTransform* lo = minPoint.get();
    engine::RectTransform* hi = maxPoint.get();
    engine::RectTransform* rt = image ? image->rectTransform() : nullptr;
    if (!rt || !lo || !hi) return;
    const float start = rt->anchoredPosition()[axis];
    glm::vec2 size = rt->sizeDelta();
    // With the fill at 10 and the marks at 10 and 210, 0.25 gives mix(0, 200, 0.25) = 50.
    size[axis] = glm::mix(lo->anchoredPosition()[axis] - start,
                          hi->anchoredPosition()[axis] - start, percent);
    rt->SetSizeDelta(size);
}

glm::vec2 ProgressBar::LivePosition() const {
    const engine::RectTransform* lo = minPoint.get();
    const engine::RectTransform* hi = maxPoint.get();
    if (!lo || !hi) return glm::vec2(0.f);
    // Clamped again because HandleFilling and the SetBar methods accept a percentage outside 0..1.
    return glm::mix(lo->CanvasRect().center(), hi->CanvasRect().center(),
                    ProgressBarClamp01(visualPercent_));
}

void ProgressBar::OnDestroy() {
    engine::Tween::KillById(TweenId());
}
