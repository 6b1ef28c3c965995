// The pause control of the play screen ("PauseButton"): opens and closes the pause panel and
// turns the joystick graphic into a cross while the game is paused. The same pause comes from
// the Esc key during play, and a tap anywhere on the open pause panel (or Esc again) resumes.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class UiPauseButton : public engine::Component {
    LW_COMPONENT(UiPauseButton)

    bool isPanelActive = false;

    // Flips isPanelActive: opening sends the joystick "ToCross" and opens the pause panel,
    // closing sends "ToStick" and closes it (ScreenHooks::OnStickTrigger).
    void ToggleButton();

    // Listens to the Button on its own object, and to the session: leaving play closes the
    // pause, so a pause still pending when the level ends cannot freeze the end screens.
    void Awake() override;
    // Binds the pause panel's tap-to-resume.
    void Start() override;
    // Esc during play opens or closes the pause, like the button.
    void Update() override;
    // Shown with the play screen: Esc answers from now until the game leaves play.
    void OnEnable() override;
    // Leaving play while paused: the pause panel resumes by itself; the joystick goes back.
    void OnDisable() override;

private:
    engine::Subscription click_;
    engine::Subscription stateChange_;
    engine::Subscription panelTap_;
    bool inPlay_ = false;
};
