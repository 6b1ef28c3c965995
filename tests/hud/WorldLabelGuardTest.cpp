// World labels under the screen's interface: hidden while an element that is seen covers
// them, given back once it has moved off, and never touched when their owner switched them
// off or when nothing seen covers them.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/camera/Camera.h"
#include "engine/math/MathUtil.h"
#include "hud/WorldLabelGuard.h"

namespace {

struct WorldLabelGuardTest : WidgetFixture {
    engine::Camera* camera = nullptr;
    engine::Label* worldLabel = nullptr;
    WorldLabelGuard* guard = nullptr;

    // The camera looks along +z at a price ring standing at the origin, facing it: the ring's
    // label is drawn round the middle of the 1080 x 1920 screen.
    void Build() {
        engine::ActivationBatch batch;
        engine::GameObject* cam = world->CreateGameObject("Main Camera", scene);
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition({0.f, 0.f, -10.f});

        engine::GameObject* ring = world->CreateGameObject("PriceRing", scene);
        ring->transform()->SetLocalScale(glm::vec3(0.01f));
        ring->AddComponent<engine::RectTransform>()->SetSizeDelta({200.f, 100.f});
        ring->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
        engine::GameObject* text = world->CreateGameObject("RemainingCoins", ring->transform());
        text->AddComponent<engine::RectTransform>()->SetSizeDelta({200.f, 100.f});
        worldLabel = text->AddComponent<engine::Label>();
        worldLabel->SetText("150 <sprite=0>");

        guard = canvas->gameObject()->AddComponent<WorldLabelGuard>();
    }
};

}  // namespace

TEST_F(WorldLabelGuardTest, TheRingsLabelIsDrawnWhereTheCameraSeesIt) {
    Build();
    engine::Rect r;
    ASSERT_TRUE(WorldLabelGuard::ScreenRectOf(*worldLabel, *camera, r));
    EXPECT_LT(r.min.x, 540.f);
    EXPECT_GT(r.max.x, 540.f);
    EXPECT_LT(r.min.y, 960.f);
    EXPECT_GT(r.max.y, 960.f);
    EXPECT_GT(r.width(), r.height()) << "twice as wide as high";

    // Turned away, the camera does not draw it: nothing to keep clear.
    camera->transform()->SetRotation(engine::Euler(0.f, 180.f, 0.f));
    EXPECT_FALSE(WorldLabelGuard::ScreenRectOf(*worldLabel, *camera, r));
}

// Which screen elements push a world label away: a text and a small image that are seen;
// not an empty text, an element faded out, or a backdrop over most of the screen.
TEST_F(WorldLabelGuardTest, OnlyAnElementThatIsSeenHidesTheLabelBehindIt) {
    enum class Kind { Text, EmptyText, SmallImage, FadedImage, Backdrop };
    const std::pair<Kind, bool> cases[] = {
        {Kind::Text, true},        {Kind::EmptyText, false}, {Kind::SmallImage, true},
        {Kind::FadedImage, false}, {Kind::Backdrop, false},
    };
    for (const auto& [kind, hides] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        TearDown();
        SetUp();
        Build();
        engine::RectTransform* rt = Rect("Element", nullptr, glm::vec2(0.f), {300.f, 80.f});
        if (kind == Kind::Text || kind == Kind::EmptyText) {
            rt->gameObject()->AddComponent<engine::Label>()->SetText(kind == Kind::Text ? "LVL. 1"
                                                                                        : "");
        } else {
            auto* image = rt->gameObject()->AddComponent<engine::Image>();
            if (kind == Kind::FadedImage) image->SetColor({1.f, 1.f, 1.f, 0.f});
            if (kind == Kind::Backdrop) rt->SetSizeDelta({1080.f, 1920.f});
        }
        Seconds(0.15f);  // the guard walks the canvases every 8 frames
        EXPECT_EQ(!worldLabel->enabled(), hides);
        EXPECT_EQ(guard->IsHiding(worldLabel), hides);
    }
}

