// The cost of one fixed physics step in a battle: a thousand zombie capsules pressing against
// a wall and each other, each with a trigger sensor, and a hundred ray casts per step.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

// Counts the trigger messages so the work cannot be skipped.
class Sensor : public Component {
    LW_COMPONENT(Sensor)
public:
    static inline long messages = 0;
    void OnTriggerEnter(Collider&) override { ++messages; }
    void OnTriggerStay(Collider&) override { ++messages; }
    void OnTriggerExit(Collider&) override { ++messages; }
};

void BM_PhysicsStepCrowdAtWall(benchmark::State& state) {
    SetLogToStderr(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    physics.SetCellSize(static_cast<float>(state.range(1)) / 100.f);
    // The wall: 60 m long, 1 m thick, its face at z = 0.
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform()->SetPosition({0, 1, 0.5f});
    wall->AddComponent<BoxCollider>()->SetSize({60, 2, 1});
    wall->AddComponent<SphereCollider>()->SetIsTrigger(true);  // the wall's attack sensor
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        GameObject* z = world.CreateGameObject("Zombie");
        z->transform()->SetPosition(
            {static_cast<float>(i % 40) * 0.9f - 18.f, 0, -1.f - static_cast<float>(i / 40) * 0.9f});
        auto* cap = z->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.4f);
        cap->SetHeight(1.8f);
        cap->SetCenter({0, 0.9f, 0});
        auto* sensor = z->AddComponent<SphereCollider>();
        sensor->SetIsTrigger(true);
        sensor->SetRadius(0.5f);
        sensor->SetCenter({0, 0.9f, 0});
        z->AddComponent<Sensor>();
        auto* rb = z->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                           RigidbodyConstraints::FreezeRotation);
        bodies.push_back(rb);
    }
    std::array<RaycastHit, 100> hits;
    auto step = [&](int frame) {
        for (Rigidbody* rb : bodies) rb->SetVelocity({0, 0, 4});  // run at the wall
        physics.Step(0.02f);
        // Turret bullets: short rays across the crowd.
        for (int r = 0; r < 100; ++r) {
            float x = static_cast<float>((r * 7 + frame) % 60) - 30.f;
            Ray ray({x, 1.f, -30.f}, {0.02f * static_cast<float>(r % 5), 0, 1});
            benchmark::DoNotOptimize(physics.RaycastNonAlloc(ray, hits, 40.f, Physics::AllLayers,
                                                             QueryTriggerInteraction::UseGlobal));
        }
    };
    for (int i = 0; i < 100; ++i) step(i);  // the crowd settles against the wall; buffers grow
    int frame = 0;
    uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) step(frame++);
    uint64_t allocs = bench::AllocationCount() - allocsBefore;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["triggerContacts"] = static_cast<double>(physics.triggerContactCount());
    state.counters["messages"] = static_cast<double>(Sensor::messages);
    benchmark::DoNotOptimize(wall);
}
// Arguments: bodies, cell size in centimetres.
BENCHMARK(BM_PhysicsStepCrowdAtWall)
    ->ArgNames({"bodies", "cell_cm"})
    ->Args({1000, 100})
    ->Args({1000, 150})
    ->Args({1000, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
