/*
 * Answers typed lookups from one JSON object that is fixed at construction. Each getter looks the
 * key up, returns the default without a warning when it is absent, and converts the value only if
 * its JSON type and range fit; otherwise it warns and returns the default. The text getter is the
 * exception, as it takes a value of any type.
 */
#include "engine/remote/JsonRemoteConfigService.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {
void WrongType(const std::string& key, const char* wanted) {
    LogWarning("Remote value '" + key + "' is not " + wanted + "; using the default");
}
}  // namespace

JsonRemoteConfigService::JsonRemoteConfigService(nlohmann::json values)
    : values_(std::move(values)) {
    if (!values_.is_object()) {
        LogError("JsonRemoteConfigService: the values must be a JSON object; none are set");
        values_ = nlohmann::json::object();
    }
}

const nlohmann::json* JsonRemoteConfigService::Find(const std::string& key) const {
    // The pointer leads into values_ and stays valid because no method changes the object later. A
    // key holding JSON null counts as found, so the typed getters warn about it.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

std::string JsonRemoteConfigService::Get(const std::string& key, const std::string& def) {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    // Strings skip dump(), which would add quotation marks and escapes.
    if (v->is_string()) return v->get<std::string>();
    return v->dump();  // a number or flag read as text reads as its JSON text
}

int JsonRemoteConfigService::GetInt(const std::string& key, int def) {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    // A whole number past int64's range reads as a negative one; only one in int's range counts.
    if (v->is_number_integer() &&
        (!v->is_number_unsigned() ||
         v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))) {
        int64_t n = v->get<int64_t>();
        // A parsed 3000000000 is unsigned and already stopped above; -3000000000 is signed, passes
        // that test and is stopped here.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            return static_cast<int>(n);
        }
    }
    WrongType(key, "an int");
    return def;
}

int64_t JsonRemoteConfigService::GetLong(const std::string& key, int64_t def) {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    // 9223372036854775808, one past the maximum, is refused; so is 5.0, which parses as floating
    // point.
    if (v->is_number_integer() &&
        (!v->is_number_unsigned() ||
         v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
        return v->get<int64_t>();
    }
    WrongType(key, "a long");
    return def;
}

bool JsonRemoteConfigService::GetBool(const std::string& key, bool def) {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    WrongType(key, "a bool");
    return def;
}

float JsonRemoteConfigService::GetFloat(const std::string& key, float def) {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (v->is_number()) {
        // Range is judged in double before narrowing: 1e39 gives the default, 0.1 is merely
        // rounded.
        const double d = v->get<double>();
        // A value past float's range would not survive the cast.
        if (std::isnan(d) ||
            std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
            return static_cast<float>(d);
        }
    }
    WrongType(key, "a number");
    return def;
}

double JsonRemoteConfigService::GetDouble(const std::string& key, double def) {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (v->is_number()) return v->get<double>();
    WrongType(key, "a number");
    return def;
}

}  // namespace engine
