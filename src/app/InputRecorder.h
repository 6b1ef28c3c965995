// --record FILE: every input of a run, as it reaches the game, written as a timed-input script
// that --script plays back. Finger events (the mouse finger as finger 0) and key presses are
// taken from the input service as they are fed in; taps on buttons by name are noted by whoever
// makes them. Each is stamped with the runner time of the frame that reads it.
#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Runner seconds of the frame that reads what is fed from now on.
    void SetTime(double seconds) { now_ = seconds; }
    void NoteTap(const std::string& buttonName);

    const std::vector<ScriptStep>& steps() const { return steps_; }
    // The script as JSON, one step per line, in the order the steps were fed.
    std::string ScriptText() const;
    // Writes the script; false (with the reason) when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::vector<ScriptStep> steps_;
    double now_ = 0.0;
    int observer_ = 0;
};

}  // namespace app
