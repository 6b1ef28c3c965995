/*
 * Turns walks, drags and taps into input for one finger. Swipe only queues a drag; Tick plays it
 * as a touch, its moves and a lift, and meanwhile Walk does nothing. Tick also advances the frame
 * count behind the waits between touches, so it must run every frame even when only walking.
 */
#include "app/bot/BotHands.h"

#include <glm/geometric.hpp>

#include "characters/input/InputManager.h"

namespace bot {

BotHands::BotHands(app::ScriptInput input) : input_(std::move(input)) {}

void BotHands::Feed(app::ScriptAction action, const glm::vec2& at) {
    at_ = at;
    if (input_.touch) input_.touch(action, kFinger, at.x, at.y);
}

void BotHands::Walk(const glm::vec3& from, const glm::vec3& to) {
    if (IsSwiping()) return;
    glm::vec2 d(to.x - from.x, to.z - from.z);
    const float length = glm::length(d);
    if (!down_) {
        if (!CanTouch()) return;
        Feed(app::ScriptAction::TouchDown, centre_);
        down_ = true;
        downAt_ = tick_;
        return;
    }
    // A zero length would divide by zero below; the finger then stays where it is.
    if (length < 1e-4f || tick_ == downAt_) return;
    // Joystick up is world forward: screen x follows world x, screen y follows world z.
    Feed(app::ScriptAction::TouchMove, centre_ + d / length * pushPixels_);
}

void BotHands::Lift() {
    swipeFramesLeft_ = 0;
    swipePending_ = false;
    if (!down_) return;
    Feed(app::ScriptAction::TouchUp, at_);
    down_ = false;
    liftedAt_ = tick_;
}

void BotHands::Swipe(const glm::vec2& cm, int frames) {
    // Drops any walk or earlier drag. If the finger was down, this also starts the two-frame wait
    // before the new touch.
    Lift();
    if (frames < 1) frames = 1;
    // With ScreenToCm at 0.01, 2 cm over 10 frames makes steps of 20 pixels.
    swipeStep_ = cm / InputManager::ScreenToCm() / static_cast<float>(frames);
    swipeFrames_ = frames;
    swipePending_ = true;
}

void BotHands::Tick() {
    ++tick_;
    if (swipePending_) {
        if (!CanTouch()) return;
        swipePending_ = false;
        Feed(app::ScriptAction::TouchDown, centre_);
        down_ = true;
        downAt_ = tick_;
        swipeFramesLeft_ = swipeFrames_;
        return;
    }
    if (swipeFramesLeft_ > 0) {
        Feed(app::ScriptAction::TouchMove, at_ + swipeStep_);
        // Hold a frame at the end so the last reading is seen before the lift.
        if (--swipeFramesLeft_ == 0) swipeFramesLeft_ = -1;
    } else if (swipeFramesLeft_ == -1) {
        swipeFramesLeft_ = 0;
        Lift();
    }
}

bool BotHands::Tap(const std::string& buttonName) {
    return input_.tap && input_.tap(buttonName);
}

}  // namespace bot
