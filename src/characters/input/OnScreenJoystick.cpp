/*
 * Turns the first finger's position into two axes and moves the stick's pictures to match. Each
 * Update asks InputManager for the frame's touches, then a touch-down centres the stick, MoveKnob
 * steers while it is active, and Smooth lets the axes glide to zero once Release has run.
 * startPosition is the centre the push is measured from, and lastReading carries the push over
 * into the glide.
 */
#include "characters/input/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "characters/input/InputManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kFallbackRange = 50.f;
constexpr float kSmoothingDone = 0.01f;

const engine::Canvas* CanvasOf(const engine::Component* c) {
    if (!c) return nullptr;
    const auto* rect = c->GetComponent<engine::RectTransform>();
    return rect ? rect->rootCanvas() : nullptr;
}

}  // namespace

void OnScreenJoystick::Awake() {
    // The stick's own pictures must never count as the interface: the finger sits on them
    // the whole time it steers, and the plain (non-interface) readings would go dark.
    if (joystickHead) joystickHead->SetRaycastTarget(false);
    if (joystickBase) joystickBase->SetRaycastTarget(false);
    ShowImages();
}

void OnScreenJoystick::Start() {
    if (InputManager* m = InputManager::Instance()) {
        m->SetOnScreenJoystick(this);
        manager_ = m;
    }
    ReadCanvasSize();
    // Without this, a joystick that the scene starts disabled would look just switched off in the
    // first Update and run Release.
    previousIsJoystickEnabled = IsJoystickEnabled;
}

