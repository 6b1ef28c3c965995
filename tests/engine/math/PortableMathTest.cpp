// The game's own trigonometry (engine/math/PortableMath.cpp), which takes the place of the C
// library's so the desktop and the browser build compute the same game. Held here against the
// C library's long-double functions, which it does not replace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Turns a double into an integer that sorts as the double does, with neighbouring doubles one
// apart. A negative double's bits read as the minimum integer plus its magnitude, so subtracting
// them from the minimum gives minus the magnitude. Both zeros map to 0, and the smallest negative
// double maps to -1.
int64_t OrderedBits(double x) {
    int64_t i;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
}
// Counts the steps between neighbouring doubles from a to b. It sees no difference between 0.0 and
// -0.0, so the sign of a zero needs a check of its own.
int64_t UlpsApart(double a, double b) {
    const int64_t d = OrderedBits(a) - OrderedBits(b);
    return d < 0 ? -d : d;
}
// The same mapping for floats: 1.0f has the bits 0x3f800000 and the next float up 0x3f800001, so
// they come out one apart.
int32_t OrderedBits(float x) {
    int32_t i;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? std::numeric_limits<int32_t>::min() - i : i;
}
int32_t UlpsApart(float a, float b) {
    const int32_t d = OrderedBits(a) - OrderedBits(b);
    return d < 0 ? -d : d;
}

// Arguments over the ranges a game meets, the same every run.
std::vector<double> Samples(double lo, double hi, int count) {
    std::vector<double> out;
    // A fixed seed makes a failure repeatable. The product below wraps modulo 2^64, which is well
    // defined for unsigned integers.
    uint64_t s = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < count; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 53 bits, as many as a double holds exactly, and dividing by 2^53
        // gives a fraction from 0 up to but not including 1.
        out.push_back(lo + (hi - lo) * static_cast<double>(s >> 11) / 9007199254740992.0);
    }
    return out;
}

}  // namespace

TEST(PortableMath, FloatFunctionsWithinOneUlp) {
    // Pairs each float function with its reference. The lambdas capture nothing, so they convert
    // to plain function pointers, and their float parameter picks the float overload.
    struct Case {
        const char* name;
        float (*ours)(float);
        long double (*truth)(long double);
        double lo, hi;
    };
    const Case cases[] = {
        {"sinf", [](float x) { return std::sin(x); }, [](long double x) { return sinl(x); }, -1000,
         1000},
        {"cosf", [](float x) { return std::cos(x); }, [](long double x) { return cosl(x); }, -1000,
         1000},
        {"tanf", [](float x) { return std::tan(x); }, [](long double x) { return tanl(x); }, -1.5,
         1.5},
        {"atanf", [](float x) { return std::atan(x); }, [](long double x) { return atanl(x); }, -50,
         50},
        {"asinf", [](float x) { return std::asin(x); }, [](long double x) { return asinl(x); }, -1,
         1},
        {"acosf", [](float x) { return std::acos(x); }, [](long double x) { return acosl(x); }, -1,
         1},
    };
    for (const Case& c : cases) {
        int32_t worst = 0;
        for (double d : Samples(c.lo, c.hi, 20000)) {
            // The sample is narrowed first, so both functions get the same float. Giving the
            // reference the double d would count the argument's rounding as an error of the
            // function.
            const float x = static_cast<float>(d);
            const float want = static_cast<float>(c.truth(x));
            worst = std::max(worst, UlpsApart(c.ours(x), want));
        }
        EXPECT_LE(worst, 1) << c.name;
    }
    int32_t worst = 0;
    for (double d : Samples(-100, 100, 20000)) {
        // x follows from y but crosses zero elsewhere: y = -100 gives x = -48, y = 10 gives -7.3
        // and y = 100 gives 26, so the pairs cover several quadrants.
        const float y = static_cast<float>(d), x = static_cast<float>(d * 0.37 - 11.0);
        worst = std::max(worst, UlpsApart(std::atan2(y, x), static_cast<float>(atan2l(y, x))));
        worst = std::max(worst, UlpsApart(std::hypot(y, x), static_cast<float>(hypotl(y, x))));
    }
    EXPECT_LE(worst, 1) << "atan2f / hypotf";
}

TEST(PortableMath, DoubleFunctionsWithinAFewUlps) {
    int64_t worst = 0;
    for (double x : Samples(-1000, 1000, 20000)) {
        worst = std::max(worst, UlpsApart(std::sin(x), static_cast<double>(sinl(x))));
        worst = std::max(worst, UlpsApart(std::cos(x), static_cast<double>(cosl(x))));
        worst = std::max(
            worst, UlpsApart(std::atan2(x, 3.0 - x), static_cast<double>(atan2l(x, 3.0 - x))));
    }
    // One worst value is kept for all three functions, so the limit holds for each of them.
    EXPECT_LE(worst, 4);
}

