// Plays the game through its own controls, level after level, as a player in a hurry would:
// taps PLAY, walks (joystick pilot) onto the carrier area and the helper-turret area with
// coins enough to buy both, then onto the nuclear strike's pad, and taps the end screen away.
// Every purchase and the win go through the real pay areas, prefs and analytics.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/CurrencyManager.h"
#include "enemies/NukeBaseController.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/UiEventSystem.h"
#include "game/session/GameManager.h"

// A whole number from the environment (trial and level counts), or `fallback`.
inline int ReliabilityEnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Plays the real game headless, the tutorial done, in a data folder of its own under /tmp
// (`tag` names it), for at most `seconds` of game time or until `hooks` stop it; the folder
// goes afterwards and the preferences are back in memory. The runner's exit code, its error
// output in `err`.
inline int PlayInFreshDataFolder(const char* tag, double seconds, const app::RunnerHooks& hooks,
                                 std::string& err) {
    std::string pattern = std::string("/tmp/lastwall-") + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        err = "no data folder could be made at " + pattern;
        return -1;
    }
    const std::filesystem::path dir = pattern;
    app::RunOptions options;
    options.headless = true;
    options.seconds = seconds;
    options.dataDir = dir.string();
    options.prefs.push_back({"IsTutorialFinished", "1"});
    std::ostringstream out, errors;
    const int code = app::RunHeadless(options, hooks, out, errors);
    err = errors.str();
    engine::Prefs::UseMemoryBackend();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}

class PlayDriver {
public:
    int levelsWon = 0;
    int levelsLost = 0;
    int purchases = 0;  // carriers and helper turrets bought

    void Frame(engine::World& world) {
        ++frame_;
        const GameStates state = GameManager::CurrentState();
        if (state != lastState_) {
            if (state == GameStates::LevelCompleted) ++levelsWon;
            if (state == GameStates::GameOver) ++levelsLost;
            lastState_ = state;
            stateFrame_ = frame_;
            step_ = Step::Start;
            pilot_ = nullptr;
        }
        const int inState = frame_ - stateFrame_;
        auto& ui = world.Service<engine::UiEventSystem>();
        switch (state) {
            case GameStates::MainMenu:
                if (inState > 30 && inState % 60 == 0) ui.ClickButtonByName("StartButton");
                return;
            case GameStates::LevelCompleted:
            case GameStates::GameOver:
                if (inState > 90 && inState % 60 == 0) ui.ClickButtonByName("TapToContinue");
                return;
            case GameStates::Gameplay:
                Play(world, inState);
                return;
            default:
                return;
        }
    }

private:
    enum class Step { Start, ToCarrier, ToTurret, ToPad, OnPad };

    void Play(engine::World& world, int inState) {
        CharacterHandler* player =
            GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
        BaseController* base = player ? player->CurrentBase() : nullptr;
        if (!player || !base) return;
        const double coins = CurrencyManager::GetAmount(CurrencyType::Coin);
        if (coins < 6000.0) CurrencyManager::CurrencyAdd(6000.0 - coins, CurrencyType::Coin);
        if (!pilot_) pilot_ = CharacterPilot::Attach(world, player);
        // A step that takes too long (something in the way) gives way to the next.
        const bool stale = inState - stepFrame_ > 60 * 25;
        switch (step_) {
            case Step::Start:
                Go(base->aiCarrierArea.get() ? base->aiCarrierArea->transform() : nullptr,
                   Step::ToCarrier, inState);
                return;
            case Step::ToCarrier:
                if (Bought(base->aiCarrierArea.get() && !base->aiCarrierArea->aiList.empty()) ||
                    stale) {
                    Go(base->aiTurretArea.get() ? base->aiTurretArea->transform() : nullptr,
                       Step::ToTurret, inState);
                }
                return;
            case Step::ToTurret:
                if (Bought(base->aiTurretArea.get() && base->aiTurretArea->IsOpened()) || stale) {
                    NukeBaseController* pad =
                        base->gameObject()->GetComponentInChildren<NukeBaseController>();
                    Go(pad ? pad->transform() : nullptr, Step::ToPad, inState);
                }
                return;
            case Step::ToPad:
                if (pilot_->HasArrived()) step_ = Step::OnPad;
                return;
            case Step::OnPad:
                return;
        }
    }

    bool Bought(bool done) {
        if (done) ++purchases;
        return done;
    }

    void Go(engine::Transform* target, Step next, int inState) {
        step_ = next;
        stepFrame_ = inState;
        if (target) pilot_->WalkTo(target->position());
    }

    int frame_ = 0;
    int stateFrame_ = 0;
    int stepFrame_ = 0;
    GameStates lastState_ = GameStates::LoadingLevel;
    Step step_ = Step::Start;
    CharacterPilot* pilot_ = nullptr;
};
