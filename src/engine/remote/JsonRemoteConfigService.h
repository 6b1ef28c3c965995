// A remote-configuration service whose values come from a JSON object held locally: the
// headless runner and tests register one to play with overridden values. A key whose value
// has the wrong type for the getter gives the default, with a logged warning.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/remote/IRemoteConfigService.h"

namespace engine {

class JsonRemoteConfigService : public IRemoteConfigService {
public:
    // Anything but an object is logged and taken as an empty object.
    explicit JsonRemoteConfigService(nlohmann::json values);

    std::string Get(const std::string& key, const std::string& def) override;
    int GetInt(const std::string& key, int def) override;
    int64_t GetLong(const std::string& key, int64_t def) override;
    bool GetBool(const std::string& key, bool def) override;
    float GetFloat(const std::string& key, float def) override;
    double GetDouble(const std::string& key, double def) override;

private:
    const nlohmann::json* Find(const std::string& key) const;
    nlohmann::json values_;
};

}  // namespace engine
