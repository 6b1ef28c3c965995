/*
 * Turns the engine's axes and touches and the on-screen joystick into readings that hold for one
 * frame, which the class-level queries hand out. EnsureFrame does the work once per frame: axes,
 * then touches, then flicks, which are built on the touch readings just written. Touches are kept
 * in two sets: the plain readings leave out touches over UI elements, and the Regardless ones
 * include them. Flick state and the origin of a drag are carried from frame to frame.
 */
#include "characters/input/InputManager.h"

#include <cmath>

#include "characters/input/OnScreenJoystick.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace {

// A cancelled touch counts as lifted, so a touch the system takes away does not stay held.
bool IsEnd(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

}  // namespace

// --- class-level queries ---------------------------------------------------------------------

// Each query asks for the instance anew (it may have been reloaded with the scene).
#define LW_READ(expr, none)             \
    const InputManager* m = Instance(); \
    return m ? (expr) : (none)

// Like the queries below, this returns a stored reading, and a neutral value when there is no
// instance, so callers need no check of their own.
float InputManager::Horizontal() {
    LW_READ(m->horizontalReading, 0.f);
}
float InputManager::Vertical() {
    LW_READ(m->verticalReading, 0.f);
}
// Not normalised: both axes at 1 give a length of about 1.41.
glm::vec2 InputManager::Direction() {
    LW_READ(glm::vec2(m->horizontalReading, m->verticalReading), glm::vec2(0.f));
}
float InputManager::HorizontalRaw() {
    LW_READ(m->horizontalRawReading, 0.f);
}
float InputManager::VerticalRaw() {
    LW_READ(m->verticalRawReading, 0.f);
}
glm::vec2 InputManager::DirectionRaw() {
    LW_READ(glm::vec2(m->horizontalRawReading, m->verticalRawReading), glm::vec2(0.f));
}

bool InputManager::LeftSideTouching() {
    LW_READ(m->leftSideTouchingReading, false);
}
bool InputManager::RightSideTouching() {
    LW_READ(m->rightSideTouchingReading, false);
}
// True only in the frame in which the touch began; ReadTouches clears it in the next one.
bool InputManager::LeftSideTouchDown() {
    LW_READ(m->leftSideTouchDownReading, false);
}
bool InputManager::RightSideTouchDown() {
    LW_READ(m->rightSideTouchDownReading, false);
}
bool InputManager::LeftSideTouchUp() {
    LW_READ(m->leftSideTouchUpReading, false);
}
bool InputManager::RightSideTouchUp() {
    LW_READ(m->rightSideTouchUpReading, false);
}
bool InputManager::ScreenTouching() {
    LW_READ(m->leftSideTouchingReading || m->rightSideTouchingReading, false);
}
bool InputManager::ScreenTouchDown() {
    LW_READ(m->leftSideTouchDownReading || m->rightSideTouchDownReading, false);
}
// One finger lifting is enough, so this can be true together with ScreenTouching while the other
// side is still held.
bool InputManager::ScreenTouchUp() {
    LW_READ(m->leftSideTouchUpReading || m->rightSideTouchUpReading, false);
}

// From here on the same questions are answered with touches over UI elements counted too.
bool InputManager::LeftSideTouchingRegardless() {
    LW_READ(m->leftSideTouchingReadingRegardless, false);
}
bool InputManager::RightSideTouchingRegardless() {
    LW_READ(m->rightSideTouchingReadingRegardless, false);
}
bool InputManager::LeftSideTouchDownRegardless() {
    LW_READ(m->leftSideTouchDownReadingRegardless, false);
}
bool InputManager::RightSideTouchDownRegardless() {
    LW_READ(m->rightSideTouchDownReadingRegardless, false);
}
bool InputManager::LeftSideTouchUpRegardless() {
    LW_READ(m->leftSideTouchUpReadingRegardless, false);
}
bool InputManager::RightSideTouchUpRegardless() {
    LW_READ(m->rightSideTouchUpReadingRegardless, false);
}
bool InputManager::ScreenTouchingRegardless() {
    LW_READ(m->leftSideTouchingReadingRegardless || m->rightSideTouchingReadingRegardless, false);
}
bool InputManager::ScreenTouchDownRegardless() {
    LW_READ(m->leftSideTouchDownReadingRegardless || m->rightSideTouchDownReadingRegardless, false);
}
bool InputManager::ScreenTouchUpRegardless() {
    LW_READ(m->leftSideTouchUpReadingRegardless || m->rightSideTouchUpReadingRegardless, false);
}

