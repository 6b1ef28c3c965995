// What a war drone's look for zombies costs: one overlap of its reach on the zombies' layer
// into the shared buffer of 100 colliders and the pick of the nearest aim point, in a crowd
// of zombies packed round the drone (the worst case: more colliders in reach than the buffer
// holds). Each drone does this twice a second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/Layers.h"
#include "drones/WarDrone.h"
#include "drones/WarDroneBuilder.h"
#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "support/AllocCounter.h"

namespace {

void BM_WarDroneSenseInACrowd(benchmark::State& state) {
    engine::SetLogToStderr(false);
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::LayerMask::ResetLayerNames();
    content::RegisterLayers();
    EnemyController* tpl = BuildZombieTemplate(world, EnemyType::ZombieA);
    // A square crowd, a zombie every 1.2 m, centred on the drone's ground point.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) - side * 0.5f) * 1.2f;
        const float z = (static_cast<float>(i / side) - side * 0.5f) * 1.2f;
        engine::GameObject* go = world.Instantiate(tpl->gameObject(), glm::vec3(x, 0.f, z),
                                                   glm::quat(1.f, 0.f, 0.f, 0.f));
        go->SetActive(true);
    }
    WarDrone* droneTpl = BuildWarDroneTemplate(world, nullptr);
    engine::GameObject* droneGo = world.Instantiate(
        droneTpl->gameObject(), glm::vec3(0.f, 2.6f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    droneGo->SetActive(true);
    WarDrone* drone = droneGo->GetComponent<WarDrone>();
    world.StepFrames(2);
    engine::Physics::SyncTransforms();
    drone->Sense();  // warm up the queries' buffers
    int found = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        drone->Sense();
        found += drone->AttackTarget() ? 1 : 0;
    }
    const uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs/sense"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
    engine::LayerMask::ResetLayerNames();
}
BENCHMARK(BM_WarDroneSenseInACrowd)
    ->ArgNames({"zombies"})
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
