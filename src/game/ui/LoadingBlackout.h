// The full-screen loading cover: the game starts under it, and it hides every reload of the
// game scene. Fading in calls back once the screen is fully covered; fading out first holds
// the cover for `duration` seconds, then fades it away.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Label;
}  // namespace engine

class LoadingBlackout : public engine::Component {
    LW_COMPONENT(LoadingBlackout)

    float fadeTime = 0.5f;
    // How long the cover stays fully shown before it fades out.
    float duration = 1.f;
    engine::Ref<engine::Image> titleImage;
    engine::Ref<engine::Label> versionTmp;
    // Shown only in developer mode.
    engine::Ref<engine::GameObject> devModeTmp;

    // A fade that is still running is stopped first; its callback does not run.
    void FadeIn(std::function<void()> callback, bool instant);
    void FadeOut(std::function<void()> callback, bool instant);

    engine::CanvasGroup* cg();

    void Awake() override;
    void OnDestroy() override;

private:
    void StopFades();

    engine::Ref<engine::CanvasGroup> _cg;
};
