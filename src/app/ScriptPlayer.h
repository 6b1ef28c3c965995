// Plays a timed-input script into the game: at each frame, every step whose time has come is
// handed to the platform's input (taps on named buttons, touches, key presses).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

struct ScriptInput {
    std::function<bool(const std::string& buttonName)> tap;  // false: no such button
    std::function<void(ScriptAction action, int finger, float x, float y)> touch;
    std::function<bool(const std::string& key, bool down)> key;  // false: unknown key
};

class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptStep> steps, ScriptInput input);

    // Runs the steps due at `seconds` (runner time). Keys pressed at one frame are released at
    // the next. Steps that cannot be carried out are logged as errors.
    void Advance(double seconds);
    bool Finished() const { return next_ >= steps_.size() && keysDown_.empty(); }

private:
    std::vector<ScriptStep> steps_;
    ScriptInput input_;
    std::size_t next_ = 0;
    std::vector<std::string> keysDown_;
};

}  // namespace app
