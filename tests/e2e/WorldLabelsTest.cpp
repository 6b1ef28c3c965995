// The screen's interface over the world's labels, on a 540 x 960 phone: in the main menu and
// on a walk round Base1's yard past its pay areas, no price or sign label on a world-space
// canvas stays drawn under a text, a button or a small image of the interface (the level
// label under the title, the FIGHT button); the labels that would be are hidden, and come back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "hud/WorldLabelGuard.h"

namespace {

struct WorldLabelsE2E : e2e::Fixture {};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

TEST_F(WorldLabelsE2E, NoWorldLabelIsDrawnUnderTheInterfaceInTheMenuOrTheYard) {
    app::RunOptions o = OptionsPastTutorial(40.0, R"([{"at": 8.0, "tap": "StartButton"}])");
    o.screenWidth = 540;
    o.screenHeight = 960;
    std::vector<std::string> under;
    int checks = 0, checksInPlay = 0, hiddenSeen = 0, shownAgain = 0;
    std::vector<engine::Ref<engine::Label>> everHidden;
    CharacterPilot* pilot = nullptr;
    std::vector<glm::vec3> walk;
    std::size_t leg = 0;
    std::vector<engine::Rect> interface;
    // Under the interface at the last check (10 frames ago): the guard walks the canvases
    // every few frames, so a label that just came up may stand under it for a moment.
    std::vector<engine::Ref<engine::Label>> underBefore, underNow;

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        const GameStates state = GameManager::CurrentState();
        if (state == GameStates::Gameplay && !pilot) {
            BaseController* base = e2e::Base1();
            CharacterHandler* player = e2e::Player();
            if (!base || !player) return true;
            for (engine::Component* spot :
                 {static_cast<engine::Component*>(base->aiCarrierArea.get()),
                  static_cast<engine::Component*>(base->aiTurretArea.get())}) {
                if (spot) walk.push_back(spot->transform()->position() + glm::vec3(0.f, 0.f, -2.f));
            }
            walk.push_back(player->transform()->position());
            pilot = CharacterPilot::Attach(world, player);
            pilot->WalkTo(walk[0]);
        } else if (pilot && pilot->HasArrived() && leg + 1 < walk.size()) {
            pilot->WalkTo(walk[++leg]);
        }
        if (engine::Time::frameCount() % 10 != 0) return true;
        if (state != GameStates::MainMenu && state != GameStates::Gameplay) return true;
        const engine::Camera* camera = engine::Camera::main();
        const auto* guard = world.FindObjectOfType<WorldLabelGuard>();
        if (!camera || !guard) return true;
        ++checks;
        if (state == GameStates::Gameplay) ++checksInPlay;
        WorldLabelGuard::InterfaceRects(world, interface);
        for (engine::Label* label : world.FindObjectsOfType<engine::Label>()) {
            const engine::RectTransform* rt = label->rectTransform();
            const engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
            if (!canvas || canvas->renderMode() != engine::RenderMode::WorldSpace ||
                !canvas->isActiveAndEnabled() || !label->gameObject()->activeInHierarchy()) {
                continue;
            }
            if (guard->IsHiding(label)) {
                ++hiddenSeen;
                everHidden.emplace_back(label);
                continue;
            }
            if (!label->enabled() || label->text().empty()) continue;
            for (const auto& h : everHidden) shownAgain += h.get() == label ? 1 : 0;
            engine::Rect drawn;
            if (!WorldLabelGuard::ScreenRectOf(*label, *camera, drawn)) continue;
            for (const engine::Rect& r : interface) {
                if (!Overlap(r, drawn)) continue;
                underNow.emplace_back(label);
                for (const auto& b : underBefore) {
                    if (b.get() == label) {
                        under.push_back(label->gameObject()->name() + " '" + label->text() +
                                        "' at " + std::to_string(e2e::Now()) + " s");
                    }
                }
                break;
            }
        }
        underBefore.swap(underNow);
        underNow.clear();
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_GT(checks, 100);
    EXPECT_GT(checksInPlay, 50) << "the yard was never checked";
    EXPECT_TRUE(under.empty()) << ::testing::PrintToString(under).substr(0, 2000);
    EXPECT_GT(hiddenSeen, 0) << "no label ever fell under the interface: the walk shows nothing";
    EXPECT_GT(shownAgain, 0) << "a hidden label never came back";
}
