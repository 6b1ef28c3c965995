// The command line of both programs, the game (`lastwall`) and the runner without a window
// (`lastwall_node`): parsed once, the usage printed for --help, a bad argument answered with
// its message, the usage and exit code 2.
#pragma once

#include <optional>
#include <ostream>

#include "app/CommandLine.h"

namespace app {

enum class ProgramKind {
    Game,          // the window, the off-screen renderer and the headless runner
    HeadlessOnly,  // the headless runner alone: no renderer for --screenshot or --map
};

// Reads argv[1..] into `options`. Returns the exit code when the program ends here (0 after
// --help, the usage on `out`; 2 for a bad argument, "lastwall: <why>" and the usage on
// `err`), or nothing when the program is to run with the options.
std::optional<int> ReadProgramOptions(int argc, const char* const* argv, ProgramKind kind,
                                      RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