// In pixels and from the first touch only, also when that touch is over a UI element.
glm::vec2 InputManager::DragDelta() {
    LW_READ(m->dragDeltaReading, glm::vec2(0.f));
}
glm::vec2 InputManager::DragTotal() {
    LW_READ(m->dragTotalReading, glm::vec2(0.f));
}
// Makes drags comparable between screens: at 254 dpi a pixel is 0.01 cm, so 300 pixels are 3 cm.
glm::vec2 InputManager::DragDeltaCm() {
    return DragDelta() * ScreenToCm();
}
glm::vec2 InputManager::DragTotalCm() {
    return DragTotal() * ScreenToCm();
}
float InputManager::ScreenToCm() {
    // Screen refuses densities below 1, so this never divides by zero.
    return 2.54f / engine::Screen::dpi();
}
// Without a touch this is (0, 0), which looks the same as a touch in that corner; ask a touching
// query first.
glm::vec2 InputManager::TouchPos() {
    LW_READ(m->touchPosReading, glm::vec2(0.f));
}
// The position as a fraction of the screen: x = 270 on a screen 1080 wide gives 0.25.
glm::vec2 InputManager::TouchPosRate() {
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()));
    return TouchPos() / screen;
}

// A flick reads true for one frame, and at most one of the four directions is set in it.
bool InputManager::UpFlick() {
    LW_READ(m->upFlickReading, false);
}
bool InputManager::DownFlick() {
    LW_READ(m->downFlickReading, false);
}
bool InputManager::LeftFlick() {
    LW_READ(m->leftFlickReading, false);
}
bool InputManager::RightFlick() {
    LW_READ(m->rightFlickReading, false);
}

#undef LW_READ

bool InputManager::OnScreenJoystickEnabled() {
    const InputManager* m = Instance();
    // The leading :: names the class; inside InputManager the plain name means the member
    // function.
    const ::OnScreenJoystick* j = m ? m->OnScreenJoystick() : nullptr;
    return j && j->IsJoystickEnabled;
}

// Without an instance or a registered joystick the request is dropped, not remembered for later.
void InputManager::SetOnScreenJoystickEnabled(bool enabled) {
    InputManager* m = Instance();
    if (::OnScreenJoystick* j = m ? m->OnScreenJoystick() : nullptr) j->IsJoystickEnabled = enabled;
}

::OnScreenJoystick* InputManager::OnScreenJoystick() const {
    return joystick_.get();
}

void InputManager::SetOnScreenJoystick(::OnScreenJoystick* joystick) {
    joystick_ = joystick;
}

// Tells only whether a joystick is registered; its IsJoystickEnabled flag is what
// OnScreenJoystickEnabled reads.
bool InputManager::isScreenJoystickEnabled() const {
    return static_cast<bool>(joystick_);
}

// A joystick that is still smoothing counts as well as an active one, so ReadAxes goes on taking
// its values until both flags are off.
bool InputManager::isScreenJoystickAvailable() const {
    const ::OnScreenJoystick* j = joystick_.get();
    return j && (j->IsJoystickActive || j->IsSmoothing);
}

// --- frame work ------------------------------------------------------------------------------

void InputManager::ClearTouchDowns() {
    leftSideTouchDownReading = rightSideTouchDownReading = false;
    leftSideTouchDownReadingRegardless = rightSideTouchDownReadingRegardless = false;
}

void InputManager::Start() {
    // A press already under way when the scene starts must not read as a new press.
    leftSideTouchingReading = rightSideTouchingReading = false;
    leftSideTouchingReadingRegardless = rightSideTouchingReadingRegardless = false;
    ClearTouchDowns();
    // The next Update reads the touches again and may set the downs anew, so LateUpdate clears
    // them one more time, just once.
    clearTouchDownsAtFrameEnd_ = true;
}

void InputManager::Update() {
    EnsureFrame();
}

void InputManager::LateUpdate() {
    if (clearTouchDownsAtFrameEnd_) {
        clearTouchDownsAtFrameEnd_ = false;
        ClearTouchDowns();
    }
}

void InputManager::EnsureFrame() {
    const int64_t frame = engine::Time::frameCount();
    // Later calls in the same frame do nothing; a second run would add the same drag to
    // flickReading twice.
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    ReadAxes();
    ReadTouches();
    ReadFlicks();
}

bool InputManager::KeysSteering() {
    return engine::Input::GetAxisRaw("Horizontal") != 0.f ||
           engine::Input::GetAxisRaw("Vertical") != 0.f;
}

// Touches over UI elements count here too, as the Regardless query is used.
bool InputManager::Steering() {
    return ScreenTouchingRegardless() || KeysSteering();
}

void InputManager::ReadAxes() {
    // The joystick steers while a thumb holds it; otherwise the arrow keys and WASD do (the
    // engine's "Horizontal" and "Vertical" axes), so a desktop player can walk with them.
    const ::OnScreenJoystick* j = isScreenJoystickAvailable() ? joystick_.get() : nullptr;
    // A joystick at rest gives way to pressed keys, for both axes together; one deflected on
    // either axis keeps both.
    if (j && j->HorizontalRaw == 0.f && j->VerticalRaw == 0.f && KeysSteering()) j = nullptr;
    // An axis that is switched off keeps its last reading; it is not set to zero.
    if (IsHorizontalActive) {
        horizontalReading = engine::Input::GetAxis("Horizontal");
        horizontalRawReading = engine::Input::GetAxisRaw("Horizontal");
        if (j) {
            horizontalReading = j->Horizontal;
            horizontalRawReading = j->HorizontalRaw;
        }
    }
    if (IsVerticalActive) {
        verticalReading = engine::Input::GetAxis("Vertical");
        verticalRawReading = engine::Input::GetAxisRaw("Vertical");
        if (j) {
            verticalReading = j->Vertical;
            verticalRawReading = j->VerticalRaw;
        }
    }
}

