/*
 * Walks the list of timed steps with one index that only moves forward and passes each due step to
 * the input callbacks. Steps run in list order, so a step with a later time holds back those
 * behind it. Keys pressed in one Advance are released at the start of the next, so a script ending
 * in a key needs one more call before it is finished.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/Log.h"

namespace app {

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, ScriptInput input)
    : steps_(std::move(steps)), input_(std::move(input)) {}

void ScriptPlayer::Advance(double seconds) {
    for (const std::string& k : keysDown_) {
        if (input_.key) input_.key(k, false);
    }
    keysDown_.clear();
    // A small tolerance so a step "at": 2.5 lands on the frame at 2.5 s despite rounding.
    while (next_ < steps_.size() && steps_[next_].at <= seconds + 1e-6) {
        const ScriptStep& s = steps_[next_++];
        switch (s.action) {
            case ScriptAction::Tap:
                if (!input_.tap || !input_.tap(s.target)) {
                    engine::LogError("script: no active button named \"" + s.target + "\" to tap");
                }
                break;
            case ScriptAction::TouchDown:
            case ScriptAction::TouchMove:
            case ScriptAction::TouchUp:
                if (input_.touch) input_.touch(s.action, s.finger, s.x, s.y);
                break;
            case ScriptAction::Key:
                // Only a key the input accepted is remembered, so an unknown one gets no release.
                if (input_.key && input_.key(s.target, true)) {
                    keysDown_.push_back(s.target);
                } else {
                    engine::LogError("script: unknown key \"" + s.target + "\"");
                }
                break;
        }
    }
}

}  // namespace app
