/*
 * Gives static access to the settings held by the live manager, with fallbacks when there is none,
 * and keeps developer mode in the preferences. Start tries to read the optional remote file; only
 * a file that was read successfully leads to a registered service, and each other outcome returns
 * early with the current service untouched.
 */
#include "game/settings/SettingsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/remote/JsonRemoteConfigService.h"
#include "engine/remote/RemoteConfig.h"
#include "engine/remote/RemoteConfigFile.h"
#include "game/session/DevActions.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace {
const SettingsManager* Live() {
    return SettingsManager::Instance();
}
}  // namespace

const GameSettings& SettingsManager::GameSettings() {
    // Static because a reference is returned and must outlive the call. The leading :: is needed,
    // as the method of the same name hides the type inside the class.
    static const ::GameSettings defaults;
    const SettingsManager* m = Live();
    return m ? m->gameSettings : defaults;
}

const RemoteSettings& SettingsManager::RemoteSettings() {
    static const ::RemoteSettings defaults;
    const SettingsManager* m = Live();
    return m ? m->remoteSettings : defaults;
}

std::string SettingsManager::Version() {
    const SettingsManager* m = Live();
    return m ? m->version : std::string();
}

bool SettingsManager::DevMode() {
    // The order sets the priority: DevActions first, then the saved preference, then the scene's
    // value. Saving false therefore has no effect while DevActions reports developer mode.
    if (DevActions::IsDevMode()) return true;  // --dev for this run, or the saved switch
    const bool sceneValue = HasInstance() ? Instance()->devMode : false;
    return KorvelPrefs::GetBool(SaveKeys::KorvelDevMode, sceneValue);
}

void SettingsManager::SetDevMode(bool value) {
    KorvelPrefs::SetBool(SaveKeys::KorvelDevMode, value);
}

void SettingsManager::ChangeDevMode() {
    // Overwrites the saved preference with the scene's value; without a live manager the
    // preference is left alone.
    if (const SettingsManager* m = Live()) SetDevMode(m->devMode);
}

bool SettingsManager::isIpad() {
    // The division drops the fraction: 2048 by 1536 gives 1 and true, 2436 by 1125 gives 2 and
    // false. A 1920 by 1080 screen also gives 1 and counts as true.
    return engine::Screen::height() / engine::Screen::width() < 2;
}

void SettingsManager::Start() {
    StartRemoteConfig();
}

void SettingsManager::StartRemoteConfig() {
    if (remoteConfigFile.empty()) return;
    std::optional<std::filesystem::path> path = engine::Paths::Resolve(remoteConfigFile);
    if (!path) return;  // Resolve logged why
    engine::RemoteConfigRead read = engine::ReadRemoteConfigFile(*path);
    if (read.outcome == engine::RemoteConfigRead::Outcome::Missing) {
        engine::Log("Remote config: no " + remoteConfigFile + "; local defaults are used");
        return;
    }
    if (read.outcome == engine::RemoteConfigRead::Outcome::Refused) {
        // Remote settings are optional: a bad file changes nothing but is worth a look.
        engine::LogWarning("Remote config: " + read.message + "; local defaults are used");
        return;
    }
    nlohmann::json values = std::move(read.values);
    // The values are passed without a move because size() is still read for the log line below; a
    // moved-from JSON value would report 0.
    engine::RemoteConfig::Register(std::make_unique<engine::JsonRemoteConfigService>(values));
    engine::Log("Remote config: " + std::to_string(values.size()) + " values from " +
                remoteConfigFile);
}
