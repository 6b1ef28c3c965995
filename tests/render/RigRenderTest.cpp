// Rigged figures drawn off-screen (Mesa's software renderer here): the pose shows in the
// picture while the objects' Transforms stay as they are, and posing adds no draw calls.
// A machine with no GL context fails these tests with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "RigFigure.h"
#include "render/DemoScene.h"
#include "render/Renderer.h"
#include "render/Window.h"

using namespace engine;
using rigtest::BuildFigure;
using rigtest::Figure;

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 480;
constexpr float kRigFrame = 1.f / 60.f;

bool LooksLike(const uint8_t* px, const Color& c, float tolerance = 0.04f) {
    const float sum = float(px[0]) + px[1] + px[2];
    const float csum = c.r + c.g + c.b;
    if (sum < 30.f) return false;
    return std::abs(px[0] / sum - c.r / csum) < tolerance &&
           std::abs(px[1] / sum - c.g / csum) < tolerance;
}

// Mean pixel position of a colour, and how many pixels have it.
struct Blob {
    glm::vec2 centre{0.f};
    int pixels = 0;
};
Blob Find(const render::Image& img, const Color& c) {
    Blob b;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (!LooksLike(img.At(x, y), c)) continue;
            b.centre += glm::vec2(float(x), float(y));
            ++b.pixels;
        }
    }
    if (b.pixels) b.centre /= float(b.pixels);
    return b;
}

class RigRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = new render::Window();
        renderer_ = new render::Renderer();
        if (!window_->Open({"Lastwall rig tests", 64, 64, true, false, false}, &error_)) return;
        renderer_->Init({kWidth, kHeight}, &error_);
    }
    // The window and its context stay open until the process ends (see tests/render).

    void SetUp() override {
        ASSERT_TRUE(renderer_->initialised())
            << "no OpenGL 3.3 context for off-screen rendering: " << error_;
    }

    // To the figure's right at hip height, looking across it: forward is sideways on screen.
    static render::DemoCamera SideCamera(float distance = 6.f, float z = 0.f) {
        const glm::vec3 at(0.f, 1.f, z);
        return {glm::lookAtLH(at + glm::vec3(distance, 0.f, 0.f), at, glm::vec3(0.f, 1.f, 0.f)),
                glm::perspectiveLH_NO(glm::radians(40.f), float(kWidth) / kHeight, 0.3f, 100.f)};
    }
    render::Image Draw(const render::DemoCamera& cam) {
        renderer_->DrawWorld(world, cam.view, cam.projection, {0, 0, kWidth, kHeight});
        return renderer_->ReadPixels();
    }

    World world;
    static render::Window* window_;
    static render::Renderer* renderer_;
    static std::string error_;
};

render::Window* RigRender::window_ = nullptr;
render::Renderer* RigRender::renderer_ = nullptr;
std::string RigRender::error_;

}  // namespace

TEST_F(RigRender, RunningLegsAreDrawnAtDifferentPlacesWhileTheTransformsStayPut) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.animator->Play("Run", 0.25f);  // left leg forward
    world.StepFrames(1, kRigFrame);
    std::array<glm::mat4, 7> matrices;
    std::array<uint32_t, 7> versions;
    for (std::size_t i = 0; i < 7; ++i) {
        matrices[i] = f.parts[i]->localToWorldMatrix();
        versions[i] = f.parts[i]->version();
    }
    const render::Image first = Draw(SideCamera());
    world.StepFrames(30, kRigFrame);  // half a stride on: right leg forward
    const render::Image second = Draw(SideCamera());

    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(f.parts[i]->version(), versions[i]) << "part " << i << " was moved";
        EXPECT_EQ(f.parts[i]->localToWorldMatrix(), matrices[i]) << "part " << i;
    }
    const Blob left1 = Find(first, rigtest::kLeftLegColor),
               left2 = Find(second, rigtest::kLeftLegColor);
    const Blob right1 = Find(first, rigtest::kRightLegColor),
               right2 = Find(second, rigtest::kRightLegColor);
    ASSERT_GT(left1.pixels, 100);
    ASSERT_GT(left2.pixels, 100);
    ASSERT_GT(right1.pixels, 100);
    ASSERT_GT(right2.pixels, 100);
    // Forward is horizontal on screen: each leg crosses over, the two going opposite ways.
    const float leftShift = left2.centre.x - left1.centre.x;
    const float rightShift = right2.centre.x - right1.centre.x;
    EXPECT_GT(std::abs(leftShift), 15.f);
    EXPECT_GT(std::abs(rightShift), 15.f);
    EXPECT_LT(leftShift * rightShift, 0.f);
    // On one frame the legs are apart, the left one ahead.
    EXPECT_GT(std::abs(left1.centre.x - right1.centre.x), 15.f);
    EXPECT_EQ(renderer_->stats().riggedParts, 7);
}

TEST_F(RigRender, AFallenFigureIsDrawnLyingOnItsBack) {
    Figure f = BuildFigure(world, {0.f, 0.f, 0.f});
    f.animator->Play("Idle");
    world.StepFrames(1, kRigFrame);
    const render::DemoCamera cam = SideCamera(8.f, -1.f);  // room behind for the fall
    const Blob standing = Find(Draw(cam), rigtest::kHeadColor);
    f.animator->SetTrigger("Death");
    world.StepFrames(150, kRigFrame);  // past the 1.5 s clip
    const glm::vec3 headAt = f.part(RigRole::Head)->position();
    const Blob fallen = Find(Draw(cam), rigtest::kHeadColor);
    ASSERT_GT(standing.pixels, 100);
    ASSERT_GT(fallen.pixels, 100);
    // The head went down to the ground (lower on screen) and back, to one side of the feet.
    EXPECT_GT(fallen.centre.y, standing.centre.y + 60.f);
    EXPECT_GT(std::abs(fallen.centre.x - standing.centre.x), 60.f);
    EXPECT_EQ(f.part(RigRole::Head)->position(), headAt) << "the head's Transform did not fall";
}

TEST_F(RigRender, ARiggedCrowdCostsNoMoreDrawCallsThanAStillOne) {
    const render::DemoCamera cam = render::MakeDemoCamera(float(kWidth) / kHeight);
    struct Row {
        bool rigged;
        int drawCalls = 0, instances = 0, riggedParts = 0;
    } rows[] = {{false}, {true}};
    for (Row& row : rows) {
        World crowd;
        for (int i = 0; i < 60; ++i) {
            Figure f = BuildFigure(
                crowd, {-6.f + 1.2f * float(i % 10), 0.f, 22.f + 1.5f * float(i / 10)}, row.rigged);
            f.animator->Play("Run", float(i) / 60.f);
        }
        crowd.StepFrames(2, kRigFrame);
        renderer_->DrawWorld(crowd, cam.view, cam.projection, {0, 0, kWidth, kHeight});
        row.drawCalls = renderer_->stats().drawCalls;
        row.instances = renderer_->stats().meshInstances;
        row.riggedParts = renderer_->stats().riggedParts;
    }
    EXPECT_EQ(rows[1].drawCalls, rows[0].drawCalls);
    EXPECT_LE(rows[1].drawCalls, 5);  // ground, capsules, spheres, boxes, shadow blobs
    EXPECT_EQ(rows[1].instances, rows[0].instances);
    EXPECT_EQ(rows[0].riggedParts, 0);
    EXPECT_EQ(rows[1].riggedParts, 60 * 7);
}
