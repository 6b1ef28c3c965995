// What a player sees of the game's state beyond the read-outs, end to end through the headless
// runner: the loading cover's version and developer mark, the pause icon's turn into a cross
// and back, the dots under the fingers, and a lost base's buildings lying in rubble.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "bases/WallController.h"
#include "characters/input/TouchGestureController.h"
#include "characters/input/UiStickController.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "game/session/GameManager.h"

namespace {

struct PresentationE2E : e2e::Fixture {};

engine::GameObject* Find(engine::World& world, const std::string& name) {
    return world.Find(name);
}

// Meshes of the building that a player would see standing: drawn, and not part of its rubble.
int StandingMeshes(const BuildingStatus& b) {
    int n = 0;
    const engine::GameObject* rubble = b.brokenVisual.get();
    for (engine::MeshRenderer* m :
         b.gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!m->visible || !m->gameObject()->activeInHierarchy()) continue;
        if (rubble && m->transform()->IsChildOf(rubble->transform())) continue;
        ++n;
    }
    for (engine::LineRenderer* l :
         b.gameObject()->GetComponentsInChildren<engine::LineRenderer>()) {
        n += l->enabled() ? 1 : 0;
    }
    return n;
}

// The top of the building's rubble above the ground, 0 without any shown.
float RubbleTop(const BuildingStatus& b) {
    float top = 0.f;
    const engine::GameObject* rubble = b.brokenVisual.get();
    if (!rubble || !rubble->activeInHierarchy()) return 0.f;
    for (engine::MeshRenderer* m : rubble->GetComponentsInChildren<engine::MeshRenderer>()) {
        const glm::vec3 p = m->transform()->position();
        top = std::max(top, p.y + 0.5f * m->transform()->lossyScale().y);
    }
    return top;
}

}  // namespace

// The cover shows the game's version, and its developer mark only in developer mode (the saved
// "KorvelDevMode").
TEST_F(PresentationE2E, LoadingCoverShowsTheVersionAndTheDeveloperMarkInDeveloperMode) {
    for (bool dev : {false, true}) {
        std::string version;
        int devShown = -1;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World& world) {
            engine::GameObject* label = Find(world, "VersionLabel");
            engine::GameObject* mark = Find(world, "DevModeLabel");
            if (!label) return true;
            version = label->GetComponent<engine::Label>()->text();
            devShown = mark && mark->activeSelf() ? 1 : 0;
            return false;
        };
        app::RunOptions o = Options(6.0);
        if (dev) o.prefs.push_back({"KorvelDevMode", "1"});
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
        EXPECT_EQ(version, "0.1");
        EXPECT_EQ(devShown, dev ? 1 : 0) << (dev ? "developer mode" : "a player's game");
    }
}

// Tapping the pause button turns its stick into a cross, in a fold that shrinks the sign to
// nothing half way; tapping it again turns it back. It turns while the game's time stands.
TEST_F(PresentationE2E, PauseIconTurnsIntoACrossAndBack) {
    struct Seen {
        double at;
        std::string text;
        float scale;
    };
    std::vector<Seen> seen;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        if (GameManager::CurrentState() != GameStates::Gameplay) return true;
        engine::GameObject* button = Find(world, "PauseButton");
        auto* icon = button ? button->GetComponentInChildren<UiStickController>() : nullptr;
        if (!icon || !icon->icon) return true;
        seen.push_back({e2e::Now(), icon->icon->text(), icon->icon->transform()->localScale().x});
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(9.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                           {"at": 5.5, "tap": "PauseButton"},
                                                           {"at": 7.0, "tap": "PauseButton"}])"),
                               hooks, out, err),
              0)
        << err.str();
    ASSERT_FALSE(seen.empty()) << "no pause icon in play";
    auto at = [&](double t) {
        for (const Seen& s : seen) {
            if (s.at >= t) return s;
        }
        return seen.back();
    };
    EXPECT_EQ(at(5.0).text, UiStickController::StickText);
    EXPECT_FLOAT_EQ(at(5.0).scale, 1.f);
    // Folding over 0.24 s, from the frame after the tap.
    float narrowest = 1.f;
    for (const Seen& s : seen) {
        if (s.at > 5.5 && s.at < 5.9) narrowest = std::min(narrowest, s.scale);
    }
    EXPECT_LT(narrowest, 0.2f) << "the icon jumped instead of turning";
    EXPECT_EQ(at(6.5).text, UiStickController::CrossText) << "paused: a cross";
    EXPECT_FLOAT_EQ(at(6.5).scale, 1.f);
    EXPECT_EQ(at(8.0).text, UiStickController::StickText) << "resumed: the stick again";
    EXPECT_FLOAT_EQ(at(8.0).scale, 1.f);
}

