#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// PCG32 (O'Neill): small, fast, good enough statistically for a game.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint64_t seed = 0;

    void Seed(uint64_t s) {
        seed = s;
        state = 0;
        inc = (s << 1u) | 1u;
        Next();
        state += s ^ 0x9e3779b97f4a7c15ULL;
        Next();
    }
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
};

Pcg32& Gen() {
    static Pcg32 gen = [] {
        Pcg32 g;
        g.Seed(1);
        return g;
    }();
    return gen;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}
uint64_t Random::Seed() {
    return Gen().seed;
}
uint32_t Random::NextUInt() {
    return Gen().Next();
}
uint64_t Random::StateWord() {
    return Gen().state ^ (Gen().inc * 0x9e3779b97f4a7c15ULL);
}

float Random::value() {
    // 24 bits of mantissa, mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(Gen().Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return min + static_cast<int>(Gen().Next() % span);
}

// The draws of one point are made in a written order (last coordinate first, the order the
// game has always drawn them in), not left to the compiler: the order in which a function's
// arguments are worked out differs between compilers, and with it the game.
glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const float y = Range(-1.f, 1.f);
        const float x = Range(-1.f, 1.f);
        const glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        const float z = Range(-1.f, 1.f);
        const float y = Range(-1.f, 1.f);
        const float x = Range(-1.f, 1.f);
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine
