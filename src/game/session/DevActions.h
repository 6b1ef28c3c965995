// Developer keys for trying the session's ends without playing them: O ends the game as a
// death would, L completes the level as the nuclear strike would. They work only in
// developer mode (the saved "KorvelDevMode" = 1, or `--dev` for one run); scripts and tests
// that use them turn it on.
#pragma once

#include "engine/scene/World.h"

class DevActions : public engine::Component {
    LW_COMPONENT(DevActions)
public:
    static constexpr const char* DevModeKey = "KorvelDevMode";

    // The saved switch is 1, or this run was started in developer mode.
    static bool IsDevMode();
    // `--dev`: developer mode for this run only (nothing is saved).
    static void SetDevModeForRun(bool on);

    void Update() override;

private:
    static inline bool devModeForRun_ = false;
};
