// remote_config.json in the data folder, and every getter on every key it holds.
#include "FuzzCommon.h"
#include "engine/core/Log.h"
#include "engine/remote/JsonRemoteConfigService.h"
#include "engine/remote/RemoteConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SetLogToStderr(false);
    engine::RemoteConfigRead read =
        engine::ParseRemoteConfig(fuzz::Text(data, size), "remote_config.json");
    // Text that is already in hand leaves two outcomes, Loaded or Refused; any other one stops the
    // run before the message is looked at.
    if (read.outcome != engine::RemoteConfigRead::Outcome::Loaded) {
        fuzz::Require(read.outcome == engine::RemoteConfigRead::Outcome::Refused,
                      "a text is read or refused");
        fuzz::RequireClearMessage(read.message, "remote_config.json");
        return 0;
    }
    // Has to come before the loop below, because key() works on the iterators of an object only.
    fuzz::Require(read.values.is_object(), "loaded values are an object");
    std::vector<std::string> keys;
    for (auto it = read.values.begin(); it != read.values.end(); ++it) keys.push_back(it.key());
    // Drives the getters towards their defaults, and gives even an empty object one round.
    keys.push_back("missing key");
    engine::JsonRemoteConfigService service(read.values);
    // Each key goes through all six getters whatever its value is, so a text is also asked for as
    // a number and a list as a bool.
    for (const std::string& key : keys) {
        (void)service.Get(key, "default");
        (void)service.GetInt(key, 1);
        (void)service.GetLong(key, 2);
        (void)service.GetBool(key, true);
        (void)service.GetFloat(key, 3.f);
        (void)service.GetDouble(key, 4.0);
    }
    return 0;
}
