// The eases' fast cosine (engine/math/CosHalfTurn.h) against the game's own cosf: the same
// float, bit for bit, or the game's results would change with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/math/CosHalfTurn.h"

namespace {

uint32_t Bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
float FromBits(uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Counts the floats of [first, last] (bit patterns, every `stride`-th) where the fast cosine
// differs from cosf, and how many of them the rounding check sent to cosf.
struct Sweep {
    uint64_t tried = 0, different = 0, fellBack = 0;
    uint32_t firstDifferent = 0;
};
Sweep SweepBits(uint32_t first, uint32_t last, uint32_t stride) {
    Sweep s;
    for (uint64_t b = first; b <= last; b += stride) {
        const float x = FromBits(static_cast<uint32_t>(b));
        float unused;
        if (!engine::detail::CosHalfTurnFast(x, unused)) ++s.fellBack;
        if (Bits(engine::CosHalfTurn(x)) != Bits(std::cos(x))) {
            if (s.different++ == 0) s.firstDifferent = static_cast<uint32_t>(b);
        }
        ++s.tried;
    }
    return s;
}

}  // namespace

// Over the whole domain at an odd stride (about two million floats of every exponent), and
// densely where the rounding is tight: near 0, where cos is a hair below 1 (most of the
// doubtful roundings are there), around pi/2, where it crosses zero, and just below pi.
TEST(CosHalfTurn, GivesCosfsFloatOverTheDomain) {
    const uint32_t top = Bits(engine::kHalfTurnF);
    struct Range {
        const char* name;
        uint32_t first, last, stride;
    };
    const Range ranges[] = {
        {"all of [0, pi], strided", 0, top, 509},
        {"[2^-13, 2^-11], every 7th", Bits(0x1p-13f), Bits(0x1p-11f), 7},
        {"pi/2 +- 2e-4", Bits(1.5706f), Bits(1.5710f), 1},
        {"just below pi", Bits(3.1412f), top, 1},
    };
    Sweep whole;
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        const Sweep s = SweepBits(r.first, r.last, r.stride);
        EXPECT_GT(s.tried, 1000u);
        EXPECT_EQ(s.different, 0u) << "first at " << FromBits(s.firstDifferent);
        if (&r == &ranges[0]) whole = s;
    }
    // The check does send some to cosf, and only a few.
    EXPECT_GT(whole.fellBack, 0u);
    EXPECT_LT(whole.fellBack * 1000, whole.tried);
}

// Floats where the polynomial's double, rounded as it is, gives another float than cosf (found
// by a sweep over every float in [0, pi]): the rounding check must catch each one.
TEST(CosHalfTurn, TheRoundingCheckCatchesWhereThePolynomialAloneRoundsWrong) {
    const float cases[] = {0x1.000002p-12f, 0x1.000052p-12f, 0x1.52a802p-11f,
                           0x1.4c8dc8p-10f, 0x1.62e5b4p-9f,  0x1.80557p-8f,
                           0x1.2a8a2p-5f,   0x1.620626p-4f,  0x1.a16e02p-1f};
    for (float x : cases) {
        SCOPED_TRACE(x);
        float fast = 0.f;
        EXPECT_FALSE(engine::detail::CosHalfTurnFast(x, fast));
        EXPECT_EQ(Bits(engine::CosHalfTurn(x)), Bits(std::cos(x)));
    }
}

// Outside [0, pi] (and for NaN) the argument goes to cosf untouched.
TEST(CosHalfTurn, OutsideTheDomainIsCosf) {
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {-0.f, -1e-30f, -0.5f, -3.f,  std::nextafter(engine::kHalfTurnF, 4.f),
                           3.5f, 6.3f,    100.f, 1e20f, inf,
                           -inf};
    for (float x : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Bits(engine::CosHalfTurn(x)), Bits(std::cos(x)));
    }
    EXPECT_TRUE(std::isnan(engine::CosHalfTurn(std::numeric_limits<float>::quiet_NaN())));
}

// Every float of [0, pi], once: some ten seconds (minutes unoptimised), so not in the suite. Run it
// by hand after touching the polynomial or the bound:
//   tests_engine_math --gtest_also_run_disabled_tests --gtest_filter='*EveryFloat*'
TEST(CosHalfTurn, DISABLED_EveryFloatOfTheDomain) {
    const Sweep s = SweepBits(0, Bits(engine::kHalfTurnF), 1);
    EXPECT_EQ(s.different, 0u) << "first at " << FromBits(s.firstDifferent);
    std::printf("%llu floats, %llu sent to cosf\n", static_cast<unsigned long long>(s.tried),
                static_cast<unsigned long long>(s.fellBack));
}