TEST_F(WorldLabelGuardTest, TheLabelComesBackWhenTheElementMovesOffAndTheGuardGoes) {
    Build();
    engine::RectTransform* button = Rect("FightButton", nullptr, glm::vec2(0.f), {300.f, 120.f});
    button->gameObject()->AddComponent<engine::Image>();
    Seconds(0.15f);  // the guard walks the canvases every 8 frames
    ASSERT_FALSE(worldLabel->enabled());

    button->SetAnchoredPosition({0.f, -700.f});  // down by the screen's bottom edge
    Seconds(0.15f);                              // the guard walks the canvases every 8 frames
    EXPECT_TRUE(worldLabel->enabled());
    EXPECT_FALSE(guard->IsHiding(worldLabel));

    // Back over it, then the guard switched off: the label is given back.
    button->SetAnchoredPosition(glm::vec2(0.f));
    Seconds(0.15f);  // the guard walks the canvases every 8 frames
    ASSERT_FALSE(worldLabel->enabled());
    guard->SetEnabled(false);
    EXPECT_TRUE(worldLabel->enabled());
}

TEST_F(WorldLabelGuardTest, ALabelItsOwnerSwitchedOffStaysOff) {
    Build();
    worldLabel->SetEnabled(false);
    engine::RectTransform* rt = Rect("Title", nullptr, glm::vec2(0.f), {300.f, 80.f});
    engine::Label* title = rt->gameObject()->AddComponent<engine::Label>();
    title->SetText("LASTWALL");
    Seconds(0.15f);  // the guard walks the canvases every 8 frames
    EXPECT_FALSE(guard->IsHiding(worldLabel));
    title->SetText("");
    Seconds(0.15f);  // the guard walks the canvases every 8 frames
    EXPECT_FALSE(worldLabel->enabled()) << "switched on by the guard";
}

// Between two walks of the canvases the guard keeps each label's answer while nothing it
// depends on has moved: the view, the label, its canvas. Each of them moving must be seen in
// the very next frame, as the label's place was looked at every frame before.
TEST_F(WorldLabelGuardTest, AMoveOfTheViewTheLabelOrItsCanvasIsSeenTheNextFrame) {
    enum class Mover { Camera, Canvas, Label };
    for (const Mover mover : {Mover::Camera, Mover::Canvas, Mover::Label}) {
        SCOPED_TRACE(static_cast<int>(mover));
        TearDown();
        SetUp();
        Build();
        engine::RectTransform* button =
            Rect("FightButton", nullptr, glm::vec2(0.f), {300.f, 120.f});
        button->gameObject()->AddComponent<engine::Image>();
        Seconds(0.15f);  // a walk: the button is among the interface's places
        ASSERT_FALSE(worldLabel->enabled());
        Seconds(1.f / 60.f);  // a frame with the same answer, kept
        ASSERT_FALSE(worldLabel->enabled());

        auto move = [&](bool away) {
            const float d = away ? 5.f : 0.f;
            switch (mover) {
                case Mover::Camera:
                    camera->transform()->SetPosition({d, 0.f, -10.f});
                    break;
                case Mover::Canvas:
                    worldLabel->transform()->parent()->SetPosition({d, 0.f, 0.f});
                    break;
                case Mover::Label:
                    // Its letters' box is taken once a walk, its place every frame: far enough
                    // off the screen, the label needs no room (canvas units: the ring is
                    // scaled by 0.01).
                    worldLabel->transform()->SetLocalPosition({d * 1000.f, 0.f, 0.f});
                    break;
            }
        };
        move(true);
        Seconds(1.f / 60.f);
        EXPECT_TRUE(worldLabel->enabled()) << "moved off, one frame later";
        move(false);
        Seconds(1.f / 60.f);
        EXPECT_FALSE(worldLabel->enabled()) << "back under, one frame later";
    }
}
