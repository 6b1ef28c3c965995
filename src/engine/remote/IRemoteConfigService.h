// A remote-configuration service: values by key, each getter returning the service's value of
// the key or the default it is given.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual std::string Get(const std::string& key, const std::string& def) = 0;
    virtual int GetInt(const std::string& key, int def) = 0;
    virtual int64_t GetLong(const std::string& key, int64_t def) = 0;
    virtual bool GetBool(const std::string& key, bool def) = 0;
    virtual float GetFloat(const std::string& key, float def) = 0;
    virtual double GetDouble(const std::string& key, double def) = 0;
};

}  // namespace engine
