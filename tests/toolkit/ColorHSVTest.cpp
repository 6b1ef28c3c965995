/*
 * Checks ColorHSV, whose parts lie between 0 and 1, and the arithmetic of the RGB Color it
 * converts to and from. Hue is a circle with red at 0, so most tests work around the seam where 1
 * meets 0: setters wrap it and Lerp crosses it when that way is shorter. Saturation, value and
 * alpha have two ends and are clamped by the setters.
 */
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "toolkit/math/ColorHSV.h"

namespace {

using engine::Color;

TEST(ColorHSV, SettingHueWrapsTheOthersClamp) {
    ColorHSV c;
    // Whole turns drop out, so 3.5 becomes 0.5 and 1 becomes 0. For -1e-9, adding a turn rounds to
    // exactly 1 in float, which must still end up as 0.
    const float hues[][2] = {{1.25f, 0.25f}, {-0.25f, 0.75f}, {1.f, 0.f},
                             {0.f, 0.f},     {3.5f, 0.5f},    {-1e-9f, 0.f}};
    for (const auto& h : hues) {
        c.SetH(h[0]);
        EXPECT_NEAR(c.h(), h[1], 1e-6f) << h[0];
        EXPECT_LT(c.h(), 1.f);
    }
    c.SetS(1.5f);
    c.SetV(-0.5f);
    c.SetA(2.f);
    EXPECT_EQ(c.s(), 1.f);
    EXPECT_EQ(c.v(), 0.f);
    EXPECT_EQ(c.a(), 1.f);
}

TEST(ColorHSV, ConstructorsWrapOrClampAsTheyShould) {
    // The four-part constructor wraps the hue, 1.25 to 0.25, and clamps the rest.
    const ColorHSV four(1.25f, 2.f, -1.f, 0.5f);
    EXPECT_FLOAT_EQ(four.hue, 0.25f);
    EXPECT_EQ(four.saturation, 1.f);
    EXPECT_EQ(four.value, 0.f);
    EXPECT_EQ(four.alpha, 0.5f);

    const ColorHSV three(1.25f, 0.5f, 0.5f);  // clamped, not wrapped
    EXPECT_EQ(three.hue, 1.f);
    EXPECT_EQ(three.alpha, 1.f);

    // Integer arguments are degrees and percentages: 450 / 360 is 1.25 and wraps to 0.25, 50
    // becomes 0.5, 120 is clamped to 1 and alpha 30 becomes 0.3.
    const ColorHSV degrees(450, 50, 120, 30);
    EXPECT_FLOAT_EQ(degrees.hue, 0.25f);
    EXPECT_FLOAT_EQ(degrees.saturation, 0.5f);
    EXPECT_EQ(degrees.value, 1.f);
    EXPECT_FLOAT_EQ(degrees.alpha, 0.3f);
    // -90 degrees is -0.25 of a turn and wraps to 0.75. Alpha is 1 when left out.
    EXPECT_EQ(ColorHSV(-90, 100, 100).hue, 0.75f);
    EXPECT_EQ(ColorHSV(-90, 100, 100).alpha, 1.f);
}

TEST(ColorHSV, RoundTripsThroughRgb) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // In the last row the largest part is 0.4 and the spread 0.3, so saturation is 0.3 / 0.4 =
    // 0.75 and hue (2 - 0.1 / 0.3) / 6, about 0.2778. Grey has no spread, and its hue and
    // saturation are 0.
    const Case cases[] = {
        {Color(1.f, 0.f, 0.f, 0.5f), 0.f, 1.f, 1.f},
        {Color(0.f, 1.f, 0.f), 1.f / 3.f, 1.f, 1.f},
        {Color(0.f, 0.f, 1.f), 2.f / 3.f, 1.f, 1.f},
        {Color(1.f, 0.f, 1.f), 5.f / 6.f, 1.f, 1.f},
        {Color(0.5f, 0.5f, 0.5f), 0.f, 0.f, 0.5f},
        {Color(0.2f, 0.4f, 0.1f), 0.2777778f, 0.75f, 0.4f},
    };
    for (const Case& c : cases) {
        const ColorHSV hsv(c.rgb);
        EXPECT_NEAR(hsv.hue, c.h, 1e-5f);
        EXPECT_NEAR(hsv.saturation, c.s, 1e-5f);
        EXPECT_NEAR(hsv.value, c.v, 1e-5f);
        EXPECT_EQ(hsv.alpha, c.rgb.a);
        EXPECT_EQ(hsv.ToColor(), c.rgb);
        EXPECT_EQ(static_cast<Color>(hsv), c.rgb);
    }
}

