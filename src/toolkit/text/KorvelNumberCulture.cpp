/*
 * Rebuilds a plain number text with the configured separators, copying sign, whole digits and
 * fraction in turn.
 */
#include "toolkit/text/KorvelNumberCulture.h"

std::string KorvelNumberCulture::Localize(std::string_view plain, bool withGroups) {
    std::string out;
    size_t i = 0;
    if (!plain.empty() && (plain[0] == '-' || plain[0] == '+')) {
        out += plain[0];
        i = 1;
    }
    size_t point = plain.find('.', i);
    const size_t intEnd = point == std::string_view::npos ? plain.size() : point;
    const std::string_view digits = plain.substr(i, intEnd - i);
    for (size_t d = 0; d < digits.size(); ++d) {
        // Counts the digits still to come: "1234567" gets separators before 2 and 5, and "123"
        // none in front.
        if (withGroups && d > 0 && (digits.size() - d) % 3 == 0) out += GroupSeparator;
        out += digits[d];
    }
    if (point != std::string_view::npos) {
        out += DecimalSeparator;
        out += plain.substr(point + 1);
    }
    return out;
}
