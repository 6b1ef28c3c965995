// The bot's own random generator, seeded from the run's seed. The bot's errors never draw from
// the game's generator: the same run replayed from its recording has no bot in it, and draws
// the bot had taken from the game's generator would change every random thing after them.
#pragma once

#include <cstdint>

namespace bot {

class BotRandom {
public:
    explicit BotRandom(uint64_t seed);
    // A float in [-1, 1].
    float Signed();

private:
    uint32_t Next();
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace bot
