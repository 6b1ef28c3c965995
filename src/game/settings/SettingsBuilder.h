// How the content code puts the sound, music, haptics, settings and analytics services into
// the scenes.
//
//   Permanent scene, in the same activation batch that creates the ObjectPooler (the pool
//   reads its templates when it wakes):
//       BuildPermanentServices(world, *permanentScene, *pool);
//   Game scene, each time it is built:
//       SettingsSceneObjects s = BuildAudioAndSettings(world, *gameScene, data);
//       // the screens' "SettingsButton" opens the menu:
//       //   button->onClick -> SettingsUI::ToggleSettingsMenu()   (or s.menu->BindSettingsButton)
#pragma once

#include <string>

#include "game/audio/AudioData.h"
#include "game/session/GameSettings.h"
#include "game/settings/RemoteSettings.h"

namespace engine {
class Canvas;
class Scene;
class Transform;
class World;
}  // namespace engine

class HapticManager;
class KorvelAnalytics;
class MusicManager;
class ObjectPooler;
class SettingsManager;
class SettingsUI;
class SoundManager;
class UiOptions;

struct SettingsSceneData {
    GameSettings gameSettings;
    RemoteSettings remoteSettings;
    std::string version;
    bool devMode = false;
    // Remote values in the data folder, if the file is there (see SettingsManager).
    std::string remoteConfigFile = "remote_config.json";
    AudioData audio = AudioData::Defaults();
    // Above the main screens and their panels.
    int menuSortingOrder = 50;
    // Sprite names of the menu buttons.
    std::string hapticOn = "settings_haptic_on", hapticOff = "settings_haptic_off";
    std::string soundOn = "settings_sound_on", soundOff = "settings_sound_off";
    std::string musicOn = "settings_music_on", musicOff = "settings_music_off";
    // Where UiOptions goes (it hides the currency read-outs under it); its own object when null.
    engine::Transform* optionsParent = nullptr;
};

// Same-frame borrows of what was built.
struct SettingsSceneObjects {
    SettingsManager* settings = nullptr;
    MusicManager* music = nullptr;
    SoundManager* sound = nullptr;
    HapticManager* haptics = nullptr;
    UiOptions* options = nullptr;
    SettingsUI* menu = nullptr;
    engine::Canvas* menuCanvas = nullptr;
};

// The game scene's managers and the settings menu: its own screen canvas "SettingsCanvas"
// with the buttons "HapticButton", "SoundButton" and "MusicButton", closed until opened.
SettingsSceneObjects BuildAudioAndSettings(engine::World& world, engine::Scene& scene,
                                           const SettingsSceneData& data);

// The pool's "SoundObject" and "MusicObject" player templates, and the analytics object.
KorvelAnalytics* BuildPermanentServices(engine::World& world, engine::Scene& scene,
                                        ObjectPooler& pool);
