/*
 * Checks a requested pattern, records it with its frame and time, then raises `played` for
 * listeners; nothing here drives a motor. Instance() reaches the service through the current
 * world, so it needs one.
 */
#include "engine/haptics/Haptics.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace engine {

const char* ToString(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
    }
    return "Unknown";
}

Haptics::Haptics(World& /*world*/) {}

Haptics& Haptics::Instance() {
    World* world = World::Current();
    if (!world) {
        LogError("Haptics used with no world");
        // The result is a reference, so with no world there is nothing to return.
        std::abort();
    }
    return world->Service<Haptics>();
}

void Haptics::Play(HapticTypes type) {
    if (!enabled_) return;
    // ToString doubles as the range check: a new pattern needs a case there or it is refused here.
    if (std::string_view(ToString(type)) == "Unknown") {
        LogError("Haptics.Play: no pattern " + std::to_string(static_cast<int>(type)));
        return;
    }
    // A long session plays thousands: the record keeps the latest, in a bounded vector.
    if (history_.size() >= 2 * kHistoryKept) {
        // At 512 entries the oldest 256 go, so the shift is paid once in 256 plays.
        history_.erase(history_.begin(),
                       history_.begin() + static_cast<std::ptrdiff_t>(kHistoryKept));
    }
    history_.push_back(Played{type, Time::frameCount(), Time::time()});
    played.Invoke(type);
}

}  // namespace engine
