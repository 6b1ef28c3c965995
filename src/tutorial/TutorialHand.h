// One of the tutorial's animated hands over the interface (tapping the wave button,
// dragging to aim, swiping down to leave the turret). It fades in and out; while hidden its
// object is inactive, which also stops its motion.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace engine {
class CanvasGroup;
}

class TutorialHand : public engine::Component {
    LW_COMPONENT(TutorialHand)

    // The hand's picture. It fades through the fade group on this object (added when
    // missing), so every part of the hand fades with it; the group never takes touches.
    engine::Ref<engine::Image> handImage;
    bool isVisible = false;

    static constexpr float FadeTime = 0.5f;

    // Activates the hand and fades it in (nothing when already shown).
    void Show();
    // Fades it out and deactivates it when the fade is done (nothing when already hidden).
    void Hide();
    // The drawn alpha of the hand, 0 without a picture.
    float Alpha() const;

    void OnDestroy() override;

private:
    engine::CanvasGroup* Group();
    engine::TweenHandle fade_;
};
