/*
 * Forwards each typed read to the engine's remote configuration with the caller's default, keeping
 * no copy of the values here. The test value goes the same way, with a field of the settings
 * object as its default.
 */
#include "game/settings/RemoteSettings.h"

#include "engine/core/Log.h"
#include "engine/remote/RemoteConfig.h"

std::string RemoteSettings::Get(const std::string& key, const std::string& def) {
    return engine::RemoteConfig::Get(key, def);
}
int RemoteSettings::GetInt(const std::string& key, int def) {
    return engine::RemoteConfig::GetInt(key, def);
}
int64_t RemoteSettings::GetLong(const std::string& key, int64_t def) {
    return engine::RemoteConfig::GetLong(key, def);
}
bool RemoteSettings::GetBool(const std::string& key, bool def) {
    return engine::RemoteConfig::GetBool(key, def);
}
float RemoteSettings::GetFloat(const std::string& key, float def) {
    return engine::RemoteConfig::GetFloat(key, def);
}
double RemoteSettings::GetDouble(const std::string& key, double def) {
    return engine::RemoteConfig::GetDouble(key, def);
}

int RemoteSettings::TestRemoteValue() const {
    return GetInt("TestRemoteValue", testRemoteValue);
}

int RemoteSettings::GetTestRemoteValue() const {
    // Read once, so the logged number and the returned one agree even if the service changes
    // between calls.
    const int value = TestRemoteValue();
    engine::Log("TestRemoteValue: " + std::to_string(value));
    return value;
}
