// The pause screen over the play field. Opening it fades it in and stops the game's time half
// a second later; closing it restarts time at once and fades it out.
#pragma once

#include "engine/scene/Object.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class CanvasGroup;
}

class UiPausePanel : public MonoSingleton<UiPausePanel> {
    LW_COMPONENT(UiPausePanel)

    engine::Ref<engine::CanvasGroup> pausePanelCg;

    static constexpr float OpenFadeTime = 0.22f;
    static constexpr float CloseFadeTime = 0.18f;
    static constexpr float PauseDelay = 0.5f;

    void OpenPanel();
    // Also cancels a pause still pending from an opening less than half a second earlier.
    void ClosePanel();
    // Open, or waiting to stop time.
    bool isOpen() const { return isOpen_; }

    // Starts closed.
    void Start() override;
    // Leaving play (the panel goes with the in-game screen) never leaves the game stopped.
    void OnDisable() override;

private:
    engine::CanvasGroup* group();

    // Bumped by every open and close: a pending pause from an earlier opening sees a newer
    // ticket and does nothing. Safer than keeping the wait, which the scheduler may reuse.
    int pauseTicket_ = 0;
    bool isOpen_ = false;
};
