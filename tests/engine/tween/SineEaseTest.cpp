// The sine eases take their cosine from a fast path (engine/math/CosHalfTurn.h) that must give
// the floats of their formulas with the game's cosf, or every eased move would land elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/CosHalfTurn.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

uint32_t Bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

constexpr float kPi = 3.14159265358979f;

// The curves as written, with cosf itself.
float InOutSineByFormula(float v) {
    return -0.5f * (std::cos(kPi * v) - 1.f);
}
float InSineByFormula(float v) {
    return 1.f - std::cos(v * (kPi * 0.5f));
}

}  // namespace

// Every 293rd float of [0, 1] (about 3.6 million), and arguments outside it, which the curves
// do not clamp.
TEST(SineEase, GivesTheFloatsOfItsFormula) {
    const float outside[] = {-1.f, -0.25f, -1e-20f, 1.0000001f,
                             1.5f, 7.25f,  1e9f,    std::numeric_limits<float>::infinity()};
    std::vector<float> args(std::begin(outside), std::end(outside));
    for (uint32_t b = 0; b <= Bits(1.f); b += 293) {
        float v;
        std::memcpy(&v, &b, sizeof v);
        args.push_back(v);
    }
    int differentInOut = 0, differentIn = 0, differentInline = 0;
    for (float v : args) {
        const uint32_t inOut = Bits(InOutSineByFormula(v));
        differentInOut += Bits(EvaluateEase(Ease::InOutSine, v)) != inOut;
        differentInline += Bits(EaseInOutSine(v)) != inOut;
        differentIn += Bits(EvaluateEase(Ease::InSine, v)) != Bits(InSineByFormula(v));
    }
    EXPECT_EQ(differentInOut, 0);
    EXPECT_EQ(differentInline, 0);
    EXPECT_EQ(differentIn, 0);
    EXPECT_TRUE(std::isnan(EvaluateEase(Ease::InOutSine, std::numeric_limits<float>::quiet_NaN())));
}

// The tween pass eases its runs of moves inline: a crowd of looping sine moves, each on its own
// clock, must sit exactly where the formula puts it, frame after frame, on the way out and back.
TEST(SineEase, LoopingMovesSitWhereTheFormulaPutsThem) {
    World world;
    constexpr int kCount = 50;
    std::vector<Transform*> objects;
    std::vector<float> durations;
    for (int k = 0; k < kCount; ++k) {
        objects.push_back(world.CreateGameObject("T")->transform());
        durations.push_back(0.3f + 0.013f * static_cast<float>(k));
        Tween::MoveX(objects.back(), 1.f + static_cast<float>(k), durations.back())
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    std::vector<float> elapsed(kCount, 0.f);
    std::vector<int> loops(kCount, 0);
    int mismatches = 0;
    for (int frame = 0; frame < 90; ++frame) {
        world.StepFrames(1);
        const float dt = Time::deltaTime();
        for (int k = 0; k < kCount; ++k) {
            // The pass's own clock: a loop ends within 1e-5 s of its duration.
            elapsed[k] += dt;
            if (elapsed[k] >= durations[k] - 1e-5f) {
                ++loops[k];
                elapsed[k] = std::max(0.f, elapsed[k] - durations[k]);
            }
            float t = std::min(std::max(elapsed[k] / durations[k], 0.f), 1.f);
            if (loops[k] & 1) t = 1.f - t;
            const float eased = t <= 0.f ? 0.f : (t >= 1.f ? 1.f : InOutSineByFormula(t));
            const float end = 1.f + static_cast<float>(k);
            mismatches += Bits(objects[k]->position().x) != Bits(0.f + (end - 0.f) * eased);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(loops[0], 2);  // the shortest went out and back more than once
}

// Moves whose progress lands where the fast cosine's rounding is in doubt (long moves, so the
// progress is small and cos a hair below 1), some taking the manager's default ease, out and
// back: the pass must hand those to cosf and still put each exactly where the formula does.
TEST(SineEase, MovesWhoseCosineIsInDoubtLandWhereTheFormulaPutsThem) {
    World world;
    world.Service<TweenManager>().SetDefaultEase(Ease::InOutSine);
    constexpr float kDt = 1.f / 60.f;
    const float twoFrames = kDt + kDt;  // the clock after the second frame
    // Durations near a minute whose progress after two frames is doubtful, and where the
    // float the check would have guessed is the wrong one.
    std::vector<float> durations;
    for (float d = 60.f; durations.size() < 12 && d < 90.f; d = std::nextafter(d, 100.f)) {
        float guess;
        const float x = kHalfTurnF * std::clamp(twoFrames / d, 0.f, 1.f);
        if (!detail::CosHalfTurnFast(x, guess) && guess != std::cos(x)) durations.push_back(d);
    }
    ASSERT_EQ(durations.size(), 12u);
    std::vector<Transform*> objects;
    for (std::size_t k = 0; k < durations.size(); ++k) {
        objects.push_back(world.CreateGameObject("T")->transform());
        TweenHandle h = Tween::MoveZ(objects.back(), 1000.f, durations[k]);
        if (k % 2 == 0) h.SetEase(Ease::InOutSine);  // the odd ones take the default
        h.SetLoops(-1, LoopType::Yoyo);
    }
    world.StepFrames(2, kDt);
    for (std::size_t k = 0; k < durations.size(); ++k) {
        SCOPED_TRACE(k);
        const float t = std::clamp(twoFrames / durations[k], 0.f, 1.f);
        EXPECT_EQ(Bits(objects[k]->position().z),
                  Bits(0.f + (1000.f - 0.f) * InOutSineByFormula(t)));
    }
}
