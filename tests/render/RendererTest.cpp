// Off-screen rendering on whatever GL the machine has (Mesa's software renderer here),
// checked for what a player would see. A machine with no GL context at all fails these
// tests with the reason; they never pass by drawing nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"
#include "render/DemoScene.h"
#include "render/Renderer.h"
#include "render/Window.h"

using namespace engine;

namespace {

// The renderer's target, the viewport, the aspect ratio and Project all use this size. They have
// to agree, or projected points would miss the pixels they stand for.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Colour without its brightness, so lit and shaded sides of one material match.
glm::vec2 Chroma(float r, float g, float b) {
    // Each channel becomes its share of the sum: (200, 100, 100) and (100, 50, 50) both give (0.5,
    // 0.25). Blue follows from the other two. Near black the division would blow up, so a neutral
    // third is returned.
    const float sum = r + g + b;
    return sum <= 1e-4f ? glm::vec2(1.f / 3.f) : glm::vec2(r / sum, g / sum);
}
// Pixels run from 0 to 255 and Color from 0 to 1, but the scale cancels in the shares. The last
// condition turns down almost black pixels, where rounding to whole bytes would decide the hue.
bool LooksLike(const uint8_t* px, const Color& c, float tolerance = 0.03f) {
    const glm::vec2 a = Chroma(px[0], px[1], px[2]);
    const glm::vec2 b = Chroma(c.r, c.g, c.b);
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
           px[0] + px[1] + px[2] > 30;
}

// Where a world point lands in the image (top-left origin), or false if behind the camera.
bool Project(const glm::mat4& viewProj, const glm::vec3& p, int& x, int& y) {
    const glm::vec4 c = viewProj * glm::vec4(p, 1.f);
    if (c.w <= 0.f) return false;
    // Clip coordinates of -1 to 1 become pixels, with y flipped because row 0 is at the top: the
    // centre of the view lands on (270, 480). A point in front of the camera but outside the
    // picture also gives false, with x and y already set.
    x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kWidth);
    y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kHeight);
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}

// Window, renderer and error text are shared by the whole suite, while each test gets a fresh
// world. A change to the renderer's lighting therefore carries over to later tests unless it is
// put back.
class Render : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to be set before the window opens, since SDL picks its video driver when video
        // starts. The 1 overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = new render::Window();
        renderer_ = new render::Renderer();
        // On failure the renderer stays uninitialised and the reason stays in error_, for SetUp to
        // report in each test. The window's own 64x64 does not limit the picture, which takes its
        // size from Init.
        if (!window_->Open({"Lastwall tests", 64, 64, true, false, false}, &error_)) return;
        renderer_->Init({kWidth, kHeight}, &error_);
    }
    // The window and its context stay open until the process ends: closing them unloads the
    // GL driver, whose few internal allocations the leak checker then reports as ours.

    void SetUp() override {
        ASSERT_TRUE(renderer_->initialised())
            << "no OpenGL 3.3 context for off-screen rendering: " << error_;
    }

    render::Image Draw(const render::DemoCamera& cam) {
        renderer_->DrawWorld(world, cam.view, cam.projection, {0, 0, kWidth, kHeight});
        return renderer_->ReadPixels();
    }
    render::DemoCamera Camera() { return render::MakeDemoCamera(float(kWidth) / kHeight); }
    // A camera 6 m behind the origin looking ahead at it, level.
    static render::DemoCamera FrontCamera(bool leftHanded = true) {
        // The right-handed version looks from the same place but mirrors the picture left to
        // right, which also reverses the winding of the triangles on screen. Both projections use
        // OpenGL's depth range of -1 to 1.
        const glm::vec3 eye(0.f, 1.f, -6.f), at(0.f, 1.f, 0.f), up(0.f, 1.f, 0.f);
        const float fov = glm::radians(50.f), aspect = float(kWidth) / kHeight;
        if (leftHanded) {
            return {glm::lookAtLH(eye, at, up), glm::perspectiveLH_NO(fov, aspect, 0.3f, 100.f)};
        }
        return {glm::lookAtRH(eye, at, up), glm::perspectiveRH_NO(fov, aspect, 0.3f, 100.f)};
    }
    static int CountLike(const render::Image& img, const Color& c) {
        int n = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) n += LooksLike(img.At(x, y), c) ? 1 : 0;
        }
        return n;
    }

    World world;
    static render::Window* window_;
    static render::Renderer* renderer_;
    static std::string error_;
};

