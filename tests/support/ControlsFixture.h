// A game scene with the controls and cameras built as the content builder builds them, and
// fingers to press on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/input/ControlsBuilder.h"
#include "characters/input/InputManager.h"
#include "characters/input/OnScreenJoystick.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraManager.h"

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        built = BuildControlsAndCameras(world, *world.activeScene());
        world.StepFrames(2);  // past the start-of-play clearing
    }
    void TearDown() override { engine::Screen::Reset(); }

    void Inject(engine::TouchPhase phase, glm::vec2 p, int finger) {
        input.InjectTouch(finger, phase, p.x, p.y);
    }
    // Each of these feeds one finger event and runs one frame.
    void Down(glm::vec2 p, int finger = 0) {
        Inject(engine::TouchPhase::Began, p, finger);
        world.StepFrames(1);
    }
    void Move(glm::vec2 p, int finger = 0) {
        Inject(engine::TouchPhase::Moved, p, finger);
        world.StepFrames(1);
    }
    void Up(glm::vec2 p, int finger = 0) {
        Inject(engine::TouchPhase::Ended, p, finger);
        world.StepFrames(1);
    }

    // A button on its own screen canvas, centred at `centre` (pixels on the default screen).
    engine::Button* MakeButton(glm::vec2 centre, glm::vec2 size = {200.f, 100.f}) {
        world.BeginActivationBatch();
        engine::GameObject* canvasGo = world.CreateGameObject("HudCanvas");
        canvasGo->AddComponent<engine::RectTransform>();
        canvasGo->AddComponent<engine::Canvas>()->SetSortingOrder(10);
        engine::GameObject* go = world.CreateGameObject("WaveButton", canvasGo->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetAnchors(glm::vec2(0.f), glm::vec2(0.f));
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(size);
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        world.EndActivationBatch();
        return button;
    }

    InputManager& im() { return *built.input; }
    OnScreenJoystick& stick() { return *built.joystick; }

    engine::World world;
    engine::Input& input = world.Service<engine::Input>();
    ControlsAndCameras built;
};
