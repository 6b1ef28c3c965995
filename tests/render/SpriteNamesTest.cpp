// Every sprite the game names has a drawing of its own: the real game is booted and played
// into a battle, and every image in it (inactive ones, pool templates and the looks that
// switches and buttons change to included) must name a sprite the renderer knows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameHooks.h"
#include "app/ScriptPlayer.h"
#include "economy/BaseUpgradePanel.h"
#include "economy/PlayerUpgradePanel.h"
#include "economy/UpgradeButton.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/settings/SettingsUI.h"
#include "hud/UiButtonAnimation.h"
#include "render/SpriteDrawings.h"

namespace {

// Makes a tap step for the object called `name`, due at `at` seconds on the clock that the frame
// loop hands to the player. Fields not set here keep the step's defaults.
app::ScriptStep TapAt(double at, const char* name) {
    app::ScriptStep s;
    s.at = at;
    s.action = app::ScriptAction::Tap;
    s.target = name;
    return s;
}

}  // namespace

TEST(SpriteNames, EverySpriteTheGameUsesHasADrawing) {
    engine::Prefs::UseMemoryBackend();
    std::set<std::string> names;
    {
        // The inner scope destroys the world before the names are checked. That is harmless
        // because `names` holds copies of the strings, not pointers into the scene.
        engine::World world;
        app::GameHooks().boot(world);
        app::ScriptPlayer player({TapAt(4.5, "StartButton")}, app::EngineScriptInput(world));
        // Adds to one shared set, so the two passes merge and a sprite seen in both counts once.
        auto collect = [&] {
            for (engine::Image* image : world.FindObjectsOfType<engine::Image>(true))
                names.insert(image->sprite());
            for (SettingsUI* s : world.FindObjectsOfType<SettingsUI>(true)) {
                names.insert(
                    {s->hapticOn, s->hapticOff, s->soundOn, s->soundOff, s->musicOn, s->musicOff});
            }
            for (UpgradeButton* b : world.FindObjectsOfType<UpgradeButton>(true)) {
                names.insert({b->backgroundOn.name, b->backgroundOff.name,
                              b->backgroundUnavailable.name, b->currencyOn.name,
                              b->currencyOff.name});
            }
            for (PlayerUpgradePanel* p : world.FindObjectsOfType<PlayerUpgradePanel>(true)) {
                names.insert({p->buttonDefaultSprite.name, p->buttonDisableSprite.name});
            }
            for (BaseUpgradePanel* p : world.FindObjectsOfType<BaseUpgradePanel>(true)) {
                names.insert({p->buttonDefaultSprite.name, p->buttonDisableSprite.name});
            }
            for (UiButtonAnimation* a : world.FindObjectsOfType<UiButtonAnimation>(true)) {
                names.insert({a->disableSprite, a->pressedSprite});
            }
        };
        double t = 0.0;
        for (int frame = 0; frame < 60 * 7; ++frame) {
            // The player gets the frame's start time before the world steps, so a due tap is in
            // place when that frame runs.
            player.Advance(t);
            world.StepFrames(1);
            t += 1.0 / 60.0;
            // The samples fall at about 3 s and 7 s. The tap at 4.5 s comes near frame 270, so it
            // lies between frame 180 and frame 419.
            if (frame == 60 * 3 || frame == 60 * 7 - 1) collect();  // the menu, then the battle
        }
        world.Quit();
    }
    engine::Prefs::UseMemoryBackend();
    // Guards the loop below, which would pass without checking anything if the set came back
    // empty.
    EXPECT_GE(names.size(), 10u) << "the game's images were not found";
    for (const std::string& name : names) {
        EXPECT_NE(render::FindSpriteDrawing(name), nullptr)
            << "sprite \"" << name << "\" has no drawing";
    }
}
