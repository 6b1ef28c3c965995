// Frame cost of the renderer on a crowd, off-screen (Mesa's software renderer on a machine
// without a GPU). A frame is DrawWorld plus glFinish, so the GPU work is counted too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/GameData.h"
#include "content/GameScenes.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/ProceduralRig.h"
#include "game/session/GameManager.h"
#include "render/DemoScene.h"
#include "render/Renderer.h"
#include "render/UiRenderer.h"
#include "render/Window.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

namespace {

// Builds several worlds (capsules, seven-part zombies, a demo scene, a level in play, a canvas)
// and times how long the renderer takes to draw each. The benchmarks share one window and renderer
// made by Context(), and give up with an error if that could not be set up. Each one fills its own
// World, steps it so there is something to draw, and then times the draw calls plus Finish. Still
// scenes go through Run, animated crowds through RunAnimated, and the level and the canvas have
// loops of their own. Where the world moves between frames, the stepping is kept out of the
// measured time.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The window is declared first, so it is destroyed last: the renderers are torn down while the
// window still exists.
struct Gl {
    render::Window window;
    render::Renderer renderer;
    render::UiRenderer ui;
    std::string error;
    bool ok = false;
    Gl() {
        // Must be set before Open, since SDL picks its video driver from the environment when
        // video starts. The final 1 overrides a value already set by the user.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The && chain stops at the first failure, so a renderer is never initialised without a
        // window, and error belongs to the step that failed.
        ok = window.Open({"bench", 64, 64, true, false, false}, &error) &&
             renderer.Init({kWidth, kHeight}, &error) && ui.Init(&error);
    }
};

Gl& Context() {
    // Built on the first call and kept until the program exits. A failed set-up is kept too, so
    // later benchmarks skip with the same error instead of trying again.
    static Gl gl;
    return gl;
}

// Places capsules in rows of 32, with x from -12 to 12.8 and each further row 0.9 deeper. For
// example, i = 33 is column 1 of row 1: x = -11.2, z = wall + 3.9. The integer division i / 32
// gives the row.
void AddCrowd(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateGameObject("Zombie");
        go->transform()->SetPosition(
            {-12.f + 0.8f * float(i % 32), 1.f, render::kDemoWallZ + 3.f + 0.9f * float(i / 32)});
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        mr->shape = engine::PrimitiveType::Capsule;
        // Red cycles through 0.5, 0.65 and 0.8, so neighbours differ in colour while sharing one
        // shape.
        mr->color = engine::Color(0.5f + 0.3f * float(i % 3) / 2.f, 0.3f, 0.25f);
    }
}

