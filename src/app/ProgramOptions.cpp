/*
 * Turns the command line into run options and decides whether the program goes on: an error wins
 * over --help, and only an empty result means that it should run.
 */
#include "app/ProgramOptions.h"

#include <string>
#include <vector>

namespace app {

std::optional<int> ReadProgramOptions(int argc, const char* const* argv, ProgramKind kind,
                                      RunOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args;
    // argv[0], the program's name, is skipped; a null argv or an argc below 2 gives an empty list,
    // which is parsed all the same.
    if (argv && argc > 1) args.assign(argv + 1, argv + argc);
    std::optional<std::string> error = ParseCommandLine(args, options);
    // Without a renderer a picture asked for would silently never be written.
    if (!error && kind == ProgramKind::HeadlessOnly && !options.help) {
        if (options.mapLevel) {
            error = "--map needs the game's renderer; this build has none";
        } else if (!options.screenshotPath.empty()) {
            error = "--screenshot needs the game's renderer; this build has none";
        }
    }
    if (error) {
        err << "lastwall: " << *error << "\n" << UsageText();
        return 2;
    }
    if (options.help) {
        out << UsageText();
        return 0;
    }
    return std::nullopt;
}

}  // namespace app