render::Window* Render::window_ = nullptr;
render::Renderer* Render::renderer_ = nullptr;
std::string Render::error_;

}  // namespace

TEST_F(Render, DemoSceneShowsTheWallAndTheCrowdAndIsSaved) {
    render::BuildDemoScene(world);
    world.StepFrames(1);
    const render::DemoCamera cam = Camera();
    const render::Image img = Draw(cam);
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    const std::string path = std::string(LASTWALL_TEST_BIN_DIR) + "/screenshots/demo_scene.png";
    std::string error;
    EXPECT_TRUE(renderer_->SaveScreenshot(path, &error)) << error;

    // Not a blank picture: sky, ground, wall and zombies make many distinct colours.
    int differentFromCorner = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        // Compares red only, against the top left pixel. More than a tenth of the picture, 51,840
        // pixels, has to differ by over 8 steps.
        differentFromCorner += std::abs(int(img.rgba[i]) - img.rgba[0]) > 8 ? 1 : 0;
    }
    EXPECT_GT(differentFromCorner, kWidth * kHeight / 10);

    // The wall's front face fills the region around its projected centre.
    const glm::mat4 vp = cam.projection * cam.view;
    int wx = 0, wy = 0;
    // The probe point lies on the near face, half a metre in front of the wall's centre; the
    // centre itself is inside the wall.
    ASSERT_TRUE(Project(vp, {0.f, 1.5f, render::kDemoWallZ - 0.5f}, wx, wy));
    int wallLike = 0, probed = 0;
    // 5 rows of 31 probes make 155, of which more than 139 must match. The slack leaves room for a
    // zombie or an edge in the way.
    for (int dy = -4; dy <= 4; dy += 2) {
        for (int dx = -150; dx <= 150; dx += 10) {
            wallLike += LooksLike(img.At(wx + dx, wy + dy), render::kDemoWallColor) ? 1 : 0;
            ++probed;
        }
    }
    EXPECT_GT(wallLike, probed * 9 / 10) << "wall centre at " << wx << "," << wy;

    // Every zombie shows its colour where it stands.
    int seen = 0;
    for (int i = 0; i < render::kDemoZombieCount; ++i) {
        const int row = i / 10, col = i % 10;
        // Repeats the grid in which the demo scene places its zombies, and must change along with
        // it. Number 13 is row 1, column 3: x = -11 + 7.2 + 1.1 = -2.7, and 7 m beyond the wall.
        const glm::vec3 at(-11.f + 2.4f * col + (row % 2) * 1.1f, 1.5f,
                           render::kDemoWallZ + 4.f + 3.f * row);
        int zx = 0, zy = 0;
        if (Project(vp, at, zx, zy) && LooksLike(img.At(zx, zy), render::kDemoZombieColor)) ++seen;
    }
    // Two may be covered by others or fall outside the picture.
    EXPECT_GE(seen, render::kDemoZombieCount - 2);
    // And nothing else is that colour: the zombies cover a plausible share of the picture.
    const int zombiePixels = CountLike(img, render::kDemoZombieColor);
    EXPECT_GT(zombiePixels, 40 * 30);
    EXPECT_LT(zombiePixels, kWidth * kHeight / 4);
}

TEST_F(Render, ShadowCastersDarkenTheGroundAroundTheirFoot) {
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform()->SetPosition({0.f, 0.5f, 0.f});
    auto* mr = ball->AddComponent<MeshRenderer>();
    mr->shape = PrimitiveType::Sphere;
    renderer_->lighting.groundTileSize = 0.f;  // a plain ground, so only the blob differs
    // Looking straight down: the blob shows as a dark ring around the ball.
    const render::DemoCamera top{
        glm::lookAtLH(glm::vec3(0.f, 10.f, 0.f), glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f)),
        glm::perspectiveLH_NO(glm::radians(40.f), float(kWidth) / kHeight, 0.3f, 100.f)};
    // The view runs straight down the y axis, so the camera takes +z as its up direction; +y would
    // be parallel to the view and leave the matrix undefined.
    const glm::mat4 vp = top.projection * top.view;
    int nx = 0, ny = 0, fx = 0, fy = 0;
    // 0.6 m from the centre is just past the ball's edge but still within the blob; 2.5 m is plain
    // ground for comparison.
    ASSERT_TRUE(Project(vp, {0.f, 0.f, 0.6f}, nx, ny));
    ASSERT_TRUE(Project(vp, {0.f, 0.f, 2.5f}, fx, fy));
    const struct {
        bool cast;
        bool darker;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        mr->castShadows = c.cast;
        const render::Image img = Draw(top);
        // Green stands in for brightness: the blob must take off more than 15 steps, and without a
        // caster the two points may differ by 2 at most.
        const int nearGreen = img.At(nx, ny)[1], farGreen = img.At(fx, fy)[1];
        if (c.darker) {
            EXPECT_LT(nearGreen + 15, farGreen);
        } else {
            EXPECT_NEAR(nearGreen, farGreen, 2);
        }
    }
    // Puts the shared renderer's tiles back for the tests that follow.
    renderer_->lighting.groundTileSize = 2.f;
}

