// A power of two kept as its exponent: `value` (0-9) plus ten times `baseValue`. The text
// shows 2^value with the baseValue-th thousands suffix, counting 1024 as 1k ("8k", "512k",
// "1m"); exponent 0 is zero.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/text/KorvelStringExtensions.h"

class Duo {
public:
    int value = 1;
    int baseValue = 0;

    constexpr Duo() = default;
    constexpr Duo(int value_, int baseValue_) : value(value_), baseValue(baseValue_) {}

    static const Duo Zero;   // (0, 0)
    static const Duo N1024;  // (0, 1)
    static const Duo N2048;  // (1, 1)
    static const Duo N4096;  // (2, 1)

    // 2 to the power `value`.
    static constexpr std::array<std::string_view, 10> numberTexts = {
        "1", "2", "4", "8", "16", "32", "64", "128", "256", "512"};
    // No suffix, then the thousands suffixes: a factor 1024 takes the next one.
    static constexpr std::array<std::string_view, 682> baseTexts =
        korvel_detail::MakeSuffixTable<682>(1);

    // The text of an index into the tables; "" (and an error in the log) out of range.
    static std::string NumberToString(int i);
    static std::string NumberBaseToString(int i);

    // "0", "1024", "2048", "4096" for the shared values, else number and suffix ("8k").
    // A Duo outside value 0-9 / baseValue 0-681 has no text: "" and an error in the log.
    std::string ToString() const;

    // One power of two up / down, in place.
    Duo& operator++();
    Duo& operator--();

    // ToDuo(r + ToInt(min)) with r uniform in 0 ... range - 1.
    static Duo Random(const Duo& min, int range);
    // ToDuo(r + ToInt(min)) with r uniform in 0 ... ToInt(max - min) - 1. A max below min
    // is logged and gives min.
    static Duo Random(const Duo& min, const Duo& max);
    // The top of the range (min + range) when weightedAmount beats a uniform draw in [0, 1],
    // else Random(min, range - 1).
    static Duo WeightedRandom(const Duo& min, int range, float weightedAmount);
};

inline constexpr Duo Duo::Zero{0, 0};
inline constexpr Duo Duo::N1024{0, 1};
inline constexpr Duo Duo::N2048{1, 1};
inline constexpr Duo Duo::N4096{2, 1};

constexpr bool operator==(const Duo& l, const Duo& r) {
    return l.value == r.value && l.baseValue == r.baseValue;
}
constexpr bool operator<(const Duo& l, const Duo& r) {
    return l.baseValue != r.baseValue ? l.baseValue < r.baseValue : l.value < r.value;
}
constexpr bool operator>(const Duo& l, const Duo& r) {
    return r < l;
}
constexpr bool operator<=(const Duo& l, const Duo& r) {
    return !(r < l);
}
constexpr bool operator>=(const Duo& l, const Duo& r) {
    return !(l < r);
}

// Adds to the exponent.
Duo operator+(const Duo& l, int n);
Duo operator+(const Duo& l, const Duo& r);
// None when the exponent would go below 0.
std::optional<Duo> operator-(const Duo& l, int n);
std::optional<Duo> operator-(const Duo& l, const Duo& r);
