// A world with the game scene's screens built, a clean wait scheduler and clock, and helpers
// to read panels and tap the screen as a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/session/SessionHooks.h"
#include "game/ui/ScreensBuilder.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

class WaitWorldTest : public ::testing::Test {
protected:
    WaitWorldTest() {
        engine::Prefs::UseMemoryBackend();
        engine::Screen::Reset();
        engine::Camera::SetScreenSize(1080, 1920);
        engine::Time::Reset();
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    }
    ~WaitWorldTest() override {
        KorvelWait::onFirstNeed = nullptr;
        KorvelWait::ResetAll();
        engine::Time::Reset();
        engine::Screen::Reset();
    }

    // Frames of 1/60 s until `seconds` have passed.
    void Seconds(float seconds) { world.StepFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    static float Alpha(engine::GameObject* go) {
        return go->GetComponent<engine::CanvasGroup>()->alpha();
    }
    static bool Blocks(engine::GameObject* go) {
        return go->GetComponent<engine::CanvasGroup>()->blocksRaycasts();
    }

    // A finger down and up again on the centre of the object's rectangle.
    void Tap(engine::GameObject* go) {
        const glm::vec2 p = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
        TapAt(p);
    }
    void TapAt(glm::vec2 p) {
        input.InjectTouch(0, engine::TouchPhase::Began, p.x, p.y);
        world.StepFrames(1);
        input.InjectTouch(0, engine::TouchPhase::Ended, p.x, p.y);
        world.StepFrames(1);
    }

    engine::World world;
    engine::Input& input = world.Service<engine::Input>();
    engine::UiEventSystem& ui = world.Service<engine::UiEventSystem>();
};

// The screens alone, without a session: tests drive the state by hand.
class ScreensTest : public WaitWorldTest {
protected:
    ScreensTest() {
        scene = world.CreateScene("GameScene");
        world.SetActiveScene(scene);
        screens = BuildScreens(world, *scene);
    }

    engine::Scene* scene = nullptr;
    ScreenObjects screens;
};