TEST_F(Render, GroundShowsItsTilePatternUnlessTurnedOff) {
    const render::DemoCamera top{
        glm::lookAtLH(glm::vec3(0.f, 10.f, 0.f), glm::vec3(0.f), glm::vec3(0.f, 0.f, 1.f)),
        glm::perspectiveLH_NO(glm::radians(40.f), float(kWidth) / kHeight, 0.3f, 100.f)};
    const glm::mat4 vp = top.projection * top.view;
    int ax = 0, ay = 0, bx = 0, by = 0;
    // Both points are the middle of a 2 m tile, well away from the seams, so a small error in
    // projection cannot pick the wrong tile.
    ASSERT_TRUE(Project(vp, {1.f, 0.f, 1.f}, ax, ay));  // tile (0, 0)
    ASSERT_TRUE(Project(vp, {1.f, 0.f, 3.f}, bx, by));  // tile (0, 1), the other shade
    for (float tiles : {2.f, 0.f}) {
        renderer_->lighting.groundTileSize = tiles;
        const render::Image img = Draw(top);
        const int a = img.At(ax, ay)[1], b = img.At(bx, by)[1];
        // Shades of the pattern differ in brightness only, so the tile still has the hue of the
        // ground colour.
        EXPECT_TRUE(LooksLike(img.At(ax, ay), renderer_->lighting.groundColor)) << tiles;
        if (tiles > 0.f) {
            EXPECT_GE(std::abs(a - b), 4) << "neighbouring tiles alike";
        } else {
            EXPECT_EQ(a, b);
        }
    }
    renderer_->lighting.groundTileSize = 2.f;
}

TEST_F(Render, AThousandCapsulesAreOneInstancedDraw) {
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = world.CreateGameObject("Zombie");
        // 40 columns and 25 rows: the last capsule, 999, stands at x = 19, z = 49.
        go->transform()->SetPosition({float(i % 40) - 20.f, 1.f, 25.f + float(i / 40)});
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->shape = PrimitiveType::Capsule;
        // Differing colours make the test strict: colour has to travel with each instance, because
        // a draw per colour would break the count below.
        mr->color = Color(0.3f + 0.0005f * float(i), 0.6f, 0.2f);  // every one a different colour
    }
    Draw(Camera());
    // The counts belong to the latest DrawWorld, so nothing else may be drawn before they are
    // checked.
    const render::RenderStats& s = renderer_->stats();
    EXPECT_EQ(s.meshInstances, 1001) << "the crowd and the ground";
    EXPECT_EQ(s.shadowBlobs, 1000);
    EXPECT_EQ(s.drawCalls, 3) << "ground, capsules, shadow blobs";
}

TEST_F(Render, HiddenOrDisabledMeshesAreNotDrawn) {
    GameObject* go = world.CreateGameObject("Crate");
    // This is the point the front camera aims at, so the crate covers the middle pixel of the
    // picture.
    go->transform()->SetPosition({0.f, 1.f, 0.f});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->color = Color(0.9f, 0.8f, 0.1f);
    const std::pair<const char*, std::function<void(bool)>> toggles[] = {
        {"visible flag", [&](bool on) { mr->visible = on; }},
        {"component enabled", [&](bool on) { mr->SetEnabled(on); }},
        {"object active", [&](bool on) { go->SetActive(on); }},
    };
    // Each switch is tested alone and turned on again afterwards. The first check of the next
    // round would also show a switch that did not come back on.
    for (const auto& [what, set] : toggles) {
        EXPECT_TRUE(LooksLike(Draw(FrontCamera()).At(kWidth / 2, kHeight / 2), mr->color)) << what;
        set(false);
        EXPECT_FALSE(LooksLike(Draw(FrontCamera()).At(kWidth / 2, kHeight / 2), mr->color)) << what;
        set(true);
    }
}

