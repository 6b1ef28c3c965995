// One hash of the game state that matters at the end of a run, for --state-hash: every
// object's name, active flag and transform, every component's kind and enabled flag, the
// preference store (which holds everything the game saves), the coin balance and the random
// generator's state. Two runs that played the same game print the same hash.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace app {

uint64_t GameStateHash(engine::World& world);
// The hash as 16 hex digits.
std::string StateHashText(uint64_t hash);

}  // namespace app
