// Stand-in for an animator's parameters until the engine has an Animator component: the
// scene wires these to the real animator (a lambda holding a Ref to it). Unwired hooks do
// nothing, so hints and icons work headless; the last values are kept for tests and tools.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct AnimatorHook {
    std::function<void(std::string_view name)> setTrigger;
    std::function<void(std::string_view name, bool value)> setBool;

    // The last trigger fired and the last bool written (name and value).
    std::string lastTrigger;
    std::string lastBoolName;
    bool lastBoolValue = false;

    void SetTrigger(std::string_view name) {
        lastTrigger = name;
        if (setTrigger) setTrigger(name);
    }
    void SetBool(std::string_view name, bool value) {
        lastBoolName = name;
        lastBoolValue = value;
        if (setBool) setBool(name, value);
    }
};
