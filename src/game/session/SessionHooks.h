// Where the session reaches the screens and the analytics: the loading cover (shown before a
// reload, faded out after a load) and the level reports. The screen manager and the analytics
// install these when they start; unset, the cover is skipped (the callback runs at once) and
// reports go nowhere, so the session also runs without them (tests, tools).
#pragma once

#include <functional>

struct SessionHooks {
    enum class LevelReport { Start, Fail, Complete };

    static inline std::function<void(std::function<void()> onShown)> showLoadingCover;
    static inline std::function<void()> hideLoadingCover;
    static inline std::function<void(LevelReport, int levelNumber)> reportLevel;

    static void ShowLoadingCover(std::function<void()> onShown) {
        if (showLoadingCover) {
            showLoadingCover(std::move(onShown));
        } else if (onShown) {
            onShown();
        }
    }
    static void HideLoadingCover() {
        if (hideLoadingCover) hideLoadingCover();
    }
    static void ReportLevel(LevelReport report, int levelNumber) {
        if (reportLevel) reportLevel(report, levelNumber);
    }
};
