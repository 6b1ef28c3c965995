// A small world with a screen canvas (1080 x 1920) and the wait scheduler, for the HUD
// widgets and text effects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

// Objects are owned by the world; the raw pointers here and those the helpers return are valid
// only as long as it lives.
struct WidgetFixture : ::testing::Test {
    std::unique_ptr<engine::World> world;
    engine::Scene* scene = nullptr;
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        engine::Screen::Reset();
        // The wait scheduler's state is static and outlives a test, so it is cleared before the
        // hook is set and the new world is built.
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        world = std::make_unique<engine::World>();
        scene = world->CreateScene("GameScene");
        world->SetActiveScene(scene);
        engine::GameObject* ui = world->CreateGameObject("Canvas", scene);
        ui->AddComponent<engine::RectTransform>();
        canvas = ui->AddComponent<engine::Canvas>();
    }

    // May also be called in the middle of a test, followed by SetUp(), to give each case of a loop
    // a fresh world.
    void TearDown() override {
        // The world goes first, so its objects are torn down while the wait hook and state are
        // still in place.
        world.reset();
        KorvelWait::onFirstNeed = nullptr;
        KorvelWait::ResetAll();
        engine::Screen::Reset();
    }

    void Seconds(float s) { world->StepSeconds(s); }

    // A rectangle under `parent` (the canvas when null).
    engine::RectTransform* Rect(const std::string& name, engine::Transform* parent = nullptr,
                                glm::vec2 position = glm::vec2(0.f),
                                glm::vec2 size = glm::vec2(100.f)) {
        // Without a parent the object lands on the canvas, where a zero position means the centre.
        engine::GameObject* go =
            world->CreateGameObject(name, parent ? parent : canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    engine::Image* FilledImage(const std::string& name, engine::Transform* parent = nullptr) {
        auto* image = Rect(name, parent)->gameObject()->AddComponent<engine::Image>();
        // The fill amount only affects drawing for the Filled type.
        image->SetType(engine::Image::Type::Filled);
        return image;
    }
    engine::Label* Text(const std::string& name, engine::Transform* parent = nullptr) {
        return Rect(name, parent)->gameObject()->AddComponent<engine::Label>();
    }
};