// A zombie of seven primitive parts (body, head, two arms, two legs, a club) on a root with
// an animator running at a speed of its own, rigged or standing still.
void AddZombies(engine::World& world, int count, bool rigged) {
    // One controller is shared by all the zombies; what differs between them is set on each
    // Animator below.
    auto controller = std::make_shared<engine::AnimatorController>("Zombie");
    controller->AddParameter("RunSpeed", engine::AnimatorParameterType::Float, 1.f);
    controller->AddState(
        engine::AnimatorState("Run", engine::AnimationClip("Run", 0.8f, true)).SpeedBy("RunSpeed"));
    struct Piece {
        engine::PrimitiveType shape;
        engine::RigRole role;
        glm::vec3 position, scale;
    };
    // Positions are relative to the zombie's root, which stands at y = 0.
    const Piece pieces[7] = {
        {engine::PrimitiveType::Capsule,
         engine::RigRole::Body,
         {0.f, 1.2f, 0.f},
         {0.5f, 0.4f, 0.35f}},
        {engine::PrimitiveType::Sphere,
         engine::RigRole::Head,
         {0.f, 1.85f, 0.f},
         {0.35f, 0.35f, 0.35f}},
        {engine::PrimitiveType::Capsule,
         engine::RigRole::LeftArm,
         {-0.35f, 1.2f, 0.f},
         {0.14f, 0.33f, 0.14f}},
        {engine::PrimitiveType::Capsule,
         engine::RigRole::RightArm,
         {0.35f, 1.2f, 0.f},
         {0.14f, 0.33f, 0.14f}},
        {engine::PrimitiveType::Capsule,
         engine::RigRole::LeftLeg,
         {-0.14f, 0.42f, 0.f},
         {0.18f, 0.42f, 0.18f}},
        {engine::PrimitiveType::Capsule,
         engine::RigRole::RightLeg,
         {0.14f, 0.42f, 0.f},
         {0.18f, 0.42f, 0.18f}},
        {engine::PrimitiveType::Cube,
         engine::RigRole::Weapon,
         {0.35f, 0.85f, 0.2f},
         {0.08f, 0.08f, 0.6f}},
    };
    for (int i = 0; i < count; ++i) {
        engine::GameObject* root = world.CreateGameObject("Zombie");
        root->transform()->SetPosition(
            {-12.f + 0.8f * float(i % 32), 0.f, render::kDemoWallZ + 3.f + 0.9f * float(i / 32)});
        root->transform()->SetEulerAngles({0.f, 180.f, 0.f});  // towards the wall
        auto* animator = root->AddComponent<engine::Animator>();
        animator->SetController(controller);
        // Speeds run from 0.6 to 1.4 in seven steps and start offsets from 0 to 12/13 in thirteen.
        // As 7 and 13 have no common factor, a pair of the two repeats only after 91 zombies, so
        // the crowd does not move in step.
        animator->SetFloat("RunSpeed", 0.6f + 0.8f * float(i % 7) / 6.f);
        animator->Play("Run", float(i % 13) / 13.f);
        // The rig has to exist before the loop over the pieces, which hands it each part. When
        // rigged is false it stays null, and the parts are still made and drawn.
        engine::ProceduralRig* rig = rigged ? root->AddComponent<engine::ProceduralRig>() : nullptr;
        if (rig) rig->SetAnimator(animator);
        for (const Piece& p : pieces) {
            engine::GameObject* go =
                world.CreateGameObject(engine::RigRoleName(p.role), root->transform());
            go->transform()->SetLocalPosition(p.position);
            go->transform()->SetLocalScale(p.scale);
            auto* mr = go->AddComponent<engine::MeshRenderer>();
            mr->shape = p.shape;
            mr->color = engine::Color(0.5f + 0.3f * float(i % 3) / 2.f, 0.3f, 0.25f);
            if (!rig) continue;
            if (p.role == engine::RigRole::Weapon) {
                // The club passes a point of its own, the other parts do not. It shares the right
                // arm's x of 0.35, and its y of 1.53 is the arm's centre, 1.2, plus the arm's y
                // scale, 0.33. Move the arm and this point has to move with it.
                rig->AddPart(p.role, go->transform(), {0.35f, 1.53f, 0.f});
            } else {
                rig->AddPart(p.role, go->transform());
            }
        }
    }
}

// Draws a world that stands still: it steps one frame before the loop and none inside it, so every
// iteration draws the same state.
void Run(benchmark::State& state, engine::World& world) {
    Gl& gl = Context();
    if (!gl.ok) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        // The return is needed, because SkipWithError only marks the run as failed and does not
        // leave the function.
        return;
    }
    // The cast keeps this a float division, 540 / 960 = 0.5625; with two ints it would be 0.
    const render::DemoCamera cam = render::MakeDemoCamera(float(kWidth) / kHeight);
    world.StepFrames(1);
    for (auto _ : state) {
        gl.renderer.DrawWorld(world, cam.view, cam.projection, {0, 0, kWidth, kHeight});
        gl.renderer.Finish();
    }
    // Read after the loop, so the counters, cpu_ms included, describe the last frame drawn and not
    // an average.
    const render::RenderStats& s = gl.renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["triangles"] = double(s.triangles);
    state.counters["cpu_ms"] = s.cpuMilliseconds;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The animators step between frames (untimed), so every frame draws a new pose.
