#include "app/GameHooks.h"

#include "engine/scene/World.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

namespace app {

RunnerHooks GameHooks() {
    RunnerHooks hooks;
    hooks.boot = [](engine::World&) {
        // Waits run on the hidden driver object of the current world.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
    };
    return hooks;
}

}  // namespace app
