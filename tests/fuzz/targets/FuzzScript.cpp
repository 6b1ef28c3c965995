// --script files: parsed, then played through input that records nothing.
#include "FuzzCommon.h"
#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SetLogToStderr(false);
    std::vector<app::ScriptStep> steps;
    if (auto error =
            app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), steps)) {
        fuzz::Require(!error->empty(), "a refusal says why");
        return 0;
    }
    // Starts at 1 to compare each step with the one before. Equal times are allowed, and a script
    // of one step or none passes.
    for (size_t i = 1; i < steps.size(); ++i) {
        fuzz::Require(steps[i - 1].at <= steps[i].at, "steps are in time order");
    }
    app::ScriptInput input;
    input.tap = [](const std::string&) { return false; };
    input.touch = [](app::ScriptAction, int, float, float) {};
    input.key = [](const std::string&, bool) { return true; };
    app::ScriptPlayer player(steps, input);
    // The clock only moves forward. The last jumps are huge so that steps with late times come due
    // without thousands of small advances.
    for (double t : {0.0, 0.5, 1.0, 10.0, 1e6, 1e300}) player.Advance(t);
    return 0;
}
