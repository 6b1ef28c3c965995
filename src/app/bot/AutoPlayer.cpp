/*
 * Steers a whole run by the game's state, one call per frame. The report observes first, then a
 * change of state restarts the timers and counts a win, and last either a menu button is tapped or
 * the level player gets the frame. Both act through the same hands.
 */
#include "app/bot/AutoPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/bot/BotView.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "engine/scene/Transform.h"

namespace bot {
namespace {

// Seconds a screen is looked at before its button is tapped, and between two tries.
constexpr double kMenuPause = 1.0;
constexpr double kRetry = 1.0;

}  // namespace

// hands_ is declared before player_ and so is built first, which player_ needs because it is
// handed hands_. Fewer than 1 level counts as 1.
AutoPlayer::AutoPlayer(app::ScriptInput input, const BotSettings& settings, int levels)
    : hands_(std::move(input)), player_(hands_, settings), levels_(levels < 1 ? 1 : levels) {
    // LASTWALL_BOT_TRACE=N: a line on standard error every N frames of what the bot does.
    if (const char* every = std::getenv("LASTWALL_BOT_TRACE"))
        trace_ = std::max(0, std::atoi(every));
}

bool AutoPlayer::Tick(double now, double wall) {
    const GameStates state = BotView::State();
    report_.Observe(now, wall, player_.Paying());
    // lastState_ starts at -1, so the first call counts as a change too. Counting the win here
    // adds one per completed level, however many frames its screen stays up.
    if (static_cast<int>(state) != lastState_) {
        lastState_ = static_cast<int>(state);
        stateSince_ = now;
        tappedAt_ = -1.0;
        if (state == GameStates::LevelCompleted) ++won_;
        if (state != GameStates::Gameplay) player_.Reset();
    }
    // This comes before the taps, so the last win's screen is left standing.
    if (won_ >= levels_) return false;
    // Rounds the time to a frame number at 60 a second: with N = 30, 2.5 s is frame 150 and
    // prints.
    if (trace_ > 0 && static_cast<int64_t>(now * 60.0 + 0.5) % trace_ == 0) {
        BaseController* b = BotView::Base();
        CharacterHandler* p = BotView::Player();
        const glm::vec3 at = p ? p->transform()->position() : glm::vec3(0.f);
        std::fprintf(stderr,
                     "bot t=%.1f state %d doing \"%s\" coins %.0f base %d wall %.0f at %.1f %.1f "
                     "zombies %d mounted %d state %d\n",
                     now, static_cast<int>(state), player_.Doing().c_str(), BotView::Coins(),
                     b ? static_cast<int>(b->baseType) : -1,
                     b && b->Wall() ? b->Wall()->currHealth : -1.f, at.x, at.z,
                     BotView::LiveZombies(), BotView::Mounted(),
                     p ? static_cast<int>(p->CurrentState()) : -1);
    }
    // A state entered at 10.0 s gets its first tap at 11.0 and, if it is still up, another at
    // 12.0. A failed tap does not set tappedAt_, so it is tried again on the next frame.
    auto tapOnce = [&](const char* button) {
        if (now - stateSince_ < kMenuPause || (tappedAt_ >= 0.0 && now - tappedAt_ < kRetry))
            return;
        if (hands_.Tap(button)) tappedAt_ = now;
    };
    switch (state) {
        case GameStates::MainMenu:
            tapOnce("StartButton");
            break;
        case GameStates::Gameplay:
            player_.Tick(now);
            break;
        case GameStates::GameOver:
        case GameStates::LevelCompleted:
            tapOnce("TapToContinue");
            break;
        case GameStates::LoadingLevel:
            break;
    }
    return true;
}

}  // namespace bot