TEST(ColorHSV, LerpGoesTheShorterWayRound) {
    struct Case {
        float h1, h2, t, expected;
    };
    // From 0.9 to 0.1 the short way is +0.2 over the seam, so a quarter gives 0.95 and a half
    // gives 1, which wraps to 0.
    const Case cases[] = {
        {0.9f, 0.1f, 0.5f, 0.0f},  // through red, not through cyan at 0.5
        {0.1f, 0.9f, 0.5f, 0.0f},   {0.1f, 0.9f, 0.25f, 0.05f},
        {0.9f, 0.1f, 0.25f, 0.95f}, {0.2f, 0.4f, 0.5f, 0.3f},  // no seam in between
        {0.6f, 0.4f, 0.5f, 0.5f},   {0.2f, 0.4f, 2.f, 0.4f},   // t clamped
        {0.2f, 0.4f, -1.f, 0.2f},
    };
    for (const Case& c : cases) {
        const ColorHSV a(c.h1, 1.f, 1.f, 1.f);
        const ColorHSV b(c.h2, 1.f, 1.f, 1.f);
        const float h = ColorHSV::Lerp(a, b, c.t).hue;
        // This compares plain numbers, so where 0 is expected a hue just below 1 would fail.
        EXPECT_NEAR(h, c.expected, 1e-5f) << c.h1 << " -> " << c.h2 << " at " << c.t;
        EXPECT_GE(h, 0.f);
        EXPECT_LT(h, 1.f);
    }
}

TEST(ColorHSV, LerpMixesTheOtherPartsLinearly) {
    // Equal hues keep the hue out of it, and opposite ends in the other parts show the direction:
    // at 0.25 saturation has risen to 0.25 and value fallen to 0.75.
    const ColorHSV a(0.f, 0.f, 1.f, 0.f);
    const ColorHSV b(0.f, 1.f, 0.f, 1.f);
    const ColorHSV m = ColorHSV::Lerp(a, b, 0.25f);
    EXPECT_FLOAT_EQ(m.saturation, 0.25f);
    EXPECT_FLOAT_EQ(m.value, 0.75f);
    EXPECT_FLOAT_EQ(m.alpha, 0.25f);

    // Colour form: magenta (5/6) to yellow (1/6) passes red.
    const ColorHSV viaRed = ColorHSV::Lerp(Color::magenta(), Color(1.f, 1.f, 0.f), 0.5f);
    // 5/6 to 1/6 is two sixths forwards, and half of that lands on 1, which wraps to red. A plain
    // average would give 0.5, cyan.
    EXPECT_NEAR(viaRed.hue, 0.f, 1e-5f);
    EXPECT_EQ(viaRed.ToColor(), Color::red());
}

TEST(Color, LerpAndArithmetic) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.f), Color::white());
    // Without the clamp, t = 2 doubles the step from clear to red, alpha included.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(1.f, 0.f, 0.f, 1.f), 2.f),
              Color(2.f, 0.f, 0.f, 2.f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Adding works on alpha as well and does not clamp, so two opaque colours give alpha 2.
    EXPECT_EQ(Color::red() + Color::blue(), Color(1.f, 0.f, 1.f, 2.f));
    EXPECT_EQ(Color(0.5f, 1.f, 0.f) * Color(0.5f, 0.5f, 1.f), Color(0.25f, 0.5f, 0.f, 1.f));
    EXPECT_NE(Color::white(), Color::black());
    EXPECT_EQ(Color::clear().a, 0.f);
}

}  // namespace
