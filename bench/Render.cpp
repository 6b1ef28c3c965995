// Frame cost of the renderer on a crowd, off-screen (Mesa's software renderer on a machine
// without a GPU). A frame is DrawWorld plus glFinish, so the GPU work is counted too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "render/DemoScene.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Gl {
    render::Window window;
    render::Renderer renderer;
    std::string error;
    bool ok = false;
    Gl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = window.Open({"bench", 64, 64, true, false, false}, &error) &&
             renderer.Init({kWidth, kHeight}, &error);
    }
};

Gl& Context() {
    static Gl gl;
    return gl;
}

void AddCrowd(engine::World& world, int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateGameObject("Zombie");
        go->transform()->SetPosition(
            {-12.f + 0.8f * float(i % 32), 1.f, render::kDemoWallZ + 3.f + 0.9f * float(i / 32)});
        auto* mr = go->AddComponent<engine::MeshRenderer>();
        mr->shape = engine::PrimitiveType::Capsule;
        mr->color = engine::Color(0.5f + 0.3f * float(i % 3) / 2.f, 0.3f, 0.25f);
    }
}

void Run(benchmark::State& state, engine::World& world) {
    Gl& gl = Context();
    if (!gl.ok) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    const render::DemoCamera cam = render::MakeDemoCamera(float(kWidth) / kHeight);
    world.StepFrames(1);
    for (auto _ : state) {
        gl.renderer.DrawWorld(world, cam.view, cam.projection, {0, 0, kWidth, kHeight});
        gl.renderer.Finish();
    }
    const render::RenderStats& s = gl.renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.meshInstances;
    state.counters["triangles"] = double(s.triangles);
    state.counters["cpu_ms"] = s.cpuMilliseconds;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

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
    world.StepFrames(60);
    Run(state, world);
}
BENCHMARK(BM_Frame_DemoSceneWith1000CapsulesAndParticles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
