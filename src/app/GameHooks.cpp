#include "app/GameHooks.h"

#include "content/ContentCheck.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/World.h"
#include "engine/ui/UiEventSystem.h"
#include "toolkit/wait/KorvelWait.h"
#include "toolkit/wait/KorvelWaitDriver.h"

namespace app {

ScriptInput EngineScriptInput(engine::World& world) {
    ScriptInput in;
    in.tap = [&world](const std::string& name) {
        return world.Service<engine::UiEventSystem>().ClickButtonByName(name);
    };
    in.touch = [&world](ScriptAction action, int finger, float x, float y) {
        engine::TouchPhase phase = action == ScriptAction::TouchDown   ? engine::TouchPhase::Began
                                   : action == ScriptAction::TouchMove ? engine::TouchPhase::Moved
                                                                       : engine::TouchPhase::Ended;
        world.Service<engine::Input>().InjectTouch(finger, phase, x, y);
    };
    in.key = [&world](const std::string& name, bool down) {
        auto code = engine::KeyCodeFromName(name);
        if (!code) return false;
        world.Service<engine::Input>().InjectKey(*code, down);
        return true;
    };
    return in;
}

RunnerHooks GameHooks() {
    RunnerHooks hooks;
    hooks.prepare = []() -> std::optional<std::string> {
        content::GameData data;
        if (auto e = content::LoadGameData(datafile::DataFolder(), data)) return e;
        // A level whose spots stand in each other's way, or whose waves outgrow its nest, is
        // refused before anyone plays it.
        const auto issues = content::CheckShippedContent(datafile::DataFolder(), data.levels);
        if (!issues.empty()) return content::ContentIssuesText(issues);
        content::SetCurrentGameData(data);
        return std::nullopt;
    };
    hooks.boot = [prepare = hooks.prepare](engine::World& world) {
        // Runs that did not go through the start-up check (tools, tests) read the data here;
        // a bad file is logged and the game goes on with what it has.
        if (!content::GameDataLoaded()) {
            if (auto e = prepare()) engine::LogError(*e);
        }
        // Waits run on the hidden driver object of the current world.
        KorvelWait::onFirstNeed = &KorvelWaitDriver::Create;
        // The input and then the interface's pointer handling, before anything asks for them:
        // made on the first touch instead, the interface would start listening a frame after
        // that touch began, and the first click of a run would never press its button.
        world.Service<engine::Input>();
        world.Service<engine::UiEventSystem>();
        content::BootGame(world);
    };
    hooks.input = EngineScriptInput;
    return hooks;
}

}  // namespace app
