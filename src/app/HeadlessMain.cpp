// lastwall_node: the headless runner alone, for builds without a window (the browser build's
// runner under node). Same options, same event stream as `lastwall --headless`.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::RunOptions options;
    if (auto error = app::ParseCommandLine(args, options)) {
        std::cerr << "lastwall: " << *error << "\n" << app::UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }
    return app::RunHeadless(options, app::GameHooks(), std::cout, std::cerr);
}
