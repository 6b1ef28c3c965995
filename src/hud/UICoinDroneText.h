// The coin drone's battery read-out: the seconds left while it flies, "睡觉  " (asleep)
// otherwise.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Label.h"
#include "toolkit/singleton/MonoSingleton.h"

class UICoinDroneText : public MonoSingleton<UICoinDroneText> {
    LW_COMPONENT(UICoinDroneText)

    engine::Ref<engine::Label> droneCountdownText;
    engine::Color activateTextColor{0.55f, 0.85f, 1.f, 1.f};
    engine::Color countdownTextColor{1.f, 0.85f, 0.2f, 1.f};

    float currentCountdown = 0.f;
    bool canCountdown = false;

    static constexpr const char* AsleepText = "hud.drone_asleep";  // a text key: "睡觉  "

    void Init();
    // Starts the countdown from the drone's battery time.
    void SetCountDown(float countdownStartValue);

    void Update() override;

private:
    void WriteText(const std::string& text);
    // Whole seconds ("0" format).
    void WriteText(float countdownValue);
    void Sleep();
};
