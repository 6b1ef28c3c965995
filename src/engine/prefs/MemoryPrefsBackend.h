// A preference backend that keeps everything in memory and forgets it with the process.
// The store starts on it, so tests and tools never touch the player's files by accident.
#pragma once

#include <map>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class MemoryPrefsBackend : public PrefsBackend {
public:
    MemoryPrefsBackend() = default;
    // Starts with these entries (a later entry with the same key wins).
    explicit MemoryPrefsBackend(std::vector<PrefEntry> entries);

    const char* Name() const override { return "memory"; }
    std::vector<PrefEntry> LoadAll() override;
    bool Write(std::string_view key, const PrefValue& value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;

private:
    std::map<std::string, PrefValue, std::less<>> entries_;
};

}  // namespace engine
