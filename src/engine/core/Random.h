// The one seeded random generator of the game. Everything random goes through it, so the
// same seed and the same input give the same game.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // Float in [min, max] (both ends included).
    static float Range(float min, float max);
    // Int in [min, max) (max excluded); returns min when max <= min.
    static int Range(int min, int max);
    // Float in [0, 1].
    static float value();
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    // Raw 32 random bits.
    static uint32_t NextUInt();

    // The generator's whole inner state folded into one word (for a run's state hash); reading
    // it draws nothing.
    static uint64_t StateWord();
};

}  // namespace engine
