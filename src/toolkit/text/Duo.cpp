/*
 * Does the arithmetic, random draws and display text of an exponent split into a digit and a group
 * of ten. The two-operand operators and the random draws join both parts into one integer, work on
 * that and split it again, while ++ and -- carry between the parts in place. Text comes from two
 * table look-ups, one per part.
 */
#include "toolkit/text/Duo.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "toolkit/text/DuoExtensions.h"

std::string Duo::NumberToString(int i) {
    if (i < 0 || i >= static_cast<int>(numberTexts.size())) {
        engine::LogError(fmt::format("Duo: no number text for power {0}", i));
        return {};
    }
    return std::string(numberTexts[static_cast<size_t>(i)]);
}

std::string Duo::NumberBaseToString(int i) {
    if (i < 0 || i >= static_cast<int>(baseTexts.size())) {
        engine::LogError(fmt::format("Duo: no suffix for group {0}", i));
        return {};
    }
    return std::string(baseTexts[static_cast<size_t>(i)]);
}

std::string Duo::ToString() const {
    // The shared values must be caught before the tables, which would give "1" for zero and "1k"
    // for (0, 1). From (3, 1) on the tables apply: "8" and "k" make "8k".
    if (*this == Zero) return "0";
    if (*this == N1024) return "1024";
    if (*this == N2048) return "2048";
    if (*this == N4096) return "4096";
    // Both parts are tested together, since otherwise one bad part would leave half a text: (3,
    // 700) would read "8".
    if (value < 0 || value >= static_cast<int>(numberTexts.size()) || baseValue < 0 ||
        baseValue >= static_cast<int>(baseTexts.size())) {
        engine::LogError(
            fmt::format("Duo ({0}, {1}) is out of range and has no text", value, baseValue));
        return {};
    }
    return NumberToString(value) + NumberBaseToString(baseValue);
}

Duo& Duo::operator++() {
    // Carries into the next group: (9, 0) becomes (0, 1).
    if (++value > 9) {
        value = 0;
        ++baseValue;
    }
    return *this;
}

Duo& Duo::operator--() {
    if (value == 0 && baseValue == 0) {
        engine::LogError("Duo: cannot go below zero");
        return *this;
    }
    // Borrows from the group: (0, 1) becomes (9, 0).
    if (--value < 0) {
        value = 9;
        --baseValue;
    }
    return *this;
}

Duo operator+(const Duo& l, int n) {
    return DuoExtensions::ToDuo(DuoExtensions::ToInt(l) + n);
}

Duo operator+(const Duo& l, const Duo& r) {
    return DuoExtensions::ToDuo(DuoExtensions::ToInt(l) + DuoExtensions::ToInt(r));
}

std::optional<Duo> operator-(const Duo& l, int n) {
    const int e = DuoExtensions::ToInt(l) - n;
    // (0, 1) less 3 is exponent 7, so (7, 0); less 11 gives none.
    if (e < 0) return std::nullopt;
    return DuoExtensions::ToDuo(e);
}

std::optional<Duo> operator-(const Duo& l, const Duo& r) {
    if (l < r) return std::nullopt;
    return DuoExtensions::ToDuo(DuoExtensions::ToInt(l) - DuoExtensions::ToInt(r));
}

Duo Duo::Random(const Duo& min, int range) {
    const int r = engine::Random::Range(0, range);
    return DuoExtensions::ToDuo(r + DuoExtensions::ToInt(min));
}

Duo Duo::Random(const Duo& min, const Duo& max) {
    const std::optional<Duo> span = max - min;
    if (!span) {
        // The save text shows the raw pair, even for a Duo that ToString can't print.
        engine::LogError(fmt::format("Duo.Random: max {0} is below min {1}",
                                     DuoExtensions::ConvertToSaveAsString(max),
                                     DuoExtensions::ConvertToSaveAsString(min)));
        return min;
    }
    // The span becomes the exclusive range, so max itself is not drawn: from (2, 0) to (5, 0)
    // gives exponents 2 to 4.
    return Random(min, DuoExtensions::ToInt(*span));
}

Duo Duo::WeightedRandom(const Duo& min, int range, float weightedAmount) {
    // A weight of 0 can't beat the draw; one above 1 always does.
    if (weightedAmount > engine::Random::value()) {
        return DuoExtensions::ToDuo(range + DuoExtensions::ToInt(min));
    }
    return Random(min, range - 1);
}
