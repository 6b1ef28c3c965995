// The file of remote settings in the player's data folder (remote_config.json): a JSON object
// of values by key. It is optional by design: a missing file means local defaults, a bad one
// (not JSON, not an object, a folder, unreadable) is logged and means local defaults too.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

struct RemoteConfigRead {
    enum class Outcome { Loaded, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    nlohmann::json values;  // an object when Loaded
    std::string message;    // why it was refused: the file, what was expected, what was found
};

// The text of such a file; `source` names it in the message.
RemoteConfigRead ParseRemoteConfig(const std::string& text, const std::string& source);
RemoteConfigRead ReadRemoteConfigFile(const std::filesystem::path& path);

}  // namespace engine
