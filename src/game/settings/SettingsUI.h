// The in-game settings menu: three round buttons (haptics, sound, music) that pop out of the
// settings button and back in, each showing its switch by its sprite, and under them the
// language switch (Chinese or English, named by its caption). The switches are saved in
// "IsHapticOn", "IsSoundOn", "ISMUSICON" and "Language". The menu starts closed, its buttons
// at scale 0 and untouchable until it is opened, and it closes when the game leaves the main
// menu.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class SettingsUI : public engine::Component {
    LW_COMPONENT(SettingsUI)

    static constexpr const char* PopTweenId = "SettingsPop";

    // Optional: a button of the screens that opens and closes the menu (see BindSettingsButton).
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> hapticButton;
    std::string hapticOn, hapticOff;
    bool IsSoundAvailable = true;
    engine::Ref<engine::Button> soundButton;
    std::string soundOn, soundOff;
    bool IsMusicAvailable = true;
    engine::Ref<engine::Button> musicButton;
    std::string musicOn, musicOff;
    // Chinese or English, saved in "Language"; its caption names the language in use.
    engine::Ref<engine::Button> languageButton;
    // The fade group over the three buttons: touches pass through it while the menu is closed.
    engine::Ref<engine::CanvasGroup> menuGroup;
    bool isMenuOn = false;

    // The seam for the screens' settings button: opens or closes the first active menu (a
    // logged warning when there is none).
    static void ToggleSettingsMenu();
    // Makes `button` open and close this menu (replacing any button bound before).
    void BindSettingsButton(engine::Button* button);

    void OnSettingsButtonClick();
    // Shuts the menu at once (its buttons gone and untouchable); nothing when it is closed.
    void CloseMenu();
    void OnHapticButtonClick();
    void OnSoundButtonClick();
    void OnMusicButtonClick();
    void OnLanguageButtonClick();

    void Awake() override;
    void Start() override;

private:
    void Pop(engine::Button* button, bool open, float delay);
    void UpdateHapticSprite();
    void UpdateSoundSprite();
    void UpdateMusicSprite();
    void SetMenuTouchable(bool touchable);

    engine::Subscription settingsClick_, hapticClick_, soundClick_, musicClick_, languageClick_;
    // The menu belongs to the main menu: leaving it closes the menu.
    engine::Subscription stateChange_;
};
