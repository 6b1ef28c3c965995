// The logo scene: plays the title clip, shows the final logo for a moment, fades it and loads
// the next scene of the build order. A touch anywhere skips straight to the next scene.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/video/VideoPlayer.h"
#include "toolkit/singleton/MonoSingleton.h"

class KorvelLogoScene : public engine::Component {
    LW_COMPONENT(KorvelLogoScene)

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> finalLogo;
    engine::Ref<engine::CanvasGroup> finalLogoCanvas;
    engine::Ref<engine::GameObject> videoTexture;

    static constexpr const char* TweenId = "KorvelLogo";

    void Start() override;
    void Update() override;

    bool sceneLoadStarted() const { return sceneLoadStarted_; }

private:
    engine::Routine LogoRoutine();
    void LoadNext();

    engine::RoutineHandle logoRoutine_;
    int sceneIndex_ = 0;
    bool sceneLoadStarted_ = false;
};
