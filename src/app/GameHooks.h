// How the runner builds the game and feeds it input: the game's boot and the engine's input.
#pragma once

#include "app/HeadlessRunner.h"

namespace app {
RunnerHooks GameHooks();
// Script steps into the world's input service and UI event system.
ScriptInput EngineScriptInput(engine::World& world);
}  // namespace app
