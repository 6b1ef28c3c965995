/*
 * Counts seconds through a chain of one-second waits, each counted tick scheduling the next,
 * started and stopped by the game state. The subscription lasts while the component is enabled.
 */
#include "hud/UiTestTimer.h"

#include <string>

#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "toolkit/wait/Wait.h"

void UiTestTimer::OnEnable() {
    stateSubscription_ =
        GameManager::OnGameStateChange.Subscribe([this](GameStates s) { OnStateChange(s); });
    // A timer enabled during Gameplay starts at once, without waiting for the next state event.
    OnStateChange(GameManager::CurrentState());
}

void UiTestTimer::OnDisable() {
    stateSubscription_.Reset();
    StopCounting();
}

void UiTestTimer::OnStateChange(GameStates state) {
    if (state == GameStates::Gameplay) {
        StartCounting();
    } else {
        StopCounting();
    }
}

void UiTestTimer::StartCounting() {
    if (counting_) return;  // a repeated Gameplay does not start a second count
    counting_ = true;
    ScheduleTick();
}

void UiTestTimer::StopCounting() {
    counting_ = false;
    ++run_;
    seconds = 0;
    Show();
}

void UiTestTimer::ScheduleTick() {
    engine::Ref<UiTestTimer> self(this);
    const uint32_t run = run_;
    Wait::JustWait(1.f).OnComplete([self, run] {
        UiTestTimer* timer = self.get();
        // After a stop and restart within one second the old wait is still pending and counting_
        // is true again; its run 4 against the present 5 ends it, or two chains would count
        // double.
        if (!timer || timer->run_ != run || !timer->counting_) return;
        ++timer->seconds;
        timer->Show();
        timer->ScheduleTick();
    });
}

void UiTestTimer::Show() {
    engine::Label* label = timerText ? timerText.get() : GetComponent<engine::Label>();
    if (label) label->SetText(std::to_string(seconds));
}