void InputManager::ReadTouches() {
    // Everything starts from nothing each frame, which is what makes the down and up readings last
    // one frame. dragTotalCenterReading is left alone, since it holds the origin of a drag still
    // under way.
    leftSideTouchingReading = rightSideTouchingReading = false;
    leftSideTouchDownReading = rightSideTouchDownReading = false;
    leftSideTouchUpReading = rightSideTouchUpReading = false;
    leftSideTouchingReadingRegardless = rightSideTouchingReadingRegardless = false;
    leftSideTouchDownReadingRegardless = rightSideTouchDownReadingRegardless = false;
    leftSideTouchUpReadingRegardless = rightSideTouchUpReadingRegardless = false;
    dragDeltaReading = dragTotalReading = touchPosReading = glm::vec2(0.f);

    const int count = engine::Input::touchCount();
    if (count <= 0) return;

    engine::UiEventSystem* ui = engine::UiEventSystem::Instance();
    const float width = static_cast<float>(engine::Screen::width());
    for (int i = 0; i < count; ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // The side follows the current position, so a finger that slides across the middle changes
        // sides without an up or a down.
        const bool right = t.position.x / width > 0.5f;  // exactly half is left
        const bool down = t.phase == engine::TouchPhase::Began;
        const bool up = IsEnd(t.phase);
        const bool touching = !up;
        // A later touch on the same side overwrites what an earlier one wrote.
        (right ? rightSideTouchDownReadingRegardless : leftSideTouchDownReadingRegardless) = down;
        (right ? rightSideTouchUpReadingRegardless : leftSideTouchUpReadingRegardless) = up;
        (right ? rightSideTouchingReadingRegardless : leftSideTouchingReadingRegardless) = touching;
        // The Regardless readings are already written, so a touch over the UI is left out of the
        // plain ones only. Without an event system nothing is left out.
        if (ui && ui->IsPointerOverGameObject(t.fingerId)) continue;
        (right ? rightSideTouchDownReading : leftSideTouchDownReading) = down;
        (right ? rightSideTouchUpReading : leftSideTouchUpReading) = up;
        (right ? rightSideTouchingReading : leftSideTouchingReading) = touching;
    }

    const engine::Touch first = engine::Input::GetTouch(0);
    // In the other phases the delta stays zero, so a resting finger adds nothing to a flick.
    if (first.phase == engine::TouchPhase::Moved || IsEnd(first.phase)) {
        dragDeltaReading = first.deltaPosition;
    }
    touchPosReading = first.position;

    // Any new press off the UI restarts the drag, a second finger's too, and the origin is the
    // position of the first touch. Pressed at (300, 400) and moved to (360, 480), the total is
    // (60, 80).
    if (leftSideTouchDownReading || rightSideTouchDownReading) {
        dragTotalCenterReading = touchPosReading;
    }
    // In the frame in which the last finger lifts, the total is already zero while DragDelta still
    // holds the final move.
    if (leftSideTouchingReading || rightSideTouchingReading) {
        dragTotalReading = touchPosReading - dragTotalCenterReading;
    }
}

// Goes through three states: idle, in progress after a press, and ended until the fingers are up.
// If flickThreshold were 50, upward moves of 20 and 35 would sum to 55 and give an up flick in the
// second frame, with the finger still down.
void InputManager::ReadFlicks() {
    upFlickReading = downFlickReading = leftFlickReading = rightFlickReading = false;
    const bool touching = leftSideTouchingReading || rightSideTouchingReading;

    if (isFlickEnded) {
        // One touch gives at most one flick: wait for every finger to lift.
        if (touching) return;
        isFlickInProgress = false;
        isFlickEnded = false;
        flickReading = glm::vec2(0.f);
    }
    if (!isFlickInProgress) {
        // Needs a press off the UI; a finger that starts on a UI element and slides off it begins
        // no flick.
        if (leftSideTouchDownReading || rightSideTouchDownReading) {
            isFlickInProgress = true;
            flickReading = glm::vec2(0.f);
        }
        if (!isFlickInProgress) return;
    }
    if (touching) {
        flickReading += dragDeltaReading;
        // Vertical first: a diagonal past both thresholds is a vertical flick.
        if (std::abs(flickReading.y) > flickThreshold) {
            (flickReading.y > 0.f ? upFlickReading : downFlickReading) = true;
        } else if (std::abs(flickReading.x) > flickThreshold) {
            (flickReading.x > 0.f ? rightFlickReading : leftFlickReading) = true;
        } else {
            // Neither threshold is passed, and a sum exactly on one does not count; the sum is
            // kept and grows next frame.
            return;
        }
        // Further movement of this touch is ignored from here on, whatever its length.
        isFlickEnded = true;
        return;
    }
    // The touch ended without a flick.
    isFlickEnded = true;
    // The distance is dropped, so two short swipes do not add up to one flick.
    flickReading = glm::vec2(0.f);
}
