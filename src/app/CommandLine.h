// The game's command line and the timed-input scripts of the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct RunOptions {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420.f;
    std::string dataDir;  // empty: the user's data folder
    std::vector<std::pair<std::string, std::string>> prefs;
    std::string scriptPath;
    bool events = false;
    std::string screenshotPath;  // --screenshot FILE (needs the renderer)
    std::string wavPath;         // --wav FILE: the run's sound, mixed off-line (headless)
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
