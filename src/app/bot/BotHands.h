// The bot's thumb on the glass, and nothing else: joystick touches that walk the player
// towards a point (as the test pilot does), short drags that turn a turret or leave it, and
// taps on buttons by name. Everything goes through the runner's input (and so into a
// recording); the bot never moves the character or presses a button any other way.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "app/ScriptPlayer.h"

namespace bot {

class BotHands {
public:
    explicit BotHands(app::ScriptInput input);

    // One frame of walking from `from` towards `to` on the ground: the finger goes down at the
    // joystick's centre and then pushes towards the point.
    void Walk(const glm::vec3& from, const glm::vec3& to);
    // The finger comes off the glass (a walk or a drag in progress ends).
    void Lift();
    // A drag of `cm` centimetres over `frames` frames from the centre, lifted after; it plays
    // out over the next calls of Tick.
    void Swipe(const glm::vec2& cm, int frames);
    // Advances a drag in progress; called once a frame.
    void Tick();
    bool IsSwiping() const { return swipeFramesLeft_ != 0 || swipePending_; }
    bool IsDown() const { return down_; }
    // A tap on the active button of that name; false when there is none.
    bool Tap(const std::string& buttonName);

    static constexpr int kFinger = 8;

private:
    void Feed(app::ScriptAction action, const glm::vec2& at);

    app::ScriptInput input_;
    glm::vec2 centre_{300.f, 500.f};
    float pushPixels_ = 40.f;
    bool down_ = false;
    glm::vec2 at_{0.f};
    glm::vec2 swipeStep_{0.f};
    int swipeFramesLeft_ = 0;  // -1: the frame held at the end before the lift
    bool swipePending_ = false;
    int swipeFrames_ = 0;
    // A finger lifted and put down again between the same two frames reads as going down a
    // frame late, together with its first move, and the joystick then centres on the moved
    // point. So a new touch waits two frames after a lift, and the first move a frame after
    // the touch.
    int tick_ = 0;
    int liftedAt_ = -100;
    int downAt_ = -100;
    bool CanTouch() const { return tick_ - liftedAt_ >= 2; }
};

}  // namespace bot
