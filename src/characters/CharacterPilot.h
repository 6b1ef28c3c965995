// A pilot for end-to-end tests and bots: turns "walk to this point" into joystick touches fed
// into the input service frame by frame, as a thumb on the glass would.
//
//   CharacterPilot* pilot = CharacterPilot::Attach(world, player);
//   pilot->WalkTo({0, 0, 12});
//   world.StepFrames(1) ... until pilot->HasArrived()
//   PilotWalkTo(world, player, {0, 0, 12});   // the same, stepping frames itself
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class World;
}
class CharacterHandler;

class CharacterPilot : public engine::Component {
    LW_COMPONENT(CharacterPilot)
    engine::Ref<CharacterHandler> character;
    int fingerId = 7;
    // Where the thumb goes down (pixels) and how far it pushes from there.
    glm::vec2 touchCentre{300.f, 500.f};
    float pushPixels = 40.f;
    float arriveDistance = 0.3f;

    // Starts walking (the finger goes down at once); replaces a running walk.
    void WalkTo(const glm::vec3& point);
    // Lifts the finger.
    void Stop();
    bool IsWalking() const { return walking_; }
    bool HasArrived() const { return arrived_; }

    // A swipe of the given centimetres from the touch centre over `frames` frames, lifted after.
    void Swipe(const glm::vec2& cm, int frames);

    static CharacterPilot* Attach(engine::World& world, CharacterHandler* character);

    void Update() override;

private:
    void Feed(int phase, const glm::vec2& p);
    glm::vec3 target_{0.f};
    bool walking_ = false;
    bool arrived_ = false;
    bool fingerDown_ = false;
    glm::vec2 swipeStep_{0.f};
    glm::vec2 swipePos_{0.f};
    int swipeFramesLeft_ = 0;
};

// Walks the character to the point, stepping frames, for at most `maxSeconds` of game time.
// True when it arrived. The finger is lifted at the end either way.
bool PilotWalkTo(engine::World& world, CharacterHandler* character, const glm::vec3& point,
                 float maxSeconds = 20.f);
