#include "characters/CharacterPilot.h"

#include <glm/geometric.hpp>

#include "characters/CharacterHandler.h"
#include "characters/input/InputManager.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

CharacterPilot* CharacterPilot::Attach(engine::World& world, CharacterHandler* character) {
    engine::GameObject* go = world.CreateGameObject("CharacterPilot");
    // The pilot goes with the character's scene: made at the root of the scene that stays
    // loaded, one would be left behind for every level it drove.
    if (character) world.MoveToScene(go, character->gameObject()->scene());
    auto* pilot = go->AddComponent<CharacterPilot>();
    pilot->character = character;
    return pilot;
}

void CharacterPilot::Feed(int phase, const glm::vec2& p) {
    engine::Input* input = engine::Input::Instance();
    if (!input) return;
    input->InjectTouch(fingerId, static_cast<engine::TouchPhase>(phase), p.x, p.y);
}

void CharacterPilot::WalkTo(const glm::vec3& point) {
    target_ = point;
    walking_ = true;
    arrived_ = false;
    swipeFramesLeft_ = 0;
    if (!fingerDown_) {
        Feed(static_cast<int>(engine::TouchPhase::Began), touchCentre);
        fingerDown_ = true;
    }
}

void CharacterPilot::Stop() {
    walking_ = false;
    swipeFramesLeft_ = 0;
    if (fingerDown_) {
        Feed(static_cast<int>(engine::TouchPhase::Ended),
             swipePos_ == glm::vec2(0.f) ? touchCentre : swipePos_);
        fingerDown_ = false;
    }
    swipePos_ = glm::vec2(0.f);
}

void CharacterPilot::Swipe(const glm::vec2& cm, int frames) {
    Stop();
    if (frames < 1) frames = 1;
    const glm::vec2 pixels = cm / InputManager::ScreenToCm();
    swipeStep_ = pixels / static_cast<float>(frames);
    swipePos_ = touchCentre;
    swipeFramesLeft_ = frames;
    Feed(static_cast<int>(engine::TouchPhase::Began), touchCentre);
    fingerDown_ = true;
}

void CharacterPilot::Update() {
    // Touches fed now are read at the start of the next frame.
    if (swipeFramesLeft_ > 0) {
        swipePos_ += swipeStep_;
        Feed(static_cast<int>(engine::TouchPhase::Moved), swipePos_);
        if (--swipeFramesLeft_ == 0) {
            // Hold a frame at the end so the last reading is seen before the lift.
            swipeFramesLeft_ = -1;
        }
        return;
    }
    if (swipeFramesLeft_ == -1) {
        swipeFramesLeft_ = 0;
        Stop();
        return;
    }
    if (!walking_) return;
    CharacterHandler* c = character.get();
    if (!c) {
        Stop();
        return;
    }
    glm::vec3 d = target_ - c->transform()->position();
    d.y = 0.f;
    const float dist = glm::length(d);
    if (dist <= arriveDistance) {
        arrived_ = true;
        Stop();
        return;
    }
    // Joystick up is world forward: screen x follows world x, screen y follows world z.
    const glm::vec2 push = glm::vec2(d.x, d.z) / dist * pushPixels;
    Feed(static_cast<int>(engine::TouchPhase::Moved), touchCentre + push);
}

bool PilotWalkTo(engine::World& world, CharacterHandler* character, const glm::vec3& point,
                 float maxSeconds) {
    if (!character) return false;
    CharacterPilot* pilot = CharacterPilot::Attach(world, character);
    engine::Ref<CharacterPilot> ref(pilot);
    pilot->WalkTo(point);
    const int frames = static_cast<int>(maxSeconds * 60.f);
    for (int i = 0; i < frames && ref && !ref->HasArrived(); ++i) world.StepFrames(1);
    const bool arrived = ref && ref->HasArrived();
    if (ref) {
        ref->Stop();
        world.Destroy(ref->gameObject());
    }
    world.StepFrames(1);
    return arrived;
}
