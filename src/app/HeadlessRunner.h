// The headless runner: the real game without a window, in frames of exactly 1/60 s, driven by
// the command line (seed, screen, data folder, preferences, a timed-input script) and
// reporting game events as JSON lines.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "app/bot/BotSettings.h"

namespace engine {
class World;
}
namespace bot {
class AutoPlayer;
}

namespace app {

inline constexpr float kHeadlessFrame = 1.f / 60.f;
inline constexpr double kDefaultHeadlessSeconds = 10.0;
// An autoplay run with no length given stops when its levels are won, or after this many game
// seconds for each level asked for.
inline constexpr double kAutoplaySecondsPerLevel = 40.0 * 60.0;

struct RunnerHooks {
    // Reads what the game needs before it starts (its data files); a message means the run
    // stops with exit code 2.
    std::function<std::optional<std::string>()> prepare;
    // Builds the game in the world (its scenes); called once before the first frame.
    std::function<void(engine::World&)> boot;
    // Connects script steps to the world's input; empty members log each step as not possible.
    std::function<ScriptInput(engine::World&)> input;
    // Called after every frame (tests look at the world here); return false to stop early.
    std::function<bool(engine::World&)> afterFrame;
};

// Everything that can be wrong with a run's input is checked before the game starts: the
// script, the game's data (hooks.prepare), the data folder, the preferences; then the seed is
// set. Returns 0, or 2 with the message on `err`.
int PrepareRun(const RunOptions& options, const RunnerHooks& hooks, std::vector<ScriptStep>& steps,
               std::ostream& err);

class InputRecorder;

// The input with every tap that pressed a button noted in the recording (when there is one).
ScriptInput RecordedInput(ScriptInput input, InputRecorder* recorder);
bot::BotSettings BotSettingsOf(const RunOptions& options);
// Writes the run's recording and report as the options ask; a message when one cannot be.
std::optional<std::string> WriteRunRecords(const RunOptions& options, const InputRecorder* recorder,
                                           const bot::AutoPlayer* autoplayer);

// Runs the game as the options say. Returns the process exit code: 0, or 2 for a bad
// preference value or an unreadable or malformed script (with the message on `err`).
int RunHeadless(const RunOptions& options, const RunnerHooks& hooks, std::ostream& out,
                std::ostream& err);

}  // namespace app
