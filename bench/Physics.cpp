// The cost of one fixed physics step in a battle: a thousand zombie capsules pressing against
// a wall and each other, each with a trigger sensor, and a hundred ray casts per step.
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "support/AllocCounter.h"
#include "support/CrowdAtWall.h"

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
    bench::EngineCrowd<Sensor> crowd(static_cast<int>(state.range(0)),
                                     static_cast<float>(state.range(1)) / 100.f);
    for (int i = 0; i < 100; ++i) crowd.Step(i);  // the crowd settles against the wall
    int frame = 0;
    uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(crowd.Step(frame++));
    uint64_t allocs = bench::AllocationCount() - allocsBefore;
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["triggerContacts"] = static_cast<double>(crowd.physics.triggerContactCount());
    state.counters["messages"] = static_cast<double>(Sensor::messages);
}
// The aim of a turret's shot: the nearest hit of one ray into the crowd of the step above,
// settled against the wall. The rays start 30 m out and cross the crowd at a spread of points
// and angles; every one hits the first zombie in its way. Triggers are left out, as a shot's
// cast does. The variants: a drone's bullet, whose cast sees triggers (the zombies' sensors,
// half the colliders, are then in the way too), and a thin sphere swept the same way.
enum class CrowdCast { RayIgnoringTriggers, RaySeeingTriggers, SphereIgnoringTriggers };

void CastsIntoCrowd(benchmark::State& state, CrowdCast kind) {
    SetLogToStderr(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform()->SetPosition({0, 1, 0.5f});
    wall->AddComponent<BoxCollider>()->SetSize({60, 2, 1});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        GameObject* z = world.CreateGameObject("Zombie");
        z->transform()->SetPosition({static_cast<float>(i % 40) * 0.9f - 18.f, 0,
                                     -1.f - static_cast<float>(i / 40) * 0.9f});
        auto* cap = z->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.4f);
        cap->SetHeight(1.8f);
        cap->SetCenter({0, 0.9f, 0});
        auto* sensor = z->AddComponent<SphereCollider>();
        sensor->SetIsTrigger(true);
        sensor->SetRadius(0.5f);
        sensor->SetCenter({0, 0.9f, 0});
        auto* rb = z->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                           RigidbodyConstraints::FreezeRotation);
        bodies.push_back(rb);
    }
    for (int i = 0; i < 100; ++i) {
        for (Rigidbody* rb : bodies) rb->SetVelocity({0, 0, 4});
        physics.Step(0.02f);
    }
    std::array<Ray, 64> rays;
    for (std::size_t r = 0; r < rays.size(); ++r) {
        const float x = static_cast<float>(r % 16) * 2.3f - 18.f;
        const float dx = 0.05f * static_cast<float>(static_cast<int>(r % 5) - 2);
        rays[r] = Ray({x, 1.f, -60.f}, glm::normalize(glm::vec3(dx, 0.f, 1.f)));
    }
    const QueryTriggerInteraction triggers = kind == CrowdCast::RaySeeingTriggers
                                                 ? QueryTriggerInteraction::Collide
                                                 : QueryTriggerInteraction::Ignore;
    std::size_t next = 0;
    int hits = 0;
    const uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) {
        RaycastHit hit;
        const Ray& ray = rays[next++ % rays.size()];
        hits += kind == CrowdCast::SphereIgnoringTriggers
                    ? physics.SphereCast(ray, 0.15f, hit, 100.f, Physics::AllLayers, triggers)
                    : physics.Raycast(ray, hit, 100.f, Physics::AllLayers, triggers);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs/ray"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocsBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
void BM_RaycastNearestInCrowd(benchmark::State& state) {
    CastsIntoCrowd(state, CrowdCast::RayIgnoringTriggers);
}
void BM_RaycastNearestInCrowdSeeingTriggers(benchmark::State& state) {
    CastsIntoCrowd(state, CrowdCast::RaySeeingTriggers);
}
void BM_SphereCastNearestInCrowd(benchmark::State& state) {
    CastsIntoCrowd(state, CrowdCast::SphereIgnoringTriggers);
}
BENCHMARK(BM_RaycastNearestInCrowd)->Arg(1000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RaycastNearestInCrowdSeeingTriggers)->Arg(1000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SphereCastNearestInCrowd)->Arg(1000)->Unit(benchmark::kNanosecond);

// Arguments: bodies, cell size in centimetres.
BENCHMARK(BM_PhysicsStepCrowdAtWall)
    ->ArgNames({"bodies", "cell_cm"})
    ->Args({1000, 100})
    ->Args({1000, 150})
    ->Args({1000, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
