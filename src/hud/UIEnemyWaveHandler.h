// The wave start button of the battle read-out, the label with the number of the wave in
// progress and the banner that announces a cleared wave. Pressing the button raises
// OnWaveStarted, which the nest listens to; the nest calls back when a wave is spawned,
// ends or is cancelled. Stores nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class Button;
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace engine

class UIEnemyWaveHandler : public MonoSingleton<UIEnemyWaveHandler> {
    LW_COMPONENT(UIEnemyWaveHandler)
public:
    // The name of the start button's object.
    static constexpr const char* WaveButtonName = "WaveButton";
    // Anchored x of the button when slid out to the right.
    static constexpr float HiddenX = 310.f;

    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::RectTransform> buttonVisual;
    engine::Ref<engine::CanvasGroup> buttonCg;
    engine::Ref<engine::Label> waveIndexText;
    engine::Ref<engine::Transform> waveClearedTextVisual;

    bool isButtonOpening = false;
    bool isButtonClosing = false;
    bool isWaveClearedOpening = false;
    bool isWaveClearedClosing = false;
    bool isWaveIndexTextOpening = false;
    bool isWaveIndexTextClosing = false;
    bool wasButtonLastStatusOpen = true;

    // Raised when the player presses the start button.
    static inline engine::Event<> OnWaveStarted{"OnWaveStarted"};

    void Init();
    void SetButtonStatus(bool isEnable);
    void ShowWaveButton(bool isButtonLastStatusChangeable);
    void CloseWaveButton(bool isButtonLastStatusChangeable);
    // Once the strike is on its way no wave can be started: the button closes and stays
    // closed, whatever ends the wave in flight, until the next level's Init.
    void LockWaveButton();
    bool waveButtonLocked() const { return waveButtonLocked_; }
    void OnStartButtonClicked();
    void UpdateWaveText(int waveNumber);
    void ShowWaveClearedText();
    void CloseWaveClearedText(float delay, bool isInstant);
    void ShowWaveIndexText();
    void CloseWaveIndexText(float delay, bool isInstant);
    void OnUpgradePanelOpened();
    void OnUpgradePanelClosed();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* ButtonObject() const;
    bool waveButtonLocked_ = false;
    engine::Subscription clickSub_;
    engine::TweenHandle buttonTween_;
    engine::TweenHandle clearedTween_;
    engine::TweenHandle indexTween_;
};
