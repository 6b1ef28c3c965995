// Duration texts for timers and offline rewards ("1d 5h", "3 minutes", "2:5").
// A span is any std::chrono duration; its components (days, hours 0-23, minutes 0-59,
// seconds 0-59) are cut from the whole span the way a clock reads it.
#pragma once

#include <chrono>
#include <string>

class KorvelTimeExtensions {
public:
    using TimeSpan = std::chrono::duration<double>;

    // One or two units by the largest present: "1d 5h" / "1d 5hr", "2h 3m" / "2hr 3min",
    // "4m 5s" / "4min 5sec", "59s" / "59sec".
    static std::string TimeFormat(TimeSpan span, bool isShort);
    // The largest unit alone: "1 day", "2 days", "1 hour", "3 minutes", "1 seconds".
    static std::string TimeFormatSingleElement(TimeSpan span);
    // The largest non-zero component with a one-letter unit ("3d", "5m"); "0" for none.
    static std::string TimeFormatSingleElementShort(TimeSpan span);
    // Whole minutes and the seconds component, unpadded: 125 s -> "2:5".
    static std::string ShortTimeFormatColon(TimeSpan span);
};
