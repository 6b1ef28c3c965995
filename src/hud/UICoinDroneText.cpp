/*
 * Counts a drone's time down and writes it to a label. SetCountDown starts the count, Update takes
 * off the frame time and rewrites the number, and Sleep ends it with the resting text and colour.
 */
#include "hud/UICoinDroneText.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/text/GameTexts.h"

void UICoinDroneText::Init() {
    Sleep();
}

void UICoinDroneText::Sleep() {
    currentCountdown = 0.f;
    canCountdown = false;
    if (engine::Label* text = droneCountdownText.get()) text->SetColor(activateTextColor);
    WriteText(GameTexts::Get(AsleepText));
}

void UICoinDroneText::SetCountDown(float countdownStartValue) {
    currentCountdown = countdownStartValue;
    canCountdown = true;
    if (engine::Label* text = droneCountdownText.get()) text->SetColor(countdownTextColor);
    WriteText(countdownStartValue);
}

void UICoinDroneText::Update() {
    // Written as a negated comparison so that a NaN countdown also stops here.
    if (!(currentCountdown > 0.f) || !canCountdown) return;
    currentCountdown -= engine::Time::deltaTime();
    if (currentCountdown > 0.f) {
        WriteText(currentCountdown);
    } else {
        Sleep();
    }
}

void UICoinDroneText::WriteText(const std::string& text) {
    if (engine::Label* label = droneCountdownText.get()) label->SetText(text);
}

void UICoinDroneText::WriteText(float countdownValue) {
    // Whole seconds, rounded half away from zero like the "0" number format.
    const double rounded = std::round(static_cast<double>(countdownValue));
    // 2.5 shows as 3. A value such as -0.4 rounds to negative zero, which is replaced so that the
    // text is "0" and not "-0".
    WriteText(fmt::format("{:.0f}", rounded == 0.0 ? 0.0 : rounded));
}
