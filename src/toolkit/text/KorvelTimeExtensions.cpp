/*
 * Writes durations as text in four styles. Each formatter first has Split cut the span into whole
 * components, then tests them from days downwards and prints from the first one that is positive.
 * Fractions and smaller units are dropped, not rounded.
 */
#include "toolkit/text/KorvelTimeExtensions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace {

// A span cut into clock components, counted in whole ticks of 100 ns as the timers store
// them; components keep the sign of the span.
struct Parts {
    int64_t days;
    int64_t hours;
    int64_t minutes;
    int64_t seconds;
    // The whole span in minutes, not wrapped at 60 like the minutes component.
    int64_t totalMinutes;
};

// Cuts with integer division, which truncates towards zero. 90061.9 s becomes 90061 whole seconds:
// 1 day, 1 hour, 1 minute, 1 second, and 1501 total minutes.
Parts Split(KorvelTimeExtensions::TimeSpan span) {
    constexpr int64_t kTicksPerSecond = 10'000'000;
    constexpr double kMaxSeconds = 9.2e11;  // keeps the tick count inside 64 bits
    double s = span.count();
    // Must come before the limits: fmin returns its other argument for NaN, which would turn NaN
    // into the longest span allowed.
    if (std::isnan(s)) s = 0.0;
    s = std::fmax(-kMaxSeconds, std::fmin(kMaxSeconds, s));
    const int64_t ticks = static_cast<int64_t>(s * static_cast<double>(kTicksPerSecond));
    const int64_t totalSeconds = ticks / kTicksPerSecond;
    return {totalSeconds / 86400, (totalSeconds / 3600) % 24, (totalSeconds / 60) % 60,
            totalSeconds % 60, totalSeconds / 60};
}

}  // namespace

std::string KorvelTimeExtensions::TimeFormat(TimeSpan span, bool isShort) {
    const Parts p = Split(span);
    if (p.days >= 1) {
        // The second unit is printed even when zero, so exactly one day reads "1d 0h".
        // fmt::runtime is needed because the format is picked at run time and can't be checked at
        // compile time.
        return fmt::format(fmt::runtime(isShort ? "{0}d {1}h" : "{0}d {1}hr"), p.days, p.hours);
    }
    if (p.hours > 0) {
        return fmt::format(fmt::runtime(isShort ? "{0}h {1}m" : "{0}hr {1}min"), p.hours,
                           p.minutes);
    }
    if (p.minutes > 0) {
        return fmt::format(fmt::runtime(isShort ? "{0}m {1}s" : "{0}min {1}sec"), p.minutes,
                           p.seconds);
    }
    return fmt::format(fmt::runtime(isShort ? "{0}s" : "{0}sec"), p.seconds);
}

std::string KorvelTimeExtensions::TimeFormatSingleElement(TimeSpan span) {
    const Parts p = Split(span);
    // 47 hours still read "1 day", as the remaining 23 are ignored.
    if (p.days >= 1) return fmt::format(fmt::runtime(p.days == 1 ? "{0} day" : "{0} days"), p.days);
    if (p.hours > 0)
        return fmt::format(fmt::runtime(p.hours == 1 ? "{0} hour" : "{0} hours"), p.hours);
    if (p.minutes > 0) {
        return fmt::format(fmt::runtime(p.minutes == 1 ? "{0} minute" : "{0} minutes"), p.minutes);
    }
    return fmt::format("{0} seconds", p.seconds);
}

std::string KorvelTimeExtensions::TimeFormatSingleElementShort(TimeSpan span) {
    const Parts p = Split(span);
    if (p.days > 0) return fmt::format("{0}{1}", p.days, "d");
    if (p.hours > 0) return fmt::format("{0}{1}", p.hours, "h");
    if (p.minutes > 0) return fmt::format("{0}{1}", p.minutes, "m");
    if (p.seconds > 0) return fmt::format("{0}{1}", p.seconds, "s");
    // Reached by zero, by spans under one second and by negative ones.
    return "0";
}

std::string KorvelTimeExtensions::ShortTimeFormatColon(TimeSpan span) {
    const Parts p = Split(span);
    // Hours go into the minutes: 3725 s reads "62:5".
    return fmt::format("{0}:{1}", p.totalMinutes, p.seconds);
}
