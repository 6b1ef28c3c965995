/*
 * Drives the settings menu of a built game with toggles and taps, and checks that a switch agrees
 * with its saved pref, its button sprite and, for sound and haptics, the engine state behind it.
 * ToggleSettingsMenu starts tweens that scale the buttons between 0 and 1, so time is stepped
 * before a button is measured at rest or tapped. Saved prefs have to be written before BuildGame
 * to count as the player's earlier choice. SettingsManager's assets, dev mode and tablet check are
 * tested here too.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/audio/HapticManager.h"
#include "game/session/GameManager.h"
#include "game/settings/SettingsManager.h"
#include "game/settings/SettingsUI.h"
#include "support/ServicesFixture.h"
#include "toolkit/save/KorvelPrefs.h"

using namespace engine;

namespace {

std::string SpriteOf(const Ref<Button>& button) {
    return button->GetComponent<Image>()->sprite();
}

// The x scale speaks for the whole button: 0 is closed, 1 is fully open.
float ScaleOf(const Ref<Button>& button) {
    return button->transform()->localScale().x;
}

}  // namespace

TEST_F(ServicesTest, FreshInstallMenuStartsClosedWithEverythingOn) {
    BuildGame();
    world.StepFrames(1);
    SettingsUI* menu = services.menu;
    EXPECT_GT(services.menuCanvas->sortingOrder(), 0);
    EXPECT_FALSE(menu->isMenuOn);
    for (const Ref<Button>& b : {menu->hapticButton, menu->soundButton, menu->musicButton}) {
        EXPECT_EQ(ScaleOf(b), 0.f) << b->name();
    }
    EXPECT_TRUE(world.Service<Haptics>().enabled());
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_EQ(SpriteOf(menu->hapticButton), "settings_haptic_on");
    EXPECT_EQ(SpriteOf(menu->soundButton), "settings_sound_on");
    EXPECT_EQ(SpriteOf(menu->musicButton), "settings_music_on");
    // Closed, its buttons take no taps.
    EXPECT_FALSE(Tap("HapticButton"));
    EXPECT_FALSE(Tap("SoundButton"));
    EXPECT_FALSE(Tap("MusicButton"));
}

TEST_F(ServicesTest, SwitchesAreSavedAndTakeEffect) {
    BuildGame();
    world.StepFrames(2);
    SettingsUI* menu = services.menu;
    Haptics& haptics = world.Service<Haptics>();
    // The history sizes checked below count from here, so a buzz played during start-up cannot
    // upset them.
    haptics.ClearHistory();

    SettingsUI::ToggleSettingsMenu();
    // Half a second lets the delayed pops of all three buttons finish, so the taps below meet
    // buttons of full size.
    world.StepSeconds(0.5f);
    for (const Ref<Button>& b : {menu->hapticButton, menu->soundButton, menu->musicButton}) {
        EXPECT_FLOAT_EQ(ScaleOf(b), 1.f) << b->name();
    }

    ASSERT_TRUE(Tap("HapticButton"));
    // The fallback of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(Prefs::GetInt("IsHapticOn", -1), 0);
    EXPECT_FALSE(haptics.enabled());
    EXPECT_TRUE(haptics.history().empty());  // switching off buzzes nothing
    EXPECT_EQ(SpriteOf(menu->hapticButton), "settings_haptic_off");
    ASSERT_TRUE(Tap("HapticButton"));
    EXPECT_EQ(Prefs::GetInt("IsHapticOn", -1), 1);
    ASSERT_EQ(haptics.history().size(), 1u);  // switching on: one sample at once
    EXPECT_EQ(haptics.history()[0].type, HapticTypes::MediumImpact);

    ASSERT_TRUE(Tap("SoundButton"));
    EXPECT_EQ(Prefs::GetInt("IsSoundOn", -1), 0);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_EQ(SpriteOf(menu->soundButton), "settings_sound_off");
    EXPECT_EQ(Prefs::GetInt("ISMUSICON", -1), -1);  // the music keeps its own switch

    ASSERT_TRUE(Tap("MusicButton"));
    EXPECT_EQ(Prefs::GetInt("ISMUSICON", -1), 0);
    EXPECT_EQ(SpriteOf(menu->musicButton), "settings_music_off");
    ASSERT_TRUE(Tap("MusicButton"));
    EXPECT_EQ(Prefs::GetInt("ISMUSICON", -1), 1);
    EXPECT_EQ(SpriteOf(menu->musicButton), "settings_music_on");
}

TEST_F(ServicesTest, SavedSwitchesAreRestoredAtStart) {
    // These go in before BuildGame, because the saved switches are applied while the game starts
    // up. Written later, they would leave the menu showing its defaults.
    KorvelPrefs::SetBool("IsSoundOn", false);
    KorvelPrefs::SetBool("IsHapticOn", false);
    KorvelPrefs::SetBool("ISMUSICON", false);
    BuildGame();
    world.StepFrames(1);
    SettingsUI* menu = services.menu;
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_FALSE(world.Service<Haptics>().enabled());
    EXPECT_EQ(SpriteOf(menu->hapticButton), "settings_haptic_off");
    EXPECT_EQ(SpriteOf(menu->soundButton), "settings_sound_off");
    EXPECT_EQ(SpriteOf(menu->musicButton), "settings_music_off");

    // With haptics off no cue is felt, though each is still logged.
    LogCapture log;
    HapticManager::ShootHaptic();
    HapticManager::WallDestroyHaptic();
    HapticManager::Haptic(HapticTypes::Success);
    EXPECT_TRUE(world.Service<Haptics>().history().empty());
    EXPECT_TRUE(log.Contains("Shoot Haptic"));
}

TEST_F(ServicesTest, QuickOpenAndCloseKillsTheRunningPops) {
    BuildGame();
    world.StepFrames(1);
    SettingsUI* menu = services.menu;
    SettingsUI::ToggleSettingsMenu();
    world.StepFrames(3);  // the haptic button is growing, the others wait out their delay
    SettingsUI::ToggleSettingsMenu();
    EXPECT_FALSE(menu->isMenuOn);
    // Closing starts every button from full size.
    EXPECT_EQ(ScaleOf(menu->soundButton), 1.f);
    EXPECT_EQ(ScaleOf(menu->musicButton), 1.f);
    // Opening takes no more than half a second, so after a full second a surviving opening tween
    // would have brought its button back to 1.
    world.StepSeconds(1.f);
    // No opening tween survived to pull a button back up.
    for (const Ref<Button>& b : {menu->hapticButton, menu->soundButton, menu->musicButton}) {
        EXPECT_NEAR(ScaleOf(b), 0.f, 1e-5f) << b->name();
    }
    EXPECT_FALSE(Tap("SoundButton"));
}

TEST_F(ServicesTest, SettingsButtonOfTheScreensCanBeBound) {
    BuildGame();
    GameObject* go = world.CreateGameObject("SettingsButton", game);
    go->AddComponent<Image>();
    Button* button = go->AddComponent<Button>();
    // This call is the only link between the button and the menu: the test adds no click handler
    // of its own. The same binding has to open on the first tap and close on the second.
    services.menu->BindSettingsButton(button);
    world.StepFrames(1);
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(services.menu->isMenuOn);
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_FALSE(services.menu->isMenuOn);
}

TEST_F(ServicesTest, ToggleWithoutAMenuIsLoggedNotACrash) {
    LogCapture log;
    // BuildGame is left out, so the static call finds no menu to toggle and has to end in a single
    // warning.
    SettingsUI::ToggleSettingsMenu();
    EXPECT_EQ(log.Count(LogLevel::Warning, "no settings menu"), 1);
}

TEST_F(ServicesTest, SettingsManagerServesItsAssetsAndDevMode) {
    SettingsSceneData data;
    data.gameSettings.BonusCoinAmount = 9;
    data.remoteSettings.testRemoteValue = 4;
    data.version = "1.4.2";
    data.devMode = true;
    BuildGame(data);
    EXPECT_EQ(SettingsManager::GameSettings().BonusCoinAmount, 9);
    EXPECT_EQ(SettingsManager::RemoteSettings().testRemoteValue, 4);
    EXPECT_EQ(SettingsManager::Version(), "1.4.2");
    EXPECT_TRUE(SettingsManager::DevMode());  // the scene value while nothing is stored
    // A stored value outranks the scene's devMode, which stays true here. Storing false gives
    // false, and ChangeDevMode then flips that to true, saved as 1.
    SettingsManager::SetDevMode(false);
    EXPECT_FALSE(SettingsManager::DevMode());
    SettingsManager::ChangeDevMode();
    EXPECT_EQ(Prefs::GetInt("KorvelDevMode", -1), 1);

    struct Case {
        int w, h;
        bool ipad;
    };
    // The shape of the screen decides, not its size: 2048/1536 is 1.33 and 1920/1080 is 1.78, both
    // counted as iPad, while 2160/1080 is 2.0 and 2340/1080 is 2.17, which are not. The limit
    // therefore lies between 1.78 and 2.0.
    for (const Case c : {Case{1536, 2048, true}, Case{1080, 1920, true}, Case{1080, 2160, false},
                         Case{1080, 2340, false}}) {
        Screen::SetResolution(c.w, c.h);
        EXPECT_EQ(SettingsManager::isIpad(), c.ipad) << c.w << "x" << c.h;
    }
    // The resolution is static state, so it is put back for the tests that follow.
    Screen::Reset();
}

// The menu belongs to the main menu: a battle started with it open shows none of its buttons
// and none of them can be tapped; back in the main menu it opens as before.
TEST_F(ServicesTest, LeavingTheMainMenuClosesTheSettingsMenu) {
    BuildGame();
    world.StepFrames(2);
    SettingsUI* menu = services.menu;
    // The state is set to the main menu first, so that the later change to Gameplay really is a
    // departure from it.
    GameManager::SetCurrentState(GameStates::MainMenu);
    SettingsUI::ToggleSettingsMenu();
    world.StepSeconds(0.5f);
    ASSERT_TRUE(menu->isMenuOn);

    GameManager::SetCurrentState(GameStates::Gameplay);
    // One frame is enough here, and the scales must be exactly 0. A toggled close starts from full
    // size and shrinks over time, but leaving the main menu shuts the buttons at once.
    world.StepFrames(1);
    EXPECT_FALSE(menu->isMenuOn);
    for (const Ref<Button>& b : {menu->hapticButton, menu->soundButton, menu->musicButton}) {
        EXPECT_EQ(ScaleOf(b), 0.f) << b->name();
    }
    EXPECT_FALSE(Tap("HapticButton"));
    EXPECT_FALSE(Tap("SoundButton"));

    GameManager::SetCurrentState(GameStates::MainMenu);
    // One toggle has to open the menu again, which works only if leaving also put isMenuOn back to
    // false. Had it stayed true, this call would close the menu instead.
    SettingsUI::ToggleSettingsMenu();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(menu->isMenuOn);
    EXPECT_FLOAT_EQ(ScaleOf(menu->musicButton), 1.f);
}
