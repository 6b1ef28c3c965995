#include "app/bot/BotRandom.h"

namespace bot {

BotRandom::BotRandom(uint64_t seed) : inc_(((seed ^ 0x5851f42d4c957f2dULL) << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
}

uint32_t BotRandom::Next() {
    // PCG32, like the game's own, on a stream of its own.
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float BotRandom::Signed() {
    const float unit = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
    return unit * 2.f - 1.f;
}

}  // namespace bot
