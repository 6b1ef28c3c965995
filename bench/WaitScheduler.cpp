// Frame passes of the wait scheduler in a busy battle: 10,000 active waits.
//   ns/wait: time per pass divided by the number of active waits.
//   allocs/pass: heap allocations per pass once the battle is steady (goal 0).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Time.h"
#include "support/AllocCounter.h"
#include "toolkit/wait/KorvelWait.h"

namespace {

constexpr int kWaits = 10000;
constexpr float kFrame = 1.f / 60.f;

void SetFrame() {
    auto& t = engine::Time::Mutable();
    t.deltaTime = kFrame;
    t.unscaledDeltaTime = kFrame;
}

void Report(benchmark::State& state, uint64_t allocsBefore) {
    const uint64_t allocs = bench::AllocationCount() - allocsBefore;
    const auto waits = static_cast<int64_t>(KorvelWait::ActiveWaits().size());
    state.SetItemsProcessed(state.iterations() * waits);
    state.counters["waits"] = static_cast<double>(waits);
    state.counters["ns/wait"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(waits),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/pass"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

// Waits that never finish: the cost of ticking with update and end callbacks.
void BM_FramePass_RepeatingWaits(benchmark::State& state) {
    KorvelWait::ResetAll();
    SetFrame();
    static float sink = 0.f;
    int ends = 0;
    for (int i = 0; i < kWaits; ++i) {
        KorvelWait::CreateWait(0.5f + 0.001f * static_cast<float>(i % 1000),
                               [](float left) { sink += left; })
            .SetRepeat(-1)
            .OnComplete([&ends] { ++ends; });
    }
    for (int i = 0; i < 120; ++i) KorvelWait::RunPass(false);  // warm up
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        KorvelWait::RunPass(false);
        benchmark::DoNotOptimize(sink);
    }
    Report(state, before);
    benchmark::DoNotOptimize(ends);
    KorvelWait::ResetAll();
}
BENCHMARK(BM_FramePass_RepeatingWaits);

// Short waits that finish and are replaced from their end callbacks: removal and reuse
// of finished waits every pass (the game's Wait.JustWait(t).OnComplete(...) pattern).
void Respawn(int slot);
void Respawn(int slot) {
    Wait::JustWait(0.05f + 0.01f * static_cast<float>(slot % 30)).OnComplete([slot] {
        Respawn(slot);
    });
}

void BM_FramePass_FinishingAndRecreatedWaits(benchmark::State& state) {
    KorvelWait::ResetAll();
    SetFrame();
    // A finished wait goes back to the pool at the end of the pass, while its replacement is
    // made during the pass, so the pool grows to the largest number of waits that ever end
    // in one pass. With 30 durations drifting against the frame that peak keeps creeping up
    // for thousands of passes; prime the pool with the worst case (all at once) instead.
    for (int i = 0; i < kWaits; ++i) Respawn(i);
    for (int i = 0; i < kWaits; ++i) Wait::JustWait(0.f);
    for (int i = 0; i < 120; ++i) KorvelWait::RunPass(false);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) KorvelWait::RunPass(false);
    Report(state, before);
    KorvelWait::ResetAll();
}
BENCHMARK(BM_FramePass_FinishingAndRecreatedWaits);

// Stepping waits with bursts and one sequence per 10 waits.
void BM_FramePass_StepsAndSequences(benchmark::State& state) {
    KorvelWait::ResetAll();
    SetFrame();
    static int steps = 0;
    for (int i = 0; i < kWaits / 2; ++i) {
        Wait::JustWait(0.2f, 5 + i % 20).SetRepeat(-1).OnStepPlay([] { ++steps; });
    }
    // 500 sequences of 9 parts each: 5,000 waits with the sequences themselves.
    for (int i = 0; i < kWaits / 20; ++i) {
        WaitSequence& seq = KorvelWait::WaitSequence();
        for (int g = 0; g < 3; ++g) {
            seq.Append(Wait::JustWait(1000.f))
                .Join(Wait::JustWait(1000.f))
                .Join(Wait::JustWait(1000.f));
        }
        seq.Run();
    }
    for (int i = 0; i < 120; ++i) KorvelWait::RunPass(false);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        KorvelWait::RunPass(false);
        benchmark::DoNotOptimize(steps);
    }
    Report(state, before);
    KorvelWait::ResetAll();
}
BENCHMARK(BM_FramePass_StepsAndSequences);

}  // namespace
