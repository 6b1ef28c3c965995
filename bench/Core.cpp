// Engine and toolkit costs that every battle frame pays: the object pool's take-and-give-back,
// and a steady-state frame of a busy world (components updating, routines waiting, waits
// repeating) with its heap allocations counted.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "support/AllocCounter.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

using namespace engine;

namespace {

class Projectile : public PoolableObject {
    LW_COMPONENT(Projectile)
    int uses = 0;
    void Init() override { ++uses; }
};

// A stand-in for a zombie's behaviour: moves every frame, runs a routine that waits.
class Walker : public Component {
    LW_COMPONENT(Walker)
    float speed = 1.f;
    int hits = 0;
    void Update() override {
        glm::vec3 p = transform()->position();
        p.z -= speed * Time::deltaTime();
        if (p.z < -20.f) p.z = 20.f;
        transform()->SetPosition(p);
    }
    Routine Blows() {
        for (;;) {
            co_await WaitForSeconds(0.7f);
            ++hits;
            co_await NextFrame();
        }
    }
};

ObjectPooler* MakePool(World& world, int templates) {
    world.BeginActivationBatch();
    GameObject* poolGo = world.CreateGameObject("Pool");
    auto* pool = poolGo->AddComponent<ObjectPooler>();
    for (int i = 0; i < templates; ++i) {
        GameObject* t = world.CreateGameObject("Projectile", poolGo->transform());
        t->SetActive(false);
        pool->ItemsToPool.push_back(Ref<PoolableObject>(t->AddComponent<Projectile>()));
    }
    world.EndActivationBatch();
    return pool;
}

}  // namespace

// Takes `batch` projectiles (as a volley would) and gives them all back.
static void BM_PoolTakeAndGiveBack(benchmark::State& state) {
    World world;
    MakePool(world, 1);
    const int batch = static_cast<int>(state.range(0));
    std::vector<Projectile*> taken(static_cast<std::size_t>(batch));
    for (int i = 0; i < batch; ++i)
        taken[static_cast<std::size_t>(i)] = ObjectPooler::GetPooledObject<Projectile>();
    for (Projectile* p : taken) p->Deactivate();
    uint64_t allocsBefore = bench::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            taken[static_cast<std::size_t>(i)] = ObjectPooler::GetPooledObject<Projectile>();
        for (Projectile* p : taken) p->Deactivate();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["allocs/item"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocsBefore) /
                           static_cast<double>(state.iterations() * batch));
}
BENCHMARK(BM_PoolTakeAndGiveBack)->Arg(1)->Arg(100);

// One frame of a world holding `n` walkers, each with a waiting routine and a repeating wait,
// and a looping tween on every fifth.
static void BM_SteadyStateFrame(benchmark::State& state) {
    KorvelWait::ResetAll();
    KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    {
        World world;
        const int n = static_cast<int>(state.range(0));
        int ticks = 0;
        for (int i = 0; i < n; ++i) {
            GameObject* go = world.CreateGameObject("Walker");
            go->transform()->SetPosition(
                {static_cast<float>(i % 20), 0.f, static_cast<float>(i % 40) - 20.f});
            auto* w = go->AddComponent<Walker>();
            w->StartCoroutine(w->Blows());
            Wait::JustWait(0.5f + 0.001f * static_cast<float>(i))
                .SetRepeat(-1)
                .OnComplete([&ticks] { ++ticks; });
            if (i % 5 == 0) {  // every fifth one also bobs, as pickups and markers do
                GameObject* marker = world.CreateGameObject("Marker", go->transform());
                Tween::LocalMoveY(marker->transform(), 1.f, 0.8f).SetLoops(-1, LoopType::Yoyo);
            }
        }
        world.StepFrames(120);  // warm the allocators and pools
        uint64_t allocsBefore = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            world.Frame(1.f / 60.f);
            ++frames;
        }
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocsBefore) /
                               static_cast<double>(frames));
        state.counters["ns/object"] = benchmark::Counter(
            static_cast<double>(n),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        benchmark::DoNotOptimize(ticks);
    }
    KorvelWait::onFirstNeed = nullptr;
    KorvelWait::ResetAll();
}
BENCHMARK(BM_SteadyStateFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
