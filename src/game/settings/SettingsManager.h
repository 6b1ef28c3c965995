// Holds the game's settings assets, the version text and the developer-mode switch, and
// starts the remote configuration before its first frame.
#pragma once

#include <string>

#include "game/session/GameSettings.h"
#include "game/settings/RemoteSettings.h"
#include "toolkit/singleton/MonoSingleton.h"

class SettingsManager : public MonoSingleton<SettingsManager> {
    LW_COMPONENT(SettingsManager)

    ::GameSettings gameSettings;
    ::RemoteSettings remoteSettings;
    std::string version;
    // The default of the "KorvelDevMode" preference.
    bool devMode = false;
    // A JSON object of remote values in the data folder. When the file is there, a service
    // serving it is registered at start; when it is missing, whatever service is registered
    // (none by default) stays. Empty: the file is not looked for.
    std::string remoteConfigFile;

    // The settings of the live manager; the built-in defaults (logged) without one.
    static const ::GameSettings& GameSettings();
    static const ::RemoteSettings& RemoteSettings();
    static std::string Version();

    // The "KorvelDevMode" preference, defaulting to the scene's devMode.
    static bool DevMode();
    static void SetDevMode(bool value);
    // Stores the scene's devMode.
    static void ChangeDevMode();

    // Height / width in whole numbers below 2 (a tablet-shaped screen).
    static bool isIpad();

    // Registers the remote service from remoteConfigFile (see there). A file that is not a
    // JSON object is logged with its name and registers nothing.
    void StartRemoteConfig();

    void Start() override;
};