void RunAnimated(benchmark::State& state, engine::World& world) {
    Gl& gl = Context();
    if (!gl.ok) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    const render::DemoCamera cam = render::MakeDemoCamera(float(kWidth) / kHeight);
    world.StepFrames(1);
    // Summed over the frames because the pose changes each time; cpu_ms here is therefore a mean,
    // unlike the one in Run.
    double rigMs = 0.0, cpuMs = 0.0;
    for (auto _ : state) {
        // Each pause and resume has a small cost of its own, which matters little against frames
        // that take milliseconds.
        state.PauseTiming();
        world.StepFrames(1);
        state.ResumeTiming();
        gl.renderer.DrawWorld(world, cam.view, cam.projection, {0, 0, kWidth, kHeight});
        gl.renderer.Finish();
        rigMs += gl.renderer.stats().rigMilliseconds;
        cpuMs += gl.renderer.stats().cpuMilliseconds;
    }
    const render::RenderStats& s = gl.renderer.stats();
    // At least 1, so the divisions below cannot divide by zero.
    const double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["rigged_parts"] = s.riggedParts;
    state.counters["triangles"] = double(s.triangles);
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["rig_ms"] = rigMs / n;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The real first level in play: the game booted as a player starts it, then a horde of 1,000
// zombies of the game's own template running at Base1's wall; drawn from the game's camera
// with the HUD's 3D part (world-space bars) included. The world steps between frames (untimed).
void BM_Frame_LevelBattle1000Zombies(benchmark::State& state) {
    Gl& gl = Context();
    if (!gl.ok) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    content::GameData data;
    // A value returned here is the error text; an empty result means the data was loaded.
    if (auto e = content::LoadGameData(datafile::DataFolder(), data)) {
        state.SkipWithError(e->c_str());
        return;
    }
    content::SetCurrentGameData(data);
    // Set before the world is booted, so a wait started during boot already finds its driver. The
    // early returns above come before this line and leave nothing to undo.
    KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    {
        // The inner block destroys the world before the wait hook is cleared and the waits are
        // reset below. The game data, declared outside, outlives it.
        engine::World world;
        content::BootGame(world);
        world.StepSeconds(4.5f);
        GameManager::GameStarted();
        world.StepFrames(2);
        EnemyController* tpl = BuildZombieTemplate(world, EnemyType::ZombieA);
        for (int i = 0; i < 1000; ++i) {
            engine::GameObject* z = world.Instantiate(tpl->gameObject());
            // Rows of 32 again: the last zombie, i = 999, is in row 31, column 7, at x = -6.1 and
            // z = 50.8. The position is set before SetActive, so the clone wakes up in its place.
            z->transform()->SetPosition(
                {-11.f + 0.7f * float(i % 32), 0.f, 26.f + 0.8f * float(i / 32)});
            z->SetActive(true);
            if (EnemyManager* m = EnemyManager::Instance())
                m->AddEnemy(z->GetComponent<EnemyController>());
        }
        world.StepFrames(30);
        double cpuMs = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            world.StepFrames(1);
            // Looked up again every frame, because the game may move its camera as it steps.
            // Without a main camera, identity matrices are used instead of a null pointer.
            engine::Camera* cam = engine::Camera::main();
            const glm::mat4 view = cam ? cam->worldToCameraMatrix() : glm::mat4(1.f);
            const glm::mat4 proj = cam ? cam->projectionMatrix() : glm::mat4(1.f);
            state.ResumeTiming();
            gl.renderer.DrawWorld(world, view, proj, {0, 0, kWidth, kHeight});
            gl.renderer.Finish();
            cpuMs += gl.renderer.stats().cpuMilliseconds;
        }
        const render::RenderStats& s = gl.renderer.stats();
        state.counters["draw_calls"] = s.drawCalls;
        state.counters["instances"] = s.meshInstances;
        state.counters["rigged_parts"] = s.riggedParts;
        state.counters["cpu_ms"] = cpuMs / double(std::max<int64_t>(state.iterations(), 1));
    }
    // The hook and the waits are global, so they are cleared to keep this level's waits out of the
    // benchmarks that run after it.
    KorvelWait::onFirstNeed = nullptr;
    KorvelWait::ResetAll();
}
// The battle moves on one frame per iteration, so a fixed count makes every run draw the same 20
// frames' worth of it, however fast the machine. Real time is used because the drawing that Finish
// waits for need not run on this thread.
BENCHMARK(BM_Frame_LevelBattle1000Zombies)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

