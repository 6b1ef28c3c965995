// The window's attract mode: the main menu left untouched for 30 s plays a bot demo on a
// throw-away save (the preference store swapped for an empty one in memory, so nothing of the
// demo reaches the player's file). Any touch or key of the person ends the demo: the player's
// store is opened again from its file, as it was, and the game goes back to its menu.
#pragma once

#include <memory>

#include "app/ScriptPlayer.h"
#include "app/bot/BotSettings.h"

namespace bot {
class AutoPlayer;
}

namespace app {

class AttractMode {
public:
    static constexpr double kIdleSeconds = 30.0;

    AttractMode(ScriptInput input, const bot::BotSettings& settings);
    ~AttractMode();
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    // Between frames, with the game seconds so far.
    void Tick(double now);
    bool IsPlaying() const { return demo_ != nullptr; }

private:
    void Start();
    void Stop();

    ScriptInput input_;
    bot::BotSettings settings_;
    std::unique_ptr<bot::AutoPlayer> demo_;
    int observer_ = 0;
    bool botFeeding_ = false;  // the bot's own touches are not the person's
    bool personActed_ = false;
    double idleSince_ = 0.0;
};

}  // namespace app
