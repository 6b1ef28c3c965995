/*
 * Tests two visual helpers: GradientTexture, which paints a blend of two colours into a texture
 * and hands it to a material, and Billboard, which turns an object to suit the camera. The
 * gradient tests build a component through Make and compare single pixels with colours worked out
 * by hand or by Color::Lerp. The billboard tests place a camera and a bar, step a frame so that
 * the bar turns, and then read its rotation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "toolkit/math/ColorHSV.h"
#include "toolkit/visual/Billboard.h"
#include "toolkit/visual/GradientTexture.h"

using engine::Color;

namespace {

constexpr Color kTop{1.f, 0.f, 0.f, 1.f};
constexpr Color kBottom{0.f, 0.f, 1.f, 1.f};

class Gradient : public ::testing::Test {
protected:
    // The fields are set inside the activation batch so that the component wakes with its settings
    // in place. The tests rely on this: they read generatedTexture right after Make, without
    // calling RegenerateTexture.
    GradientTexture* Make(glm::ivec2 size, GradientTexture::Orientation o, float rate,
                          GradientTexture::ColorLerp lerp = GradientTexture::ColorLerp::RGBLerp) {
        world.BeginActivationBatch();
        auto* g = world.CreateGameObject("Background")->AddComponent<GradientTexture>();
        g->dimensions = size;
        g->material = material;
        g->orientation = o;
        g->gradientWidthRate = rate;
        g->colorLerp = lerp;
        g->Color1 = kTop;
        g->Color2 = kBottom;
        world.EndActivationBatch();
        return g;
    }
    engine::World world;
    // Handed to each gradient that Make builds, so a later gradient in the same test paints onto
    // the same material. Setting it to null before Make gives a gradient without one.
    std::shared_ptr<Material> material = std::make_shared<Material>();
};

}  // namespace

TEST_F(Gradient, HalfRatePortraitKeepsPureQuartersAtTopAndBottom) {
    // 2 x 101: row y has a = 1 - y / 100, so the quarters are exact rows.
    GradientTexture* g = Make({2, 101}, GradientTexture::Orientation::Portrait, 0.5f);
    ASSERT_TRUE(g->generatedTexture);
    EXPECT_EQ(material->mainTexture, g->generatedTexture);
    const Texture2D& tex = *g->generatedTexture;
    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(tex.height(), 101);
    EXPECT_FALSE(tex.mipChain());
    // Rate 0.5 leaves a quarter pure at each end and stretches the blend over the middle half. Row
    // 40 has a = 0.6 and blends by (0.6 - 0.25) / 0.5 = 0.7. Rows 75 and 25 sit on the borders, at
    // a = 0.25 and 0.75, and still count as pure.
    for (int y = 0; y <= 100; ++y) {
        const float a = 1.f - static_cast<float>(y) / 100.f;  // 0 at the top row
        const Color c = tex.GetPixel(1, y);
        if (a <= 0.25f) {
            EXPECT_EQ(c, kTop) << "row " << y;
        } else if (a >= 0.75f) {
            EXPECT_EQ(c, kBottom) << "row " << y;
        } else {
            EXPECT_EQ(c, Color::Lerp(kTop, kBottom, (a - 0.25f) / 0.5f)) << "row " << y;
            EXPECT_NE(c, kTop);
            EXPECT_NE(c, kBottom);
        }
    }
    EXPECT_EQ(tex.GetPixel(0, 50), Color(0.5f, 0.f, 0.5f, 1.f));
    // Rows from the bottom: pixel (x, y) sits at x + y * width.
    EXPECT_EQ(g->textureColors[static_cast<std::size_t>(g->IndexOf(0, 100))], kTop);
    // The second component grows downwards, against the row index: row 0 is the bottom row and
    // gives 1. Column 1 is the last of two, so the first component is 1 as well.
    EXPECT_EQ(g->RateOf(1, 0), glm::vec2(1.f, 1.f));
}

TEST_F(Gradient, LandscapeRunsLeftToRightAndFullRateMakesAHardEdge) {
    GradientTexture* soft = Make({11, 2}, GradientTexture::Orientation::Landscape, 0.f);
    EXPECT_EQ(soft->generatedTexture->GetPixel(0, 0), kTop);
    EXPECT_EQ(soft->generatedTexture->GetPixel(10, 1), kBottom);
    EXPECT_EQ(soft->generatedTexture->GetPixel(3, 0), Color::Lerp(kTop, kBottom, 0.3f));

    GradientTexture* hard = Make({11, 2}, GradientTexture::Orientation::Landscape, 1.f);
    // At rate 1 the pure parts take up everything and no band is left to blend. Column 5 lies
    // exactly at 5 / 10 = 0.5 and goes to the first colour, hence `x <= 5`.
    for (int x = 0; x <= 10; ++x) {
        EXPECT_EQ(hard->generatedTexture->GetPixel(x, 0), x <= 5 ? kTop : kBottom) << x;
    }
}

TEST_F(Gradient, HsvBlendTakesTheShorterWayRoundTheHue) {
    GradientTexture* g = Make({3, 2}, GradientTexture::Orientation::Landscape, 0.f,
                              GradientTexture::ColorLerp::HSVLerp);
    // Make has already painted with kTop and kBottom, so the new colours show only after
    // RegenerateTexture.
    g->Color1 = ColorHSV(0.9f, 1.f, 1.f, 1.f).ToColor();
    g->Color2 = ColorHSV(0.1f, 1.f, 1.f, 1.f).ToColor();
    g->RegenerateTexture();
    // Half-way from 0.9 to 0.1 the short way is hue 0: pure red, not the green of 0.5.
    EXPECT_EQ(g->generatedTexture->GetPixel(1, 0), Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(Gradient, RegenerateFollowsNewSettings) {
    GradientTexture* g = Make({4, 4}, GradientTexture::Orientation::Portrait, 0.f);
    g->dimensions = {8, 3};
    g->Color1 = Color::green();
    g->RegenerateTexture();
    EXPECT_EQ(g->generatedTexture->width(), 8);
    EXPECT_EQ(material->mainTexture, g->generatedTexture);
    // Row 2 is the top row of the new height of 3, where a portrait gradient shows Color1 unmixed.
    EXPECT_EQ(g->generatedTexture->GetPixel(0, 2), Color::green());
}

TEST_F(Gradient, TooSmallOrUnsetIsRefusedWithoutPainting) {
    engine::LogCapture log;
    GradientTexture* thin = Make({1, 64}, GradientTexture::Orientation::Portrait, 0.f);
    EXPECT_FALSE(thin->generatedTexture);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "at least 2"), 1);
    // The next gradient has a valid 4 x 4 size, so only the missing material can be the cause of
    // its refusal.
    material = nullptr;
    GradientTexture* bare = Make({4, 4}, GradientTexture::Orientation::Portrait, 0.f);
    EXPECT_FALSE(bare->generatedTexture);
    // Activation and an explicit call are separate ways into the painting, and both have to
    // refuse.
    bare->RegenerateTexture();
    EXPECT_FALSE(bare->generatedTexture);
}

namespace {

class Billboards : public ::testing::Test {
protected:
    Billboards() {
        engine::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        // Above and behind, looking down at the field and turned 30 degrees.
        cam->transform()->SetPosition({-6.f, 12.f, -10.f});
        cam->transform()->SetEulerAngles({40.f, 30.f, 0.f});
        camera = cam->transform();
        bar = world.CreateGameObject("HealthBar")->AddComponent<Billboard>();
        bar->transform()->SetPosition({2.f, 1.f, 4.f});
    }
    engine::World world;
    engine::Transform* camera;
    Billboard* bar;
};

}  // namespace

TEST_F(Billboards, FacesAwayFromTheCameraAlongTheLineOfSight) {
    bar->noRotateY = false;
    world.StepFrames(1);
    const glm::vec3 toCamera = glm::normalize(camera->position() - bar->transform()->position());
    // From the bar at (2, 1, 4) to the camera at (-6, 12, -10) is (-8, 11, -14) before
    // normalizing. The bar's forward has to point the opposite way, which makes the dot product
    // with -toCamera equal to 1.
    const glm::vec3 forward = bar->transform()->forward();
    EXPECT_NEAR(glm::dot(forward, -toCamera), 1.f, 1e-4f);
    EXPECT_GT(bar->transform()->up().y, 0.f);  // stays upright
}

TEST_F(Billboards, NoRotateYTakesTheCamerasYaw) {
    // noRotateY is not set here, so this test also depends on it being on by default. DeltaAngle
    // compares round the circle, so a yaw read back as 285 still matches -75.
    world.StepFrames(1);
    EXPECT_NEAR(engine::DeltaAngle(bar->transform()->eulerAngles().y, 30.f), 0.f, 1e-3f);
    // Moving the camera turns the bar on the next frame.
    camera->SetEulerAngles({40.f, -75.f, 0.f});
    world.StepFrames(1);
    EXPECT_NEAR(engine::DeltaAngle(bar->transform()->eulerAngles().y, -75.f), 0.f, 1e-3f);
}

TEST_F(Billboards, WithoutACameraNothingMoves) {
    world.Destroy(camera->gameObject());
    world.StepFrames(1);
    // The yaw is set by hand once the camera is gone. If the next frame still turned the bar, it
    // would no longer read 10 degrees.
    bar->transform()->SetEulerAngles({0.f, 10.f, 0.f});
    world.StepFrames(1);
    EXPECT_NEAR(engine::DeltaAngle(bar->transform()->eulerAngles().y, 10.f), 0.f, 1e-3f);
    EXPECT_FALSE(bar->Face());
}
