// A clean scheduler and clock for each test, and frames of a chosen length.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "toolkit/wait/KorvelWait.h"

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        KorvelWait::ResetAll();
        engine::Time::Reset();
    }
    void TearDown() override {
        KorvelWait::ResetAll();
        engine::Time::Reset();
    }

    // One frame pass of dt seconds at the given time scale.
    static void Frame(float dt, float timeScale = 1.f) {
        auto& t = engine::Time::Mutable();
        t.timeScale = timeScale;
        t.unscaledDeltaTime = dt;
        t.deltaTime = dt * timeScale;
        KorvelWait::RunPass(false);
        tick += 1;
    }
    static void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // One physics-step pass of the fixed delta.
    static void PhysicsStep(float fixedDt = 0.02f) {
        auto& t = engine::Time::Mutable();
        t.fixedDeltaTime = fixedDt;
        KorvelWait::RunPass(true);
    }

    static inline int tick = 0;  // frames run by this test; reset per test below
    static constexpr float k60 = 1.f / 60.f;
    // A power of two, so that time sums exactly and tick numbers can be asserted exactly.
    static constexpr float k64 = 1.f / 64.f;

public:
    WaitTest() { tick = 0; }
};
