#include "game/settings/SettingsManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/remote/JsonRemoteConfigService.h"
#include "engine/remote/RemoteConfig.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace {
const SettingsManager* Live() {
    return SettingsManager::Instance();
}
}  // namespace

const GameSettings& SettingsManager::GameSettings() {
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
    const bool sceneValue = HasInstance() ? Instance()->devMode : false;
    return KorvelPrefs::GetBool(SaveKeys::KorvelDevMode, sceneValue);
}

void SettingsManager::SetDevMode(bool value) {
    KorvelPrefs::SetBool(SaveKeys::KorvelDevMode, value);
}

void SettingsManager::ChangeDevMode() {
    if (const SettingsManager* m = Live()) SetDevMode(m->devMode);
}

bool SettingsManager::isIpad() {
    return engine::Screen::height() / engine::Screen::width() < 2;
}

void SettingsManager::Start() {
    StartRemoteConfig();
}

void SettingsManager::StartRemoteConfig() {
    if (remoteConfigFile.empty()) return;
    std::optional<std::filesystem::path> path = engine::Paths::Resolve(remoteConfigFile);
    if (!path) return;  // Resolve logged why
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) {
        engine::Log("Remote config: no " + remoteConfigFile + "; local defaults are used");
        return;
    }
    std::ifstream in(*path, std::ios::binary);
    nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        engine::LogError("Remote config: " + path->string() +
                         " is not a JSON object; local defaults are used");
        return;
    }
    engine::RemoteConfig::Register(std::make_unique<engine::JsonRemoteConfigService>(values));
    engine::Log("Remote config: " + std::to_string(values.size()) + " values from " +
                remoteConfigFile);
}
