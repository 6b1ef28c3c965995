// How the player bot plays: how well it aims and how fast it reacts, and how long it plays.
#pragma once

#include <cstdint>

namespace bot {

struct BotSettings {
    // Each aim is off by up to this many degrees (a fresh error per target and every half
    // second), and a new target is taken on only this many seconds after it became the one.
    float aimErrorDegrees = 0.f;
    float reactionSeconds = 0.f;
    // Seeds the bot's own generator (the run's --seed).
    uint64_t seed = 1;
};

}  // namespace bot