// A finger on the screen has a dot under it, placed where it touches; lifted, the dot goes.
TEST_F(PresentationE2E, ADotFollowsTheFingerAndGoesWhenItLifts) {
    struct Seen {
        double at;
        bool shown;
        glm::vec2 pos;
    };
    std::vector<Seen> seen;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        if (GameManager::CurrentState() != GameStates::Gameplay) return true;
        auto* hints = world.FindObjectOfType<TouchGestureController>();
        engine::GameObject* dot = hints && !hints->dots.empty() ? hints->dots[0].get() : nullptr;
        if (!dot) return true;
        auto* rt = dot->GetComponent<engine::RectTransform>();
        seen.push_back(
            {e2e::Now(), dot->activeSelf(), rt ? rt->anchoredPosition() : glm::vec2(0.f)});
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(7.5, R"([{"at": 4.5, "tap": "StartButton"},
        {"at": 5.5, "touch": "down", "x": 300, "y": 500, "finger": 0},
        {"at": 6.0, "touch": "move", "x": 340, "y": 560, "finger": 0},
        {"at": 6.5, "touch": "up", "x": 340, "y": 560, "finger": 0}])"),
                               hooks, out, err),
              0)
        << err.str();
    ASSERT_FALSE(seen.empty()) << "no touch hints in play";
    auto at = [&](double t) {
        for (const Seen& s : seen) {
            if (s.at >= t) return s;
        }
        return seen.back();
    };
    EXPECT_FALSE(at(5.0).shown);
    ASSERT_TRUE(at(5.8).shown) << "no dot under the finger";
    // Pixels from the centre of the 1080 x 1920 screen (the hints' canvas is unscaled).
    EXPECT_NEAR(at(5.8).pos.x, 300.f - 540.f, 1.f);
    EXPECT_NEAR(at(5.8).pos.y, 500.f - 960.f, 1.f);
    EXPECT_NEAR(at(6.3).pos.x, 340.f - 540.f, 1.f);
    EXPECT_NEAR(at(6.3).pos.y, 560.f - 960.f, 1.f);
    EXPECT_FALSE(at(7.0).shown) << "the dot stayed after the finger lifted";
}

// Base1's wall falls: every one of its buildings (turrets, factories, pay areas, pads, desks)
// ends as a heap of rubble with nothing of it left standing, while Base2's stand untouched.
TEST_F(PresentationE2E, ALostBaseLiesInRubble) {
    double fellAt = -1;
    int standingBefore = 0, buildings = 0, stillStanding = -1, base2Standing = -1, base2 = 0;
    float lowestHeap = 1e9f;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        if (GameManager::CurrentState() != GameStates::Gameplay) return true;
        BaseController* b1 = e2e::Base1();
        BaseController* b2 = e2e::BaseOf(e2e::LoadedLevel(), BaseType::Base2);
        if (!b1 || !b2 || !b1->Wall()) return true;
        if (fellAt < 0) {
            for (const auto& b : b1->allBuildings) {
                if (b) standingBefore += StandingMeshes(*b) > 0 ? 1 : 0;
            }
            buildings = static_cast<int>(b1->allBuildings.size());
            b1->Wall()->TakeDamage(1e9f);  // what a horde does, at once
            fellAt = e2e::Now();
            return true;
        }
        if (e2e::Now() < fellAt + 4.5) return true;
        stillStanding = 0;
        for (const auto& b : b1->allBuildings) {
            if (!b) continue;
            stillStanding += StandingMeshes(*b);
            lowestHeap = std::min(lowestHeap, RubbleTop(*b));
        }
        base2Standing = 0;
        base2 = static_cast<int>(b2->allBuildings.size());
        for (const auto& b : b2->allBuildings) {
            if (b) base2Standing += StandingMeshes(*b) > 0 ? 1 : 0;
        }
        return false;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(12.0, e2e::kTapStart), hooks, out, err), 0)
        << err.str();
    ASSERT_GE(fellAt, 0.0);
    ASSERT_GE(buildings, 5);
    EXPECT_EQ(standingBefore, buildings) << "every building stood before the fall";
    EXPECT_EQ(stillStanding, 0) << "parts of lost buildings still stand";
    EXPECT_GT(lowestHeap, 0.3f) << "a lost building is a flat plate, not a heap";
    EXPECT_EQ(base2Standing, base2) << "Base2's buildings fell too";
}