void OnScreenJoystick::ReadCanvasSize() {
    const engine::Canvas* canvas = CanvasOf(joystickBase.get());
    if (!canvas) canvas = CanvasOf(this);
    if (canvas) {
        canvasSize = canvas->canvasSize();
        return;
    }
    engine::LogWarning("OnScreenJoystick on " + gameObject()->name() +
                       ": no canvas holds the joystick; using the screen size in pixels");
    // With this size one canvas unit is one pixel, which matches the scale of 1 that
    // UpdateRangeFromDpi uses when there is no canvas.
    canvasSize = glm::vec2(static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
}

void OnScreenJoystick::UpdateRangeFromDpi() {
    if (!(movementRangeCm > 0.f)) return;
    const engine::Canvas* canvas = CanvasOf(joystickBase.get());
    if (!canvas) canvas = CanvasOf(this);
    const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.f;
    // 1.27 cm at 320 dots per inch is 160 pixels, and a canvas scale of 2 makes that a
    // movementRange of 80 units.
    const float pixels = movementRangeCm / 2.54f * engine::Screen::dpi();
    if (pixelsPerUnit > 0.f && std::isfinite(pixels)) movementRange = pixels / pixelsPerUnit;
}

// Keeps MoveKnob's division by the range valid: zero, negative or non-finite values give 50, and
// the warning is logged once per joystick.
float OnScreenJoystick::Range() {
    if (std::isfinite(movementRange) && movementRange > 0.f) return movementRange;
    if (!badRangeLogged_) {
        badRangeLogged_ = true;
        engine::LogWarning("OnScreenJoystick on " + gameObject()->name() + ": movementRange " +
                           std::to_string(movementRange) + " must be above 0; using " +
                           std::to_string(kFallbackRange));
    }
    return kFallbackRange;
}

glm::vec2 OnScreenJoystick::TouchPointOnCanvas() const {
    return InputManager::TouchPosRate() * canvasSize;
}

void OnScreenJoystick::Update() {
    InputManager* m = manager_.get();
    if (!m) return;  // nothing to read from; Start has logged the missing manager
    m->EnsureFrame();
    // The canvas follows the window; read it again so a resize does not misplace the stick.
    ReadCanvasSize();
    UpdateRangeFromDpi();

    if (engine::Input::GetKeyDown(engine::KeyCode::O)) IsJoystickEnabled = !IsJoystickEnabled;

    const glm::vec2 point = TouchPointOnCanvas();
    if (IsJoystickEnabled) {
        const bool touchDown =
            isRegardless
                ? (m->leftSideTouchDownReadingRegardless || m->rightSideTouchDownReadingRegardless)
                : (m->leftSideTouchDownReading || m->rightSideTouchDownReading);
        if (touchDown) Activate(point);
        // Release only when no finger at all is down, also one on the interface.
        const bool anyFinger =
            m->leftSideTouchingReadingRegardless || m->rightSideTouchingReadingRegardless;
        if (!anyFinger && IsJoystickActive) Release();
    } else if (previousIsJoystickEnabled) {
        // The raw axes are already 0 when the stick was not held, so switching it off during a
        // glide ends the glide at once.
        Release();
    }

    if (IsJoystickActive) {
        MoveKnob(point);
    } else if (IsSmoothing) {
        Smooth();
    }
    ShowImages();
    previousIsJoystickEnabled = IsJoystickEnabled;

    // Hand the axes of this frame on at once instead of a frame late.
    m->ReadAxes();
}

void OnScreenJoystick::Activate(const glm::vec2& point) {
    IsJoystickActive = true;
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(point);
    if (joystickHead) {
        if (auto* knob = joystickHead->rectTransform()) knob->SetAnchoredPosition(glm::vec2(0.f));
    }
    // The finger and the centre now coincide, so MoveKnob in this same frame reads a push of zero.
    startPosition = point;
}

void OnScreenJoystick::Release() {
    IsJoystickActive = false;
    IsSmoothing = true;
    // Must be taken before the raw axes are zeroed; Smooth starts from it.
    lastReading = glm::vec2(HorizontalRaw, VerticalRaw);
    HorizontalRaw = VerticalRaw = 0.f;
}

void OnScreenJoystick::MoveKnob(const glm::vec2& point) {
    const float range = Range();
    const glm::vec2 d = point - startPosition;
    const float length = glm::length(d);
    glm::vec2 axes;
    glm::vec2 knob;
    if (length <= range) {
        axes = d / range;
        knob = d;
    } else {
        const glm::vec2 n = d / length;
        axes = n;
        knob = n * range;
        // With a range of 50 and a rate of 1.5 the leash is 75: a finger 100 to the right reads 1,
        // holds the knob at 50 and pulls the centre 25 along.
        const float leash = range * joystickFollowRate;
        if (length > leash) {
            // Drag the whole stick so the finger stays exactly `leash` from its centre.
            startPosition += n * (length - leash);
            if (auto* rect = GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition(startPosition);
            }
        }
    }
    if (joystickHead) {
        if (auto* rect = joystickHead->rectTransform()) rect->SetAnchoredPosition(knob);
    }
    // The knob picture still follows the finger inside the dead zone; only the axes are held at 0.
    axes = ApplyDeadZone(axes);
    HorizontalRaw = Horizontal = axes.x;
    VerticalRaw = Vertical = axes.y;
}

glm::vec2 OnScreenJoystick::ApplyDeadZone(const glm::vec2& axes) const {
    // The 0.99 cap keeps 1 - zone above 0 for the division below. A zone of 0.2 turns a push of
    // 0.6 into (0.6 - 0.2) / 0.8 = 0.5 in the same direction.
    const float zone = std::clamp(std::isfinite(deadZone) ? deadZone : 0.f, 0.f, 0.99f);
    if (zone <= 0.f) return axes;
    const float length = glm::length(axes);
    if (length <= zone) return glm::vec2(0.f);
    // Rescaled so the push grows smoothly from the edge of the zone.
    return axes * ((length - zone) / (1.f - zone) / length);
}

void OnScreenJoystick::Smooth() {
    // Clamped to 1 so a long frame lands on zero instead of swinging past it. At a speed of 1, a
    // frame of 0.02 s keeps 98% of the reading.
    const float k = std::clamp(engine::Time::deltaTime() * smoothingSpeed, 0.f, 1.f);
    lastReading = lastReading * (1.f - k);
    // Scaling alone only creeps towards zero, so the glide is cut off once both axes are under
    // 0.01.
    if (std::abs(lastReading.x) < kSmoothingDone && std::abs(lastReading.y) < kSmoothingDone) {
        IsSmoothing = false;
        lastReading = glm::vec2(0.f);
    }
    Horizontal = lastReading.x;
    Vertical = lastReading.y;
}

void OnScreenJoystick::ShowImages() {
    // The pictures go as soon as the stick is released, though the axes may still glide; with
    // isVisible off the stick steers unseen.
    const bool shown = IsJoystickActive && isVisible;
    if (joystickHead) joystickHead->SetEnabled(shown);
    if (joystickBase) joystickBase->SetEnabled(shown);
}
