// --autoplay: the bot as a player of the whole game. It goes from the menu into play, plays the
// level (BotPlayer), taps the win or the loss away and goes on with the next level, for as many
// levels as it was asked to win, and keeps the balance report as it goes. With the environment
// variable LASTWALL_BOT_TRACE=N it writes a line every N frames of what it is doing to stderr.
#pragma once

#include <string>

#include "app/ScriptPlayer.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotPlayer.h"
#include "app/bot/BotReport.h"
#include "app/bot/BotSettings.h"

namespace bot {

class AutoPlayer {
public:
    // `levels`: how many levels to win before it stops.
    AutoPlayer(app::ScriptInput input, const BotSettings& settings, int levels);

    // Called between frames with the game seconds of the frame to come and the run's wall-clock
    // seconds. False once the levels are won (the run may stop).
    bool Tick(double now, double wall);

    // Takes the thumb off the glass (a demo that is being left).
    void Stop() { player_.Reset(); }

    int levelsWon() const { return won_; }
    const BotReport& report() const { return report_; }
    const BotPlayer& player() const { return player_; }

private:
    BotHands hands_;
    BotPlayer player_;
    BotReport report_;
    int levels_ = 1;
    int won_ = 0;
    int lastState_ = -1;
    double stateSince_ = 0.0;
    double tappedAt_ = -1.0;
    int trace_ = 0;
};

}  // namespace bot
