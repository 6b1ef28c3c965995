// One finger's reading for the current frame, as Input::GetTouch hands it out.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};       // screen pixels, origin at the lower-left corner
    glm::vec2 deltaPosition{0.f};  // movement since the previous frame's reading
    float deltaTime = 0.f;         // unscaled seconds since the previous frame's reading
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // 2 for the second of two quick taps at about the same place, ...
};

}  // namespace engine
