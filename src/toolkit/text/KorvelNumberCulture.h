// The number culture of every text the toolkit formats. The game ships with a decimal point
// and a comma between groups of thousands ("1,234", "1.23k"); change them here and only here.
#pragma once

#include <string>
#include <string_view>

class KorvelNumberCulture {
public:
    static constexpr std::string_view DecimalSeparator = ".";
    static constexpr std::string_view GroupSeparator = ",";

    // Puts the culture's separators into a number text written with '.' and no groups
    // ("-1234567.5" -> "-1,234,567.5").
    static std::string Localize(std::string_view plain, bool withGroups);
};
