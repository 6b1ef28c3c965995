// --pref KEY=VALUE: a preference set before start, typed as the game reads that key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

enum class PrefKind { Int, Bool, Float, Double, String };

// How the game reads a key: the fixed keys and the per-object patterns are known; for any
// other key (upgrade ids, currency keys) the value's own form decides: a whole number is an
// int, a decimal number a float, anything else text.
PrefKind PrefKindForKey(std::string_view key, std::string_view value);

// Writes the preference. Returns an error text when the value does not fit the key's type.
std::optional<std::string> ApplyPref(std::string_view key, std::string_view value);

}  // namespace app
