/*
 * Checks how anchors, pivot, position, size and scale become a rectangle on the screen, and how a
 * canvas converts between screen pixels and its own units. The fixture builds one canvas in a
 * world, Child hangs a configured rect below a given transform, and ExpectRectNear compares the
 * result with numbers worked out by hand. Screen is global state shared between tests, so it is
 * reset after each one. The nested and offset tests set no resolution and count on a screen of
 * 1080 by 1920.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Position and size are in canvas units, anchors and pivot are fractions of a rect, and the
// expected rect is in screen pixels. Child reads neither screen nor expectedScreen, so tests that
// compare by hand leave both empty.
struct RectCase {
    const char* what;
    glm::ivec2 screen;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    float scale;
    Rect expectedScreen;
};

// Uses EXPECT rather than ASSERT, so a bad rect reports each side that is off. The tolerance
// absorbs float rounding.
void ExpectRectNear(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 1e-3) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 1e-3) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::Reset(); }
    World world;
    // Member initialisers run in declaration order: world must stay above the canvas object, and
    // the object above its two components.
    GameObject* canvasObject = world.CreateGameObject("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* canvasRect = canvasObject->AddComponent<RectTransform>();

    RectTransform* Child(Transform* parent, const RectCase& c) {
        GameObject* go = world.CreateGameObject(c.what, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        // The size is added to the span between the anchors. With equal anchors it is the whole
        // size; with anchors 0 and 1, a size of -40 about a centred pivot leaves a margin of 20 on
        // either side.
        rt->SetSizeDelta(c.size);
        go->transform()->SetLocalScale(glm::vec3(c.scale, c.scale, 1.f));
        return rt;
    }
};

}  // namespace

TEST_F(RectTransformTest, PlacesChildrenOfTheCanvasByAnchorsPivotAndScale) {
    const glm::vec2 c{0.5f}, lo{0.f}, hi{1.f};
    // The scale works about the pivot, not the centre. In the off-centre case the pivot is the
    // top-left corner at (0, 500), so the 100 unit square doubles to the right and downwards: x 0
    // to 200, y 300 to 500.
    const RectCase cases[] = {
        {"centred", {1080, 1920}, c, c, c, {0, 0}, {100, 50}, 1, {{490, 935}, {590, 985}}},
        {"lower-left corner",
         {1080, 1920},
         lo,
         lo,
         lo,
         {10, 20},
         {100, 100},
         1,
         {{10, 20}, {110, 120}}},
        {"stretched with a margin",
         {1080, 1920},
         lo,
         hi,
         c,
         {0, 0},
         {-40, -40},
         1,
         {{20, 20}, {1060, 1900}}},
        {"top-right corner",
         {1080, 1920},
         hi,
         hi,
         hi,
         {-10, -10},
         {200, 100},
         1,
         {{870, 1810}, {1070, 1910}}},
        {"scaled about its pivot",
         {1080, 1920},
         c,
         c,
         c,
         {0, 0},
         {100, 100},
         2,
         {{440, 860}, {640, 1060}}},
        {"pivot off-centre, scaled",
         {1080, 1920},
         lo,
         lo,
         {0.f, 1.f},
         {0, 500},
         {100, 100},
         2,
         {{0, 300}, {200, 500}}},
        // Half the reference resolution: canvas units are half a pixel.
        {"half-size screen", {540, 960}, lo, lo, lo, {10, 20}, {100, 100}, 1, {{5, 10}, {55, 60}}},
        {"half-size screen, stretched",
         {540, 960},
         lo,
         hi,
         c,
         {0, 0},
         {-40, -40},
         1,
         {{10, 10}, {530, 950}}},
    };
    for (const RectCase& rc : cases) {
        // Set before the rect is read, since the canvas scale follows the screen. Children of
        // earlier cases stay on the canvas, but each rect is measured from the canvas and not from
        // its siblings.
        Screen::SetResolution(rc.screen.x, rc.screen.y);
        RectTransform* rt = Child(canvasObject->transform(), rc);
        ExpectRectNear(rt->ScreenRect(), rc.expectedScreen, rc.what);
    }
}

// The factor is the width ratio and the height ratio blended by match. For 1080x2340 these are 1
// and 1.21875, and halfway in log space is their geometric mean, about 1.104, where a plain
// average would give 1.109.
TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct {
        glm::ivec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1.f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2340}, 0.f, 1.f},                          // fits the width
        {{1080, 2340}, 1.f, 2340.f / 1920.f},              // fits the height
        {{1080, 2340}, 0.5f, std::sqrt(2340.f / 1920.f)},  // halfway in log space
        {{2160, 1920}, 0.5f, std::sqrt(2.f)},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.screen.x, c.screen.y);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5) << c.screen.x << "x" << c.screen.y;
        // Whatever the match, the canvas size times the factor must give back the screen, or
        // stretched rects would miss its edges.
        const glm::vec2 size = canvas->canvasSize();
        EXPECT_NEAR(size.x * canvas->scaleFactor(), float(c.screen.x), 1e-2);
        EXPECT_NEAR(size.y * canvas->scaleFactor(), float(c.screen.y), 1e-2);
    }
    // In this mode the factor is the one set, though the screen is still 2160x1920 from the last
    // case.
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas->SetConstantScaleFactor(2.f);
    EXPECT_EQ(canvas->scaleFactor(), 2.f);
}

TEST_F(RectTransformTest, ScreenAndCanvasPointsMapBothWays) {
    // Both sides are half the reference, so the factor is 0.5 for any match and a pixel covers two
    // canvas units.
    Screen::SetResolution(540, 960);
    EXPECT_EQ(canvas->ScreenToCanvas({270.f, 480.f}), glm::vec2(540.f, 960.f));
    EXPECT_EQ(canvas->CanvasToScreen({540.f, 960.f}), glm::vec2(270.f, 480.f));
    EXPECT_EQ(canvasRect->CanvasRect(), (Rect{{0.f, 0.f}, {1080.f, 1920.f}}));
}

TEST_F(RectTransformTest, NestedRectsMeasureFromTheirParent) {
    RectTransform* panel = Child(canvasObject->transform(), {"panel",
                                                             {},
                                                             {0.5f, 0.5f},
                                                             {0.5f, 0.5f},
                                                             {0.5f, 0.5f},
                                                             {0.f, 0.f},
                                                             {400.f, 400.f},
                                                             1.f,
                                                             {}});
    // An object without a RectTransform in between is passed through.
    GameObject* plain = world.CreateGameObject("plain", panel->transform());
    RectTransform* dot =
        Child(plain->transform(),
              {"dot", {}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {10.f, 10.f}, 1.f, {}});
    // The panel spans (340, 760) to (740, 1160), so its lower-left corner is where the dot starts.
    ExpectRectNear(dot->ScreenRect(), {{340, 760}, {350, 770}}, "lower-left of the panel");
    // Halving the panel moves its corner to (440, 860) and also halves the dot, from 10 to 5
    // pixels.
    panel->transform()->SetLocalScale(glm::vec3(0.5f, 0.5f, 1.f));
    ExpectRectNear(dot->ScreenRect(), {{440, 860}, {445, 865}}, "panel shrunk about its centre");
    EXPECT_EQ(dot->rootCanvas(), canvas);
}

TEST_F(RectTransformTest, OffsetsInsetAStretchedRect) {
    RectTransform* area = Child(
        canvasObject->transform(),
        {"safe area", {}, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, 1.f, {}});
    // Each offset moves one corner from its anchor: the lower edge goes up to 80 and the upper one
    // down to 1920 - 100 = 1820. Setting the second must leave the first as it was.
    area->SetOffsetMin({0.f, 80.f});
    area->SetOffsetMax({0.f, -100.f});
    EXPECT_EQ(area->offsetMin(), glm::vec2(0.f, 80.f));
    EXPECT_EQ(area->offsetMax(), glm::vec2(0.f, -100.f));
    ExpectRectNear(area->ScreenRect(), {{0, 80}, {1080, 1820}}, "insets");
}

TEST_F(RectTransformTest, WorldSpaceCanvasUsesItsOwnSize) {
    canvas->SetRenderMode(RenderMode::WorldSpace);
    // In world space the canvas takes its size from its own rect instead of from the screen, and
    // one unit counts as one.
    canvasRect->SetSizeDelta({200.f, 40.f});
    EXPECT_EQ(canvas->scaleFactor(), 1.f);
    EXPECT_EQ(canvas->canvasSize(), glm::vec2(200.f, 40.f));
    RectTransform* fill =
        Child(canvasObject->transform(),
              {"fill", {}, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, 1.f, {}});
    ExpectRectNear(fill->ScreenRect(), {{0, 0}, {200, 40}}, "fills the world canvas");
}

TEST_F(RectTransformTest, BadCanvasSettingsAreRefused) {
    // One bad side refuses the whole pair, so the valid height is not taken on its own either.
    canvas->SetReferenceResolution({0.f, 1920.f});
    EXPECT_EQ(canvas->referenceResolution(), glm::vec2(1080.f, 1920.f));
    canvas->SetConstantScaleFactor(-1.f);
    EXPECT_EQ(canvas->constantScaleFactor(), 1.f);
    // Unlike the two settings above, a match out of range is expected to end at the limit, 1.
    canvas->SetMatchWidthOrHeight(7.f);
    EXPECT_EQ(canvas->matchWidthOrHeight(), 1.f);
}
