/*
 * Collects a run's input as ScriptStep values and prints them as a script. Steps arrive by two
 * paths, an observer on the engine's input feed and NoteTap for buttons pressed by name, and share
 * one list in order of arrival. Both stamp a step with the time last given to SetTime, so the
 * runner has to move that time on before it feeds anything.
 */
#include "app/InputRecorder.h"

#include <cstdio>
#include <fstream>

#include "engine/core/EventTrace.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace app {

// The observer keeps this object's address, which is why the destructor must remove it.
InputRecorder::InputRecorder() {
    observer_ = engine::Input::AddFeedObserver([this](const engine::Input::FeedNote& note) {
        ScriptStep step;
        step.at = now_;
        if (note.isKey) {
            step.action = ScriptAction::Key;
            step.target = std::string(engine::KeyCodeName(note.key));
        } else {
            // Scripts know three touch actions, so a resting finger is kept as a move to its
            // position, and a phase other than the three tested here ends the touch.
            step.action = note.phase == engine::TouchPhase::Began        ? ScriptAction::TouchDown
                          : note.phase == engine::TouchPhase::Moved      ? ScriptAction::TouchMove
                          : note.phase == engine::TouchPhase::Stationary ? ScriptAction::TouchMove
                                                                         : ScriptAction::TouchUp;
            step.finger = note.fingerId;
            step.x = note.position.x;
            step.y = note.position.y;
        }
        steps_.push_back(std::move(step));
    });
}

InputRecorder::~InputRecorder() {
    engine::Input::RemoveFeedObserver(observer_);
}

void InputRecorder::NoteTap(const std::string& buttonName) {
    ScriptStep step;
    step.at = now_;
    step.action = ScriptAction::Tap;
    step.target = buttonName;
    steps_.push_back(std::move(step));
}

// Each step becomes one object: a tap on "Play" read at 1/60 s prints as {"at": 0.016667, "tap":
// "Play"}.
std::string InputRecorder::ScriptText() const {
    std::string out = "[\n";
    char buf[160];
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const ScriptStep& s = steps_[i];
        // Six decimals of the runner's own time: within the player's tolerance of its frame.
        std::snprintf(buf, sizeof buf, "{\"at\": %.6f, ", s.at);
        out += buf;
        switch (s.action) {
            case ScriptAction::Tap:
                out += "\"tap\": " + engine::JsonQuote(s.target) + "}";
                break;
            case ScriptAction::Key:
                out += "\"key\": " + engine::JsonQuote(s.target) + "}";
                break;
            default: {
                const char* phase = s.action == ScriptAction::TouchDown   ? "down"
                                    : s.action == ScriptAction::TouchMove ? "move"
                                                                          : "up";
                // Nine digits give every float back exactly.
                std::snprintf(buf, sizeof buf,
                              "\"touch\": \"%s\", \"x\": %.9g, \"y\": %.9g, \"finger\": %d}", phase,
                              static_cast<double>(s.x), static_cast<double>(s.y), s.finger);
                out += buf;
            }
        }
        // The comma goes between steps only, as JSON allows none after the last; a run without
        // input gives an empty array.
        out += i + 1 < steps_.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    file << ScriptText();
    // Flushed before the second check, so that an error in writing buffered text, such as a full
    // disk, is seen here and not lost when the file closes.
    file.flush();
    if (!file) {
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace app
