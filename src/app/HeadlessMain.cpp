// lastwall_node: the headless runner alone, for builds without a window (the browser build's
// runner under node). Same options and event stream as `lastwall --headless`; the pictures
// (--screenshot, --map) need the renderer and are refused.
#include <iostream>

#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "app/ProgramOptions.h"

int main(int argc, char** argv) {
    app::RunOptions options;
    if (auto code = app::ReadProgramOptions(argc, argv, app::ProgramKind::HeadlessOnly, options,
                                            std::cout, std::cerr)) {
        return *code;
    }
    return app::RunHeadless(options, app::GameHooks(), std::cout, std::cerr);
}
