/*
 * Runs the settings menu: Awake connects the buttons, Start applies the saved haptic and sound
 * switches, and clicks change a switch, save it and redraw its sprite. Sprites are chosen from the
 * saved state, so saving has to come before redrawing. Opening and closing share isMenuOn and one
 * tween id, which lets a new toggle or CloseMenu cancel pops still in progress.
 */
#include "game/settings/SettingsUI.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/HapticManager.h"
#include "game/audio/MusicManager.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace {
void SetSprite(const engine::Ref<engine::Button>& button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void SetScale(const engine::Ref<engine::Button>& button, float scale) {
    if (button) button->transform()->SetLocalScale(glm::vec3(scale));
}

// The language switch's caption shows only while the menu is open: a label does not shrink
// with the button's scale.
void ShowCaption(const engine::Ref<engine::Button>& button, bool shown) {
    if (!button) return;
    if (auto* caption = button->gameObject()->GetComponentInChildren<engine::Label>(true)) {
        caption->SetEnabled(shown);
    }
}

bool IsHapticOn() {
    // A switch that was never saved counts as on, and the same holds for sound below.
    return KorvelPrefs::GetBool(SaveKeys::IsHapticOn, true);
}
bool IsSoundOn() {
    return KorvelPrefs::GetBool(SaveKeys::IsSoundOn, true);
}
}  // namespace

void SettingsUI::ToggleSettingsMenu() {
    SettingsUI* menu = engine::FindObjectOfType<SettingsUI>();
    if (!menu) {
        engine::LogWarning("SettingsUI: no settings menu to open");
        return;
    }
    menu->OnSettingsButtonClick();
}

void SettingsUI::BindSettingsButton(engine::Button* button) {
    settingsButton = button;
    // Drops the earlier subscription first, so one button never toggles the menu twice per click.
    // A null button simply leaves the menu unbound.
    settingsClick_.Reset();
    if (button) settingsClick_ = button->onClick.Subscribe([this] { OnSettingsButtonClick(); });
}

void SettingsUI::Awake() {
    // Goes through BindSettingsButton so that a button bound before waking is replaced and not
    // subscribed a second time.
    if (settingsButton) BindSettingsButton(settingsButton.get());
    if (hapticButton)
        hapticClick_ = hapticButton->onClick.Subscribe([this] { OnHapticButtonClick(); });
    if (soundButton) soundClick_ = soundButton->onClick.Subscribe([this] { OnSoundButtonClick(); });
    if (musicButton) musicClick_ = musicButton->onClick.Subscribe([this] { OnMusicButtonClick(); });
    if (languageButton)
        languageClick_ = languageButton->onClick.Subscribe([this] { OnLanguageButtonClick(); });
    stateChange_ = GameManager::OnGameStateChange.Subscribe([this](GameStates state) {
        // Every state other than MainMenu closes the menu, and CloseMenu ignores the call when it
        // is already shut.
        if (state != GameStates::MainMenu) CloseMenu();
    });
}

void SettingsUI::CloseMenu() {
    if (!isMenuOn) return;
    // A pop still running, or waiting out its delay, would otherwise scale the buttons up again
    // after they are set to 0.
    engine::Tween::KillById(PopTweenId);
    isMenuOn = false;
    SetMenuTouchable(false);
    SetScale(hapticButton, 0.f);
    SetScale(soundButton, 0.f);
    SetScale(musicButton, 0.f);
    SetScale(languageButton, 0.f);
    ShowCaption(languageButton, false);
}

void SettingsUI::Start() {
    SetScale(hapticButton, 0.f);
    SetScale(soundButton, 0.f);
    SetScale(musicButton, 0.f);
    SetScale(languageButton, 0.f);
    ShowCaption(languageButton, isMenuOn);
    SetMenuTouchable(isMenuOn);
    // The saved switch, without the sample buzz that switching it from the menu gives.
    gameObject()->world()->Service<engine::Haptics>().SetEnabled(IsHapticOn());
    if (IsSoundAvailable) {
        // Sound is muted through the listener's volume, so sources need no knowledge of the
        // switch. Without IsSoundAvailable the volume is left as it was.
        engine::AudioListener::SetVolume(IsSoundOn() ? 1.f : 0.f);
        UpdateSoundSprite();
    }
    if (IsMusicAvailable) UpdateMusicSprite();
    UpdateHapticSprite();
}

