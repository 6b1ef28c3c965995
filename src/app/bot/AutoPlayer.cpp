#include "app/bot/AutoPlayer.h"

#include "app/bot/BotView.h"

namespace bot {
namespace {

// Seconds a screen is looked at before its button is tapped, and between two tries.
constexpr double kMenuPause = 1.0;
constexpr double kRetry = 1.0;

}  // namespace

AutoPlayer::AutoPlayer(app::ScriptInput input, const BotSettings& settings, int levels)
    : hands_(std::move(input)), player_(hands_, settings), levels_(levels < 1 ? 1 : levels) {}

bool AutoPlayer::Tick(double now, double wall) {
    const GameStates state = BotView::State();
    report_.Observe(now, wall, player_.Paying());
    if (static_cast<int>(state) != lastState_) {
        lastState_ = static_cast<int>(state);
        stateSince_ = now;
        tappedAt_ = -1.0;
        if (state == GameStates::LevelCompleted) ++won_;
        if (state != GameStates::Gameplay) player_.Reset();
    }
    if (won_ >= levels_) return false;
    auto tapOnce = [&](const char* button) {
        if (now - stateSince_ < kMenuPause || (tappedAt_ >= 0.0 && now - tappedAt_ < kRetry)) return;
        if (hands_.Tap(button)) tappedAt_ = now;
    };
    switch (state) {
        case GameStates::MainMenu: tapOnce("StartButton"); break;
        case GameStates::Gameplay: player_.Tick(now); break;
        case GameStates::GameOver:
        case GameStates::LevelCompleted: tapOnce("TapToContinue"); break;
        case GameStates::LoadingLevel: break;
    }
    return true;
}

}  // namespace bot
