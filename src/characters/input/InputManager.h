// The one place the game reads the player's fingers. Once per frame it turns the raw touches
// into a few readings: which half of the screen is touched, pressed or released (ignoring
// touches on the interface, and "Regardless" counting them too), how far the first finger
// moved this frame and since it went down, one-shot flicks, and the joystick's axes.
// Everyone else asks the class-level queries (InputManager::DirectionRaw(), ...) instead of
// reading engine::Input.
//
// Screen positions and distances are pixels with the origin at the lower-left corner.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/scene/Object.h"
#include "toolkit/singleton/MonoSingleton.h"

class OnScreenJoystick;

class InputManager : public MonoSingleton<InputManager> {
    LW_COMPONENT(InputManager)

    // --- settings (scene data) ---------------------------------------------------------------
    // When off, that axis keeps its last readings.
    bool IsHorizontalActive = true;
    bool IsVerticalActive = true;
    // Pixels a drag must cover along one axis to count as a flick.
    float flickThreshold = 100.f;

    // --- readings, rewritten every frame ---------------------------------------------------------
    float horizontalReading = 0.f;
    float verticalReading = 0.f;
    float horizontalRawReading = 0.f;
    float verticalRawReading = 0.f;

    // Fingers that are not over the interface.
    bool leftSideTouchingReading = false;
    bool rightSideTouchingReading = false;
    bool leftSideTouchDownReading = false;
    bool rightSideTouchDownReading = false;
    bool leftSideTouchUpReading = false;
    bool rightSideTouchUpReading = false;
    // Every finger, also those over the interface.
    bool leftSideTouchingReadingRegardless = false;
    bool rightSideTouchingReadingRegardless = false;
    bool leftSideTouchDownReadingRegardless = false;
    bool rightSideTouchDownReadingRegardless = false;
    bool leftSideTouchUpReadingRegardless = false;
    bool rightSideTouchUpReadingRegardless = false;

    glm::vec2 dragDeltaReading{0.f};
    glm::vec2 dragTotalReading{0.f};
    // Kept between touches: where the first finger was at the last non-interface touch-down.
    glm::vec2 dragTotalCenterReading{0.f};
    glm::vec2 touchPosReading{0.f};

    bool upFlickReading = false;
    bool downFlickReading = false;
    bool leftFlickReading = false;
    bool rightFlickReading = false;
    bool isFlickInProgress = false;
    bool isFlickEnded = false;
    glm::vec2 flickReading{0.f};

    // --- class-level queries (the scene's instance; zero / false without one) ------------------
    static float Horizontal();
    static float Vertical();
    static glm::vec2 Direction();
    static float HorizontalRaw();
    static float VerticalRaw();
    static glm::vec2 DirectionRaw();
    // An arrow key or W, A, S, D is held (the "Horizontal" or "Vertical" axis is off rest).
    static bool KeysSteering();
    // The player steers: a finger on the glass, or the movement keys.
    static bool Steering();

    static bool LeftSideTouching();
    static bool RightSideTouching();
    static bool LeftSideTouchDown();
    static bool RightSideTouchDown();
    static bool LeftSideTouchUp();
    static bool RightSideTouchUp();
    static bool ScreenTouching();
    static bool ScreenTouchDown();
    static bool ScreenTouchUp();

    static bool LeftSideTouchingRegardless();
    static bool RightSideTouchingRegardless();
    static bool LeftSideTouchDownRegardless();
    static bool RightSideTouchDownRegardless();
    static bool LeftSideTouchUpRegardless();
    static bool RightSideTouchUpRegardless();
    static bool ScreenTouchingRegardless();
    static bool ScreenTouchDownRegardless();
    static bool ScreenTouchUpRegardless();

    static glm::vec2 DragDelta();
    static glm::vec2 DragTotal();
    static glm::vec2 DragDeltaCm();
    static glm::vec2 DragTotalCm();
    // Centimetres per screen pixel: 2.54 / dots per inch.
    static float ScreenToCm();
    static glm::vec2 TouchPos();
    // TouchPos over the screen size, 0..1 on each axis.
    static glm::vec2 TouchPosRate();

    static bool UpFlick();
    static bool DownFlick();
    static bool LeftFlick();
    static bool RightFlick();

    // A joystick is registered and enabled / turns the registered joystick on or off.
    static bool OnScreenJoystickEnabled();
    static void SetOnScreenJoystickEnabled(bool enabled);

    // --- the registered joystick -------------------------------------------------------------
    ::OnScreenJoystick* OnScreenJoystick() const;
    void SetOnScreenJoystick(::OnScreenJoystick* joystick);
    bool isScreenJoystickEnabled() const;
    // Registered, and steering or still gliding back after release.
    bool isScreenJoystickAvailable() const;

    // --- frame work ------------------------------------------------------------------------------
    // Computes this frame's readings unless that was done already this frame. The joystick
    // calls it before it reads, so the two agree whichever of them updates first.
    void EnsureFrame();
    // Step 1 of the frame on its own: the named axes, overwritten by the joystick's while it is
    // available. The joystick calls it again after moving, so its axes show the same frame.
    void ReadAxes();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ReadTouches();
    void ReadFlicks();
    void ClearTouchDowns();

    engine::Ref<::OnScreenJoystick> joystick_;
    int64_t lastFrame_ = -1;
    bool clearTouchDownsAtFrameEnd_ = false;
};
