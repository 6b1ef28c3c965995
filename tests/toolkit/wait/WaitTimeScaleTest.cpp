// Waits at time scales other than 1, driven by a real world's frames: a wait of game time
// ends after that much game time, a real-time wait after that much real time, in the frame
// pass and in the physics-step pass alike.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

namespace {

struct WaitTimeScaleCase {
    float timeScale;
    bool fixedStep;
    bool useTimeScale;
};

class WaitTimeScaleTest : public ::testing::TestWithParam<WaitTimeScaleCase> {
protected:
    void SetUp() override {
        KorvelWait::ResetAll();
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    }
    void TearDown() override {
        KorvelWait::UseTimeScale(true);
        KorvelWait::onFirstNeed = nullptr;
        KorvelWait::ResetAll();
        engine::Time::Reset();
    }
};

TEST_P(WaitTimeScaleTest, OneSecondWaitTakesOneSecondOfItsClock) {
    const WaitTimeScaleCase c = GetParam();
    engine::World world;
    engine::Time::SetTimeScale(c.timeScale);
    KorvelWait::UseTimeScale(c.useTimeScale);

    float endGameTime = -1.f;
    float endRealTime = -1.f;
    Wait& wait = Wait::JustWait(1.f).OnComplete([&] {
        endGameTime = engine::Time::time();
        endRealTime = engine::Time::unscaledTime();
    });
    if (c.fixedStep) wait.RunOnFixedUpdate();

    constexpr float kFrame = 1.f / 60.f;
    for (int i = 0; i < 60 * 20 && endRealTime < 0.f; ++i) world.Frame(kFrame);
    ASSERT_GE(endRealTime, 0.f) << "the wait never ended";

    // The clock the wait counts: game time, or real time.
    const float counted = c.useTimeScale ? endGameTime : endRealTime;
    // Late by at most one tick of that clock: a frame, or a physics step (which spans
    // 0.02 s of game time, 0.02 / scale of real time).
    float tick = c.fixedStep ? 0.02f : kFrame * (c.useTimeScale ? c.timeScale : 1.f);
    if (c.fixedStep && !c.useTimeScale) tick = 0.02f / c.timeScale;
    // A frame's worth more, since the first pass after creation may come in the next frame.
    const float frameOfClock = kFrame * (c.useTimeScale ? c.timeScale : 1.f);
    EXPECT_GE(counted, 1.f - 1e-3f);
    EXPECT_LE(counted, 1.f + tick + frameOfClock + 1e-3f)
        << "game time " << endGameTime << ", real time " << endRealTime;
}

std::string CaseName(const ::testing::TestParamInfo<WaitTimeScaleCase>& info) {
    const WaitTimeScaleCase& c = info.param;
    std::string scale = std::to_string(static_cast<int>(std::lround(c.timeScale * 100.f)));
    return std::string(c.fixedStep ? "Fixed" : "Frame") + (c.useTimeScale ? "Scaled" : "Real") +
           "AtScalePercent" + scale;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, WaitTimeScaleTest,
    ::testing::Values(WaitTimeScaleCase{0.25f, true, true}, WaitTimeScaleCase{0.5f, true, true},
                      WaitTimeScaleCase{1.f, true, true}, WaitTimeScaleCase{2.f, true, true},
                      WaitTimeScaleCase{3.f, true, true}, WaitTimeScaleCase{0.5f, true, false},
                      WaitTimeScaleCase{2.f, true, false}, WaitTimeScaleCase{0.5f, false, true},
                      WaitTimeScaleCase{2.f, false, true}, WaitTimeScaleCase{0.5f, false, false},
                      WaitTimeScaleCase{2.f, false, false}),
    CaseName);

}  // namespace
