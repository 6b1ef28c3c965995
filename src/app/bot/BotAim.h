// The bot's aim on a manned turret: picks the zombie nearest the wall, waits its reaction time
// before it turns to a new one, aims with an error of up to the set degrees (drawn afresh for
// each target and every half second from the bot's own generator), and drags the turret
// towards that point in short strokes as a thumb would.
#pragma once

#include <cstdint>

#include "app/bot/BotRandom.h"
#include "app/bot/BotSettings.h"

class BaseController;
class BaseTurret;

namespace bot {

class BotHands;

class BotAim {
public:
    BotAim(const BotSettings& settings, BotRandom& random);

    // One frame of aiming at `now` (game seconds); true while there is something to aim at.
    bool Tick(BotHands& hands, BaseTurret& turret, BaseController& base, double now);
    void Forget();

private:
    BotSettings settings_;
    BotRandom& random_;
    uint64_t target_ = 0;     // instance id of the zombie being aimed at
    uint64_t candidate_ = 0;  // the nearest one, being reacted to
    double candidateSince_ = 0.0;
    double errorDrawnAt_ = -1.0;
    float errorDegrees_ = 0.f;
    int cooldown_ = 0;
};

}  // namespace bot
