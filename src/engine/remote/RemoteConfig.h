// The place a remote-configuration service is registered (none is, by default), and the game's
// way to read a value by key with a local default: the registered service's value, or the
// default when no service is registered.
//
//   int v = engine::RemoteConfig::GetInt("TestRemoteValue", testRemoteValue);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/remote/IRemoteConfigService.h"

namespace engine {

class RemoteConfig {
public:
    // Takes ownership; replaces any registered service. Null unregisters.
    static void Register(std::unique_ptr<IRemoteConfigService> service);
    static void Unregister() { Register(nullptr); }
    static IRemoteConfigService* service();
    static bool hasService() { return service() != nullptr; }

    static std::string Get(const std::string& key, const std::string& def);
    static int GetInt(const std::string& key, int def);
    static int64_t GetLong(const std::string& key, int64_t def);
    static bool GetBool(const std::string& key, bool def);
    static float GetFloat(const std::string& key, float def);
    static double GetDouble(const std::string& key, double def);
};

}  // namespace engine
