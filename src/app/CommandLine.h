// The game's command line and the timed-input scripts of the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline constexpr float kDefaultDpi = 420.f;

struct RunOptions {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // One default screen for every run mode (headless, window, screenshot).
    float dpi = kDefaultDpi;
    bool screenGiven = false;  // --screen was given (the window opens at that size)
    bool dpiGiven = false;     // --dpi was given (the window uses it, not the display's)
    bool dev = false;          // --dev: developer mode for this run
    std::string dataDir;       // empty: the user's data folder
    std::vector<std::pair<std::string, std::string>> prefs;
    std::string scriptPath;
    bool events = false;
    std::string screenshotPath;  // --screenshot FILE (needs the renderer)
    std::string language;        // --lang zh|en; empty: the saved choice (Chinese by default)
    // The player bot and the run's records (--autoplay, --levels, --bot-aim-error,
    // --bot-reaction, --record, --state-hash, --report).
    bool autoplay = false;
    std::optional<int> levels;  // with --autoplay: stop after this many levels are won
    float botAimErrorDegrees = 0.f;
    float botReactionSeconds = 0.f;
    std::string recordPath;
    bool stateHash = false;
    std::string reportPath;
    std::string wavPath;  // --wav FILE: the run's sound, mixed off-line (headless)
    std::optional<int>
        mapLevel;  // --map N: draw level N (1 = the first) from above into --screenshot
};

// Parses argv[1..]. On failure returns the message to print (the caller exits with code 2).
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& args, RunOptions& out);
std::string UsageText();

enum class ScriptAction { Tap, TouchDown, TouchMove, TouchUp, Key };

struct ScriptStep {
    double at = 0.0;  // runner seconds since start
    ScriptAction action = ScriptAction::Tap;
    std::string target;  // button object name (Tap) or key name (Key)
    float x = 0.f, y = 0.f;
    int finger = 0;
};

// Parses a script (a JSON array of steps) and sorts it by time, keeping the file's order for
// steps at the same time. On failure returns a message naming the step and the field.
std::optional<std::string> ParseScript(std::string_view json, std::vector<ScriptStep>& out);

}  // namespace app
