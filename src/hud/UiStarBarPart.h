// One star of a star bar: a filled image over an empty star; once the fill reaches the top
// the full star shows and the part stays full until the bar is reset.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class UiStarBarPart : public engine::Component {
    LW_COMPONENT(UiStarBarPart)

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::GameObject> iconOff;  // the empty star
    engine::Ref<engine::GameObject> iconOn;   // the full star
    engine::TweenHandle iconTween;
    bool isFilled = false;

    // Nothing once full; otherwise the fill becomes clamp01(ratio), and reaching exactly 1
    // fills the star for good.
    void UpdateBar(float ratio);
    // Empty again.
    void ResetBar();
    // Full star on, empty star off (and the reverse).
    void ActivateIcon();
    void DeactivateIcon();

    void OnDestroy() override { iconTween.Kill(); }
};
