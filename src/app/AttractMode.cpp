#include "app/AttractMode.h"

#include "app/bot/AutoPlayer.h"
#include "app/bot/BotView.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameManager.h"

namespace app {

AttractMode::AttractMode(ScriptInput input, const bot::BotSettings& settings)
    : input_(std::move(input)), settings_(settings) {
    observer_ = engine::Input::AddFeedObserver([this](const engine::Input::FeedNote&) {
        if (!botFeeding_) personActed_ = true;
    });
    if (input_.tap) {
        // A tap by name is the bot's own unless it comes from outside a bot tick.
        input_.tap = [this, tap = std::move(input_.tap)](const std::string& name) {
            if (!botFeeding_) personActed_ = true;
            return tap(name);
        };
    }
}

AttractMode::~AttractMode() {
    // At the end of the run the world may be gone: nothing is fed any more. The player's file
    // was never written during a demo, so there is nothing to put back.
    engine::Input::RemoveFeedObserver(observer_);
}

void AttractMode::Tick(double now) {
    const bool acted = personActed_;
    personActed_ = false;
    if (demo_) {
        if (acted) {
            Stop();
            idleSince_ = now;
            return;
        }
        botFeeding_ = true;
        demo_->Tick(now, 0.0);
        botFeeding_ = false;
        return;
    }
    if (acted || bot::BotView::State() != GameStates::MainMenu) idleSince_ = now;
    if (now - idleSince_ >= kIdleSeconds) Start();
}

void AttractMode::Start() {
    engine::Log("Attract mode: a bot demo on a throw-away save");
    // Nothing the demo does may reach the player's file: from here on the store is in memory.
    engine::Prefs::UseMemoryBackend();
    GameManager::ReloadLevel();
    // A demo goes on level after level until someone touches the screen.
    demo_ = std::make_unique<bot::AutoPlayer>(input_, settings_, 1 << 20);
    // Its taps and touches go straight to the game, not through the person's path.
    botFeeding_ = false;
}

void AttractMode::Stop() {
    botFeeding_ = true;
    demo_->Stop();
    botFeeding_ = false;
    demo_.reset();
    engine::Log("Attract mode: back to the player's save");
    if (!engine::Prefs::OpenInDataDir())
        engine::LogWarning("Preferences start from defaults this run");
    GameManager::ReloadLevel();
}

}  // namespace app