void SettingsUI::OnSettingsButtonClick() {
    // Pops of the previous toggle must stop before new ones start, or two tweens would pull the
    // same button in opposite directions.
    engine::Tween::KillById(PopTweenId);
    isMenuOn = !isMenuOn;
    // Touch follows the new state at once, without waiting for the animation, so buttons that are
    // shrinking can't be pressed.
    SetMenuTouchable(isMenuOn);
    ShowCaption(languageButton, isMenuOn);
    if (isMenuOn) {
        // Opening starts with the haptic button and the rest follow 0.1 seconds later; closing
        // reverses this, with the haptic button last.
        Pop(hapticButton.get(), true, 0.f);
        if (IsSoundAvailable) Pop(soundButton.get(), true, 0.1f);
        if (IsMusicAvailable) Pop(musicButton.get(), true, 0.1f);
        Pop(languageButton.get(), true, 0.1f);
    } else {
        if (IsSoundAvailable) Pop(soundButton.get(), false, 0.f);
        if (IsMusicAvailable) Pop(musicButton.get(), false, 0.f);
        Pop(languageButton.get(), false, 0.f);
        // The delay lets the sound button go first; when there is no sound button to wait for,
        // haptics shrinks at once.
        Pop(hapticButton.get(), false, IsSoundAvailable ? 0.1f : 0.f);
    }
}

void SettingsUI::Pop(engine::Button* button, bool open, float delay) {
    if (!button) return;
    engine::Transform* t = button->transform();
    // Snaps to the starting scale, so a toggle in mid-pop restarts from 0 or 1 and not from the
    // size reached. It also holds the button at that size during the delay.
    t->SetLocalScale(glm::vec3(open ? 0.f : 1.f));
    engine::Tween::Scale(t, open ? 1.f : 0.f, 0.25f)
        .SetEase(open ? engine::Ease::OutBack : engine::Ease::InBack)
        .SetDelay(delay)
        .SetId(PopTweenId);
}

void SettingsUI::OnHapticButtonClick() {
    const bool on = !IsHapticOn();
    HapticManager::SetHaptic(on);
    // Must precede UpdateHapticSprite, which reads the preference again; in the other order the
    // sprite would show the old state.
    KorvelPrefs::SetBool(SaveKeys::IsHapticOn, on);
    UpdateHapticSprite();
}

void SettingsUI::OnSoundButtonClick() {
    const bool on = !IsSoundOn();
    engine::AudioListener::SetVolume(on ? 1.f : 0.f);
    KorvelPrefs::SetBool(SaveKeys::IsSoundOn, on);
    UpdateSoundSprite();
}

void SettingsUI::OnMusicButtonClick() {
    // MusicManager holds the music switch, so the state is asked of it both before the change and
    // again for the sprite.
    if (MusicManager::IsMusicOn()) {
        MusicManager::DeactivateMusic();
    } else {
        MusicManager::ActivateMusic();
    }
    UpdateMusicSprite();
}

// The bound captions of the screens follow at once; read-outs written in play take the new
// language when they next change.
void SettingsUI::OnLanguageButtonClick() {
    GameTexts::ToggleSavedLanguage();
}

void SettingsUI::UpdateHapticSprite() {
    SetSprite(hapticButton, IsHapticOn() ? hapticOn : hapticOff);
}
void SettingsUI::UpdateSoundSprite() {
    SetSprite(soundButton, IsSoundOn() ? soundOn : soundOff);
}
void SettingsUI::UpdateMusicSprite() {
    SetSprite(musicButton, MusicManager::IsMusicOn() ? musicOn : musicOff);
}

void SettingsUI::SetMenuTouchable(bool touchable) {
    if (!menuGroup) return;
    // Both flags are needed: the first stops the buttons reacting, the second lets touches reach
    // what lies beneath the closed menu.
    menuGroup->SetInteractable(touchable);
    menuGroup->SetBlocksRaycasts(touchable);
}
