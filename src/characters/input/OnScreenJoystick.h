// The floating joystick: it comes up under the thumb wherever a finger goes down and gives two
// axes from how far the finger has moved from that point. It sits on a screen canvas; its own
// rectangle is anchored at the canvas's lower-left corner, and the knob (`joystickHead`) and
// ring (`joystickBase`) are children centred on it. It registers with InputManager before
// the first frame; InputManager hands its axes on to the rest of the game.
//
// Positions are canvas units measured from the canvas's lower-left corner.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

class InputManager;

class OnScreenJoystick : public engine::Component {
    LW_COMPONENT(OnScreenJoystick)

    // --- scene data --------------------------------------------------------------------------
    engine::Ref<engine::Image> joystickHead;  // the knob, a child of this rectangle
    engine::Ref<engine::Image> joystickBase;  // the ring
    bool IsJoystickEnabled = true;
    // A touch that starts on the interface also brings the joystick up.
    bool isRegardless = true;
    bool isVisible = true;
    // Radius in canvas units at which the axes reach 1.
    float movementRange = 50.f;
    // When above 0, the radius is this many centimetres on the glass instead: movementRange
    // is worked out from the screen's dots per inch each frame, so the stick feels the same
    // size on every phone.
    float movementRangeCm = 0.f;
    // Fraction of the radius (0..1) around the centre that reads as no push; beyond it the
    // axes grow from 0 again, reaching 1 at the radius. 0 turns it off.
    float deadZone = 0.f;
    // Beyond movementRange x joystickFollowRate from the centre, the joystick is dragged along.
    float joystickFollowRate = 1.5f;
    // How fast the smoothed axes fall back after release (a lerp factor per second).
    float smoothingSpeed = 1.f;

    // --- state -------------------------------------------------------------------------------
    bool IsJoystickActive = false;
    bool IsSmoothing = false;
    float HorizontalRaw = 0.f;
    float VerticalRaw = 0.f;
    float Horizontal = 0.f;
    float Vertical = 0.f;
    glm::vec2 startPosition{0.f};
    glm::vec2 lastReading{0.f};
    glm::vec2 canvasSize{0.f};
    bool previousIsJoystickEnabled = true;

    // The finger's position in canvas units (the first finger of InputManager).
    glm::vec2 TouchPointOnCanvas() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ReadCanvasSize();
    void UpdateRangeFromDpi();
    float Range();
    void Activate(const glm::vec2& point);
    void Release();
    void MoveKnob(const glm::vec2& point);
    void Smooth();
    glm::vec2 ApplyDeadZone(const glm::vec2& axes) const;
    void ShowImages();

    engine::Ref<InputManager> manager_;
    bool badRangeLogged_ = false;
};
