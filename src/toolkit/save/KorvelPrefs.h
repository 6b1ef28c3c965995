// The game's encodings on top of the preference store, which holds only ints, floats and
// texts: a bool is the integer 1 or 0, a double is its decimal text.
#pragma once

#include <string_view>

class KorvelPrefs {
public:
    // True only for a stored integer of exactly 1; a missing key (or one stored as
    // another type) gives the default.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);

    // Written as the shortest decimal text that reads back to the very same double
    // ("0.1", "1e+300", "-0", "inf", "nan"). A missing key gives the default; a text that
    // is not a number gives the default with a logged warning.
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static void SetDouble(std::string_view key, double value);
};