TEST_F(Render, FrontFacesAreDrawnWithLeftAndRightHandedCameras) {
    GameObject* go = world.CreateGameObject("Crate");
    go->transform()->SetPosition({0.f, 1.f, 0.f});
    go->AddComponent<MeshRenderer>()->color = Color(0.8f, 0.8f, 0.8f);
    // A renderer that culled by one fixed winding would drop the near faces for one of the two
    // cameras.
    const render::Image left = Draw(FrontCamera(true));
    const render::Image right = Draw(FrontCamera(false));
    const uint8_t* lh = left.At(kWidth / 2, kHeight / 2);
    const uint8_t* rh = right.At(kWidth / 2, kHeight / 2);
    // The face towards the camera is lit (the light comes from behind the camera); the far
    // face, seen only if the wrong side were culled, is not.
    EXPECT_GT(lh[0], 110) << "unlit it would be about 85";
    // The middle pixel sees the same flat face from the same place in both pictures, so the values
    // must be equal, not just close.
    EXPECT_EQ(lh[0], rh[0]);
    EXPECT_EQ(lh[1], rh[1]);
}

TEST_F(Render, LinesTrailsAndParticlesShowTheirColours) {
    // The three hues lie far apart, so a pixel of one effect is not counted for another.
    const Color laser(0.1f, 0.9f, 0.95f), trail(0.95f, 0.55f, 0.05f), spark(0.95f, 0.1f, 0.85f);
    GameObject* l = world.CreateGameObject("Laser");
    auto* line = l->AddComponent<LineRenderer>();
    line->positions = {{-3.f, 2.5f, 2.f}, {3.f, 2.5f, 2.f}};
    line->width = 0.3f;
    line->color = laser;

    GameObject* bullet = world.CreateGameObject("Bullet");
    auto* tr = bullet->AddComponent<TrailRenderer>();
    tr->time = 2.f;
    tr->width = 0.4f;
    tr->color = trail;
    // 31 steps of 0.2 m carry the bullet from x = -3 to 3 in about half a second. A frame runs
    // after each move so that the trail can record it, and with a lifetime of 2 s the first points
    // are still there when drawn.
    for (int i = 0; i <= 30; ++i) {
        bullet->transform()->SetPosition({-3.f + 0.2f * float(i), 0.2f, 2.f});
        world.Frame(1.f / 60.f);
    }

    GameObject* hit = world.CreateGameObject("Hit");
    hit->transform()->SetPosition({0.f, 1.2f, 0.f});
    auto* ps = hit->AddComponent<ParticleSystem>();
    // With automatic play off, the three emitted by hand are the only particles. They keep still
    // and do not fade, so place and colour are known at the draw.
    ps->playOnAwake = false;
    ps->startSpeed = 0.f;
    ps->startSize = 0.8f;
    ps->startColor = spark;
    ps->fadeOut = false;
    ps->Emit(3);

    const render::Image img = Draw(FrontCamera());
    const struct {
        const char* what;
        Color color;
        int minPixels;
    } cases[] = {{"line", laser, 500}, {"trail", trail, 300}, {"particles", spark, 2000}};
    // The limits are far below a full count; they show that each effect is plainly visible, not
    // its exact shape.
    for (const auto& c : cases) EXPECT_GT(CountLike(img, c.color), c.minPixels) << c.what;
    EXPECT_EQ(renderer_->stats().particles, 3);
}

TEST_F(Render, DrawingBeforeInitLogsAndScreenshotsOfNothingFail) {
    // A separate renderer that never had Init called, so the shared one keeps its state. Its draw
    // must leave no picture behind, and saving then has to fail with a reason.
    render::Renderer fresh;
    fresh.DrawWorld(world, glm::mat4(1.f), glm::mat4(1.f), {0, 0, 8, 8});  // logs, no crash
    std::string error;
    EXPECT_FALSE(
        fresh.SaveScreenshot(std::string(LASTWALL_TEST_BIN_DIR) + "/screenshots/x.png", &error));
    EXPECT_NE(error.find("nothing has been drawn"), std::string::npos) << error;
}
