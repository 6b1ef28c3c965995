// Numbers to text: the portable writer used by the browser build gives the same characters as
// the desktop's std::to_chars, and the reader takes what std::from_chars takes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/NumberChars.h"

namespace {
// Builds the string from the range up to r.ptr, since to_chars writes no terminating zero.
template <class T>
std::string StdText(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

TEST(NumberChars, PortableWriterMatchesToChars) {
    const double table[] = {0.0,     -0.0, 1.0,  0.1,         0.75,    22.5,   100.0,      1e20,
                            1e21,    1e-5, 1e-4, 123456789.0, 1.5e300, 5e-324, -3.25,      0.3,
                            2.0 / 3, 1e15, 1e16, 1e17,        123e-20, 4.35,   1234567.125};
    for (double v : table) {
        EXPECT_EQ(engine::detail::PortableShortestText(v, false), StdText(v)) << v;
        // The flag asks for the shortest text that identifies a float: 0.1f must give 0.1, not the
        // longer digits of its value as a double. An entry such as 1.5e300 does not fit a float
        // and is skipped.
        const float f = static_cast<float>(v);
        if (std::isfinite(f)) {
            EXPECT_EQ(engine::detail::PortableShortestText(f, true), StdText(f)) << f;
        }
    }
    // Values of every magnitude, from their bits.
    uint64_t s = 12345;
    // The fixed seed gives the same values on every run; the multiplication wraps, which is well
    // defined for unsigned numbers.
    for (int i = 0; i < 50000; ++i) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        double d;
        std::memcpy(&d, &s, sizeof d);
        if (std::isfinite(d)) {
            ASSERT_EQ(engine::detail::PortableShortestText(d, false), StdText(d)) << d;
        }
        // The high half is used because the low bits of such a generator repeat after short
        // periods.
        const uint32_t bits = static_cast<uint32_t>(s >> 32);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) {
            ASSERT_EQ(engine::detail::PortableShortestText(f, true), StdText(f)) << f;
        }
    }
}

TEST(NumberChars, ReadersAgree) {
    const char* texts[] = {"1",   "-2.5", "1e999",  "+1",       " 1",  "0x10", "1.5x", "",   "nan",
                           "inf", "-0",   "1e-400", "4.9e-324", "12.", ".5",   "1e",   "007"};
    for (const char* t : texts) {
        const std::string_view text(t);
        double value = 0.0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "1.5x" reads as 1.5 but stops at the x, so it counts as
        // a failure.
        const bool stdOk = ec == std::errc() && ptr == text.data() + text.size();
        const std::optional<double> ours = engine::detail::PortableParseDouble(text);
        ASSERT_EQ(ours.has_value(), stdOk) << '"' << t << '"';
        // NaN is not equal to itself, so for it only the success is compared.
        if (stdOk && !std::isnan(value)) {
            EXPECT_EQ(*ours, value) << t;
        }
        EXPECT_EQ(engine::ParseDouble(text).has_value(), stdOk) << t;
    }
}