TEST(PortableMath, EdgesAsTheCLibraryGivesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const double pi = 3.141592653589793;
    // -0.0 compares equal to 0.0, so only signbit can tell that the sign was kept.
    EXPECT_TRUE(std::signbit(std::sin(-0.0)));
    EXPECT_EQ(std::cos(0.0), 1.0);
    EXPECT_TRUE(std::isnan(std::sin(inf)));
    EXPECT_TRUE(std::isnan(std::cos(std::nan(""))));
    EXPECT_TRUE(std::isnan(std::asin(1.5)));
    EXPECT_TRUE(std::isnan(std::acos(-1.0000001)));
    EXPECT_DOUBLE_EQ(std::asin(1.0), pi / 2);
    EXPECT_DOUBLE_EQ(std::acos(-1.0), pi);
    EXPECT_EQ(std::acos(1.0), 0.0);
    EXPECT_DOUBLE_EQ(std::atan(inf), pi / 2);
    // atan2's quadrants and signed zeros.
    EXPECT_DOUBLE_EQ(std::atan2(1.0, -1.0), 3 * pi / 4);
    EXPECT_DOUBLE_EQ(std::atan2(-1.0, -1.0), -3 * pi / 4);
    // On the negative x axis the sign of a zero y decides between pi and -pi, so these two results
    // lie a whole turn apart.
    EXPECT_DOUBLE_EQ(std::atan2(0.0, -1.0), pi);
    EXPECT_DOUBLE_EQ(std::atan2(-0.0, -1.0), -pi);
    EXPECT_TRUE(std::signbit(std::atan2(-0.0, 1.0)));
    EXPECT_DOUBLE_EQ(std::atan2(1.0, 0.0), pi / 2);
    EXPECT_DOUBLE_EQ(std::atan2(inf, -inf), 3 * pi / 4);
    // An infinite side makes the length infinite whatever the other is, so here NaN does not carry
    // through.
    EXPECT_EQ(std::hypot(inf, std::nan("")), inf);
    EXPECT_EQ(std::hypot(3.0, 4.0), 5.0);
    float s = 0.f, c = 0.f;
    sincosf(0.5f, &s, &c);
    EXPECT_EQ(s, std::sin(0.5f));
    EXPECT_EQ(c, std::cos(0.5f));
}

// sin and cos each work out only the series they need; they must give exactly what sincos
// gives for the same argument, in every quadrant, at the edges and far out.
TEST(PortableMath, SinAndCosAloneGiveWhatSincosGives) {
    // Forty radians is about 25 quarter turns each way, so each quadrant is met many times with
    // both signs.
    std::vector<double> args = Samples(-40.0, 40.0, 4000);
    for (double x : Samples(-1e7, 1e7, 500)) args.push_back(x);
    // Chosen by hand: both zeros, tiny values, the doubles nearest to pi/4, pi/2, pi and -3pi/2, a
    // far-out value, and the two that give NaN.
    for (double x :
         {0.0, -0.0, 1e-10, -1e-12, 0.7853981633974483, 1.5707963267948966, 3.141592653589793,
          -4.71238898038469, 2e8, std::nan(""), std::numeric_limits<double>::infinity()}) {
        args.push_back(x);
    }
    for (double x : args) {
        SCOPED_TRACE(x);
        double s = 0.0, c = 0.0;
        sincos(x, &s, &c);
        const double sinAlone = std::sin(x), cosAlone = std::cos(x);
        // Compares bytes, because == would fail on NaN even when both sides agree and would let
        // 0.0 pass for -0.0.
        EXPECT_EQ(std::memcmp(&s, &sinAlone, sizeof s), 0) << s << " " << sinAlone;
        EXPECT_EQ(std::memcmp(&c, &cosAlone, sizeof c), 0) << c << " " << cosAlone;
        float sf = 0.f, cf = 0.f;
        // Narrowing moves the argument slightly, so the float pair is held to its own results and
        // not to the double ones.
        sincosf(static_cast<float>(x), &sf, &cf);
        const float sinfAlone = std::sin(static_cast<float>(x));
        const float cosfAlone = std::cos(static_cast<float>(x));
        EXPECT_EQ(std::memcmp(&sf, &sinfAlone, sizeof sf), 0) << sf << " " << sinfAlone;
        EXPECT_EQ(std::memcmp(&cf, &cosfAlone, sizeof cf), 0) << cf << " " << cosfAlone;
    }
}
