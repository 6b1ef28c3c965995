// The tween pass under a battle's load: 10,000 running moves, and the cost of starting and
// killing tweens with ids on a hot path.
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "support/AllocCounter.h"

using namespace engine;

// One tween pass over `count` running move tweens (endless yoyo, so none ends mid-run).
static void BM_TweenUpdateMoves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    for (int i = 0; i < count; ++i) {
        Transform* t = world.CreateGameObject("T")->transform();
        Tween::Move(t, glm::vec3(float(i % 100), 1.f, float(i / 100)), 1.f + 0.001f * float(i % 97))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    world.StepFrames(2);  // every tween has started
    Time::Mutable().deltaTime = 1.f / 60.f;
    Time::Mutable().unscaledDeltaTime = 1.f / 60.f;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        tweens.Update();
        allocations += bench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs/update"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdateMoves)->Arg(10000);

// Kill a punch and start a new one with an id each frame, as a counter's icon does on every
// credit: the pool and the interned id keep this free of the heap once warm.
static void BM_TweenRestartWithId(benchmark::State& state) {
    World world;
    Transform* t = world.CreateGameObject("Icon")->transform();
    TweenHandle h;
    for (int i = 0; i < 4; ++i) {  // warm up the pool and the id table
        h.Kill();
        h = Tween::PunchScale(t, glm::vec3(0.2f), 0.2f, 0, 0.f).SetId("iconPunch");
        world.StepFrames(1);
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        h.Kill();
        h = Tween::PunchScale(t, glm::vec3(0.2f), 0.2f, 0, 0.f).SetId("iconPunch").OnComplete([&h] {
            benchmark::DoNotOptimize(h);
        });
        world.Service<TweenManager>().Update();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenRestartWithId);
