/*
 * Runs three animated pieces of the wave read-out: the start button that slides, and the wave
 * label and cleared banner that scale. Each piece has one tween handle and an opening and a
 * closing flag; a new animation kills the tween in the handle and sets both flags itself. A press
 * closes the button, raises OnWaveStarted and shows the wave label; ShowWaveClearedText swaps that
 * label for the banner, which closes itself. Init must run before a locked button can be shown
 * again.
 */
#include "hud/UIEnemyWaveHandler.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HapticManager.h"
#include "game/text/GameTexts.h"

using engine::Ease;
using engine::Tween;

void UIEnemyWaveHandler::Awake() {
    MonoSingleton<UIEnemyWaveHandler>::Awake();
    if (startButton) clickSub_ = startButton->onClick.Subscribe([this] { OnStartButtonClicked(); });
}

// The tween callbacks and the click handler hold a bare `this`, so they must be gone before the
// object is.
void UIEnemyWaveHandler::OnDestroy() {
    clickSub_.Reset();
    buttonTween_.Kill();
    clearedTween_.Kill();
    indexTween_.Kill();
}

engine::GameObject* UIEnemyWaveHandler::ButtonObject() const {
    if (startButton) return startButton->gameObject();
    if (buttonVisual) return buttonVisual->gameObject();
    return nullptr;
}

void UIEnemyWaveHandler::Init() {
    // Unlocking comes first, since ShowWaveButton returns at once while locked.
    waveButtonLocked_ = false;
    CloseWaveClearedText(0.f, true);
    ShowWaveButton(true);
    CloseWaveIndexText(0.f, true);
}

void UIEnemyWaveHandler::SetButtonStatus(bool isEnable) {
    if (startButton) startButton->SetInteractable(isEnable);
    if (engine::CanvasGroup* cg = buttonCg.get()) {
        cg->SetInteractable(isEnable);
        cg->SetBlocksRaycasts(isEnable);
        cg->SetAlpha(isEnable ? 1.f : 0.3f);
    }
}

// With true the call also records that the button should be open, which OnUpgradePanelClosed
// consults later; with false it only moves the button.
void UIEnemyWaveHandler::ShowWaveButton(bool isButtonLastStatusChangeable) {
    if (waveButtonLocked_) return;
    engine::GameObject* button = ButtonObject();
    if (!button) return;
    if (isButtonLastStatusChangeable) wasButtonLastStatusOpen = true;
    // A button still sliding out is brought back, or a wave that ends during the slide
    // would leave the player without a way to start the next one.
    if (isButtonOpening || (button->activeSelf() && !isButtonClosing)) return;
    buttonTween_.Kill();
    isButtonClosing = false;
    isButtonOpening = true;
    engine::Ref<engine::RectTransform> rect = buttonVisual;
    // The slide in starts from HiddenX even when it reverses a slide out; y is left as the layout
    // has it.
    if (rect) rect->SetAnchoredPosition({HiddenX, rect->anchoredPosition().y});
    button->SetActive(true);
    buttonTween_ = Tween::Value(
                       HiddenX, 0.f,
                       [rect](float x) {
                           if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
                       },
                       0.3f)
                       .SetEase(Ease::OutCubic)
                       .SetTarget(this)
                       .OnComplete([this] {
                           isButtonOpening = false;
                           // CloseWaveButton took away the button's response to presses; it comes
                           // back only when the slide in is over.
                           if (startButton) startButton->SetInteractable(true);
                       });
}

void UIEnemyWaveHandler::CloseWaveButton(bool isButtonLastStatusChangeable) {
    engine::GameObject* button = ButtonObject();
    if (!button) return;
    // Recorded before the early return: if an upgrade panel has already hidden the button, a later
    // close with true still keeps the panel's closing from bringing it back.
    if (isButtonLastStatusChangeable) wasButtonLastStatusOpen = false;
    if (!button->activeSelf() || isButtonClosing) return;
    buttonTween_.Kill();
    isButtonOpening = false;
    isButtonClosing = true;
    if (startButton) startButton->SetInteractable(false);
    engine::Ref<engine::RectTransform> rect = buttonVisual;
    // Starts from the current x, so closing a button caught at 120 on its way in runs from 120 to
    // 310 without a jump.
    const float from = rect ? rect->anchoredPosition().x : 0.f;
    engine::Ref<engine::GameObject> target = button;
    buttonTween_ = Tween::Value(
                       from, HiddenX,
                       [rect](float x) {
                           if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
                       },
                       0.25f)
                       .SetEase(Ease::InCubic)
                       .SetTarget(this)
                       .OnComplete([this, target] {
                           isButtonClosing = false;
                           // The object stays active until the slide is over, or the movement
                           // would not be seen.
                           if (target) target->SetActive(false);
                       });
}

// The lock alone stops only later openings; the close takes away a button already on screen and
// clears the remembered open state.
void UIEnemyWaveHandler::LockWaveButton() {
    CloseWaveButton(true);
    waveButtonLocked_ = true;
}

