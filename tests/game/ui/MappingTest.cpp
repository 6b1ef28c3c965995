/*
 * Checks how UIManager converts between world points, canvas points and screen pixels on a 1080 by
 * 1920 screen. Points are sent through one conversion and back through another, and points out of
 * view must be held at the edge. Two further tests cover the static calls when no UIManager exists
 * and the insets that tall screens give a safe area.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/IPhoneXUIHandler.h"
#include "game/ui/UIManager.h"

namespace {

class Mapping : public ScreensTest {
protected:
    Mapping() {
        engine::GameObject* cam = world.CreateGameObject("Main Camera", scene);
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition({0.f, 0.f, -10.f});  // looking along +z at the origin
        world.StepFrames(1);
    }
    engine::Camera* camera = nullptr;
};

}  // namespace

TEST_F(Mapping, CornersAreTheCanvasCorners) {
    EXPECT_EQ(screens.uiManager->botLeftPos, glm::vec2(0.f, 0.f));
    EXPECT_EQ(screens.uiManager->topRightPos, glm::vec2(1080.f, 1920.f));
}

TEST_F(Mapping, WorldPointsLandWhereTheCameraSeesThem) {
    // The origin lies on the camera's axis, so it lands in the middle: 1080/2 = 540 and 1920/2 =
    // 960.
    const glm::vec2 centre = UIManager::WorldToCanvas({0.f, 0.f, 0.f});
    EXPECT_NEAR(centre.x, 540.f, 1e-2f);
    EXPECT_NEAR(centre.y, 960.f, 1e-2f);

    // Off centre on both axes and away from z = 0, so a swapped or mirrored axis would show up.
    const glm::vec3 world{1.5f, -2.f, 3.f};
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const glm::vec2 canvas = UIManager::WorldToCanvas(world);
    const glm::vec2 back = UIManager::CanvasToScreen(canvas);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    // A canvas point has no depth, so the depth from the first projection is handed back in to
    // find the same world point.
    const glm::vec3 again = UIManager::CanvasToWorldPos(canvas, screen.z);
    EXPECT_NEAR(glm::distance(again, world), 0.f, 1e-3f);
}

TEST_F(Mapping, PointsOffTheScreenMapToTheNearestEdge) {
    struct Case {
        glm::vec3 world;
        glm::vec2 canvas;
    };
    // Each axis is clamped by itself: a point far to the left gets x = 0 but keeps y = 960.
    const Case cases[] = {
        {{-500.f, 0.f, 0.f}, {0.f, 960.f}},
        {{500.f, 0.f, 0.f}, {1080.f, 960.f}},
        {{0.f, 900.f, 0.f}, {540.f, 1920.f}},
        {{-500.f, -900.f, 0.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = UIManager::WorldToCanvas(c.world);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-2f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(got.y, c.canvas.y, 1e-2f) << c.world.x << "," << c.world.y;
    }
    const glm::vec2 beyond = UIManager::CanvasToScreen({-100.f, 5000.f});
    EXPECT_EQ(beyond, glm::vec2(0.f, 1920.f));
}

TEST(MappingWithoutScreens, CoverCallbacksStillRunAndMappingsLogInsteadOfCrashing) {
    // A bare world without BuildScreens, so the static calls below find no UIManager.
    engine::World world;
    engine::LogCapture log;
    bool shown = false, hidden = false;
    UIManager::ShowLoading([&] { shown = true; });
    UIManager::HideLoading([&] { hidden = true; });
    EXPECT_TRUE(shown);  // a reload never waits for a cover that is not there
    EXPECT_TRUE(hidden);
    EXPECT_EQ(UIManager::WorldToCanvas({1.f, 2.f, 3.f}), glm::vec2(0.f));
    EXPECT_GE(log.Count(engine::LogLevel::Error, "Cannot find the instance of UIManager"), 1);
}

TEST_F(ScreensTest, TallScreensInsetTheSafeAreas) {
    struct Case {
        int width, height;
        bool inset;
    };
    // 2340/1080 is about 2.17 and is inset, while 2160/1080 is exactly 2.0 and is not, so the
    // limit lies at or above 2.0.
    const Case cases[] = {{1080, 2340, true}, {1080, 1920, false}, {1080, 2160, false}};
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        EXPECT_EQ(IPhoneXUIHandler::IsIPhoneX(), c.inset) << c.height;
        engine::GameObject* area = world.CreateGameObject("SafeArea", screens.canvas->transform());
        auto* rt = area->AddComponent<engine::RectTransform>();
        // Stretched anchors and a zero size delta start both offsets at 0, so the 80 at the bottom
        // and the 100 at the top come from the handler. The top one is negative because it pulls
        // the edge inward.
        rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rt->SetSizeDelta({0.f, 0.f});
        area->AddComponent<IPhoneXUIHandler>();
        world.StepFrames(1);
        EXPECT_EQ(rt->offsetMin(), c.inset ? glm::vec2(0.f, 80.f) : glm::vec2(0.f)) << c.height;
        EXPECT_EQ(rt->offsetMax(), c.inset ? glm::vec2(0.f, -100.f) : glm::vec2(0.f)) << c.height;
    }
}
