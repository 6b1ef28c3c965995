// Light header of the tween layer's small types: loop kinds, rotation modes and the callback
// type, so components can declare tween fields without pulling in the manager.
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>

#include "engine/core/InplaceFunction.h"

namespace engine {

// How a tween with several loops plays each one after the first.
enum class LoopType : uint8_t {
    Restart,      // from the start value again
    Yoyo,         // forwards, then backwards, then forwards...
    Incremental,  // each loop continues from where the last one ended
};

// How a rotation towards Euler angles travels.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end orientation (never more than 180 degrees)
    FastBeyond360,  // through the Euler angles as given, so 360 is a full turn
};

// Callbacks of a tween. Small captures only (they live inside the pooled tween).
using TweenCallback = InplaceFunction<void()>;

class TweenManager;
class TweenHandle;

namespace detail {
// What a custom tween writes through: the value in x (float), xy, xyz or xyzw (colour).
using TweenSetter = InplaceFunction<void(const glm::vec4&), 56>;
using TweenGetter = InplaceFunction<glm::vec4(), 32>;
}  // namespace detail

}  // namespace engine