void BM_Frame_1000RiggedZombiesRunning(benchmark::State& state) {
    engine::World world;
    AddZombies(world, 1000, true);
    RunAnimated(state, world);
}
BENCHMARK(BM_Frame_1000RiggedZombiesRunning)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 7,000 parts without rigs: what posing costs on top.
void BM_Frame_1000UnriggedZombies(benchmark::State& state) {
    engine::World world;
    // The animators are still there and still step, untimed; only the rigs are left out, so the
    // difference from the rigged run is the rigs' share.
    AddZombies(world, 1000, false);
    RunAnimated(state, world);
}
BENCHMARK(BM_Frame_1000UnriggedZombies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame_1000Capsules(benchmark::State& state) {
    engine::World world;
    AddCrowd(world, 1000);
    Run(state, world);
}
BENCHMARK(BM_Frame_1000Capsules)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame_DemoSceneWith1000CapsulesAndParticles(benchmark::State& state) {
    engine::World world;
    render::BuildDemoScene(world);
    AddCrowd(world, 1000);
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* go = world.CreateGameObject("Hit");
        go->transform()->SetPosition({-8.f + 2.f * float(i), 1.f, 24.f});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->rateOverTime = 60.f;
        ps->startLifetime = 1.f;
    }
    // Lets the emitters fill up before timing. At 60 particles a second living one second each, an
    // emitter levels off at about 60, or some 480 for all eight.
    world.StepFrames(60);
    Run(state, world);
}
BENCHMARK(BM_Frame_DemoSceneWith1000CapsulesAndParticles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A busy HUD: 200 images (bars with radial and straight fills, coins, rounded panels) and
// 60 labels with numbers, Turkish words and coin icons, over an empty 3D view.
void BM_Frame_Hud200Images60Labels(benchmark::State& state) {
    Gl& gl = Context();
    if (!gl.ok) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::RectTransform>();
    const char* sprites[] = {"", "Coin", "Circle", "Panel"};
    for (int i = 0; i < 260; ++i) {
        engine::GameObject* go = world.CreateGameObject("Element", root->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        // Eleven columns 90 apart and rows 70 apart; the last element, i = 259, is in column 6 of
        // row 23, at (600, 1690).
        rt->SetAnchoredPosition({60.f + 90.f * float(i % 11), 80.f + 70.f * float(i / 11)});
        if (i < 200) {
            rt->SetSizeDelta({80.f, 60.f});
            auto* image = go->AddComponent<engine::Image>();
            // Sprite, type and fill method cycle with periods 4, 3 and 2, so the mix repeats every
            // 12 images. Of the filled ones, i = 0 is horizontal and i = 3 is radial.
            image->SetSprite(sprites[i % 4]);
            image->SetType(i % 3 == 0 ? engine::Image::Type::Filled : engine::Image::Type::Simple);
            image->SetFillMethod(i % 2 ? engine::Image::FillMethod::Radial360
                                       : engine::Image::FillMethod::Horizontal);
            image->SetFillAmount(0.6f);
        } else {
            rt->SetSizeDelta({300.f, 60.f});
            auto* label = go->AddComponent<engine::Label>();
            // Texts are set once, before the loop, so the timed frames draw labels that do not
            // change.
            label->SetText(i % 2 ? "<sprite=0> 12,450"
                                 : "Dalga " + std::to_string(i) + " başlıyor");
            label->SetFontSize(32.f);
        }
    }
    world.StepFrames(1);
    const render::DemoCamera cam = render::MakeDemoCamera(float(kWidth) / kHeight);
    const render::Viewport vp{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        gl.renderer.DrawWorld(world, cam.view, cam.projection, vp);
        // Drawn after the world so the canvas lands on top, and before Finish so its GPU work is
        // timed as well.
        gl.ui.DrawCanvases(world, cam.projection * cam.view, vp);
        gl.renderer.Finish();
    }
    const render::UiStats& s = gl.ui.stats();
    state.counters["ui_quads"] = s.quads;
    state.counters["ui_draw_calls"] = s.drawCalls;
    state.counters["glyphs"] = s.glyphs;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame_Hud200Images60Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
