/*
 * Keeps preferences in a sorted map, so LoadAll gives copies in key order, and its changes always
 * report success.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

MemoryPrefsBackend::MemoryPrefsBackend(std::vector<PrefEntry> entries) {
    for (PrefEntry& entry : entries) entries_[std::move(entry.key)] = std::move(entry.value);
}

std::vector<PrefEntry> MemoryPrefsBackend::LoadAll() {
    std::vector<PrefEntry> all;
    all.reserve(entries_.size());
    for (const auto& [key, value] : entries_) all.push_back({key, value});
    return all;
}

bool MemoryPrefsBackend::Write(std::string_view key, const PrefValue& value) {
    // The map's transparent comparison looks up the string_view directly; a string is built only
    // for a new key.
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    return true;
}

bool MemoryPrefsBackend::Erase(std::string_view key) {
    // Erasing a missing key also counts as success.
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
    return true;
}

bool MemoryPrefsBackend::EraseAll() {
    entries_.clear();
    return true;
}

}  // namespace engine