void UIEnemyWaveHandler::OnStartButtonClicked() {
    if (waveButtonLocked_) return;
    // Closing comes before the event: a listener that ends the wave at once and calls
    // ShowWaveButton then finds a closing button and can bring it back.
    CloseWaveButton(true);
    // The zombie registry marks the wave alive on this event itself.
    OnWaveStarted.Invoke();
    ShowWaveIndexText();
    HapticManager::ButtonHaptic();
}

void UIEnemyWaveHandler::OnUpgradePanelOpened() {
    // False keeps the remembered state, so OnUpgradePanelClosed restores the button only if it was
    // meant to be open before the panel came.
    CloseWaveButton(false);
}

void UIEnemyWaveHandler::OnUpgradePanelClosed() {
    if (wasButtonLastStatusOpen) ShowWaveButton(false);
}

void UIEnemyWaveHandler::UpdateWaveText(int waveNumber) {
    // Wave numbers count from zero, so wave 0 is shown as 1.
    if (waveIndexText) waveIndexText->SetText(GameTexts::Format("hud.wave", waveNumber + 1));
}

void UIEnemyWaveHandler::ShowWaveIndexText() {
    engine::Label* label = waveIndexText.get();
    if (!label) return;
    engine::GameObject* go = label->gameObject();
    // A label growing or fully shown is left alone; one that is closing, even if still waiting out
    // its delay, is brought back.
    if (isWaveIndexTextOpening || (go->activeSelf() && !isWaveIndexTextClosing)) return;
    indexTween_.Kill();
    isWaveIndexTextClosing = false;
    isWaveIndexTextOpening = true;
    go->SetActive(true);
    go->transform()->SetLocalScale(glm::vec3(0.f));
    indexTween_ =
        Tween::Scale(go->transform(), 1.f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] {
            isWaveIndexTextOpening = false;
        });
}

void UIEnemyWaveHandler::CloseWaveIndexText(float delay, bool isInstant) {
    engine::Label* label = waveIndexText.get();
    if (!label) return;
    engine::GameObject* go = label->gameObject();
    // A close already under way keeps its own delay; a second call does not restart it.
    if (!go->activeSelf() || isWaveIndexTextClosing) return;
    indexTween_.Kill();
    isWaveIndexTextOpening = false;
    if (isInstant) {
        // The scale needs no reset here because ShowWaveIndexText sets it to zero before growing.
        go->SetActive(false);
        return;
    }
    isWaveIndexTextClosing = true;
    engine::Ref<engine::GameObject> target = go;
    indexTween_ = Tween::Scale(go->transform(), 0.f, 0.5f)
                      .SetDelay(delay)
                      .SetEase(Ease::InBack)
                      .OnComplete([this, target] {
                          isWaveIndexTextClosing = false;
                          if (target) target->SetActive(false);
                      });
}

void UIEnemyWaveHandler::ShowWaveClearedText() {
    // Comes before the banner check, so the wave label closes even when no banner is set.
    CloseWaveIndexText(0.f, false);
    engine::Transform* banner = waveClearedTextVisual.get();
    if (!banner) return;
    engine::GameObject* go = banner->gameObject();
    if (isWaveClearedOpening || (go->activeSelf() && !isWaveClearedClosing)) return;
    clearedTween_.Kill();
    isWaveClearedClosing = false;
    isWaveClearedOpening = true;
    go->SetActive(true);
    banner->SetLocalScale(glm::vec3(0.f));
    clearedTween_ = Tween::Scale(banner, 1.f, 0.5f).SetEase(Ease::OutBack).OnComplete([this] {
        isWaveClearedOpening = false;
        // The banner takes 0.5 s to grow, holds for 2 s and shrinks in 0.5 s, about 3 s in all.
        CloseWaveClearedText(2.f, false);
    });
}

void UIEnemyWaveHandler::CloseWaveClearedText(float delay, bool isInstant) {
    engine::Transform* banner = waveClearedTextVisual.get();
    if (!banner) return;
    engine::GameObject* go = banner->gameObject();
    if (!go->activeSelf() || isWaveClearedClosing) return;
    clearedTween_.Kill();
    isWaveClearedOpening = false;
    if (isInstant) {
        banner->SetLocalScale(glm::vec3(0.f));
        go->SetActive(false);
        return;
    }
    // Set from the start of the delay, so a ShowWaveClearedText during the hold counts as a
    // reopening and restarts the banner.
    isWaveClearedClosing = true;
    engine::Ref<engine::Transform> target = banner;
    clearedTween_ = Tween::Scale(banner, 0.f, 0.5f)
                        .SetDelay(delay)
                        .SetEase(Ease::InBack)
                        .OnComplete([this, target] {
                            isWaveClearedClosing = false;
                            if (target) target->gameObject()->SetActive(false);
                        })
                        .OnKill([target] {
                            // A shrink killed halfway leaves the banner at zero, the scale from
                            // which ShowWaveClearedText grows it.
                            if (target) target->SetLocalScale(glm::vec3(0.f));
                        });
}
