// The haptics layer: plays a vibration pattern by HapticTypes, with one on/off switch for the
// whole game. There is no motor in headless runs; every pattern played is recorded with the
// frame and game time, and raised as `played` for a platform layer that can vibrate.
// Reach it with world.Service<Haptics>() (or Haptics::Instance() for the current world).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/haptics/HapticTypes.h"

namespace engine {

class World;

class Haptics {
public:
    struct Played {
        HapticTypes type;
        int64_t frame;
        float time;  // game seconds
    };

    explicit Haptics(World& world);

    static Haptics& Instance();

    // Plays the pattern; does nothing while switched off. A value outside the enum is logged
    // and not played.
    void Play(HapticTypes type);
    // On at start-up.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // The patterns played lately, oldest first: at least the last kHistoryKept.
    static constexpr std::size_t kHistoryKept = 256;
    const std::vector<Played>& history() const { return history_; }
    void ClearHistory() { history_.clear(); }

    Event<HapticTypes> played{"Haptic", {"type"}};

private:
    bool enabled_ = true;
    std::vector<Played> history_;
};

}  // namespace engine
