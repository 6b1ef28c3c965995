// Conversions of Duo to its exponent and to and from its save text ("3,1" for (3, 1)).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/text/Duo.h"

class DuoExtensions {
public:
    static constexpr int ToInt(const Duo& duo) { return duo.value + 10 * duo.baseValue; }
    static constexpr Duo ToDuo(int n) { return Duo(n % 10, n / 10); }

    // value "," baseValue in decimal: (3, 1) -> "3,1". The separator belongs to the save
    // format, not to the number culture.
    static std::string ConvertToSaveAsString(const Duo& duo);
    static std::string TryConvertToSaveString(const Duo& duo);

    // The Duo of a save text, or none unless it is two integers around a comma with the
    // first in 0-9 and the second in 0-681 ("12,1", "x,1", "3,1,0" give none).
    static std::optional<Duo> ConvertToDuo(std::string_view text);
    static bool TryConvertDuo(std::string_view text, std::optional<Duo>& duo);
};
