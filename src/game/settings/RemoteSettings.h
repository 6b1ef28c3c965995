// Settings whose values a remote-configuration service may override: each getter returns the
// registered service's value of the key, or the local default it is given when no service is
// registered. The service is read at every call, so a service registered later is seen at once.
#pragma once

#include <cstdint>
#include <string>

struct RemoteSettings {
    // The local default of "TestRemoteValue".
    int testRemoteValue = 0;

    static std::string Get(const std::string& key, const std::string& def);
    static int GetInt(const std::string& key, int def);
    static int64_t GetLong(const std::string& key, int64_t def);
    static bool GetBool(const std::string& key, bool def);
    static float GetFloat(const std::string& key, float def);
    static double GetDouble(const std::string& key, double def);

    // GetInt("TestRemoteValue", testRemoteValue).
    int TestRemoteValue() const;
    // The same, written to the log as "TestRemoteValue: <value>".
    int GetTestRemoteValue() const;
};
