// Where the preference store keeps its entries. Prefs reads every entry once when a
// backend is put in place and serves reads from memory; each write goes straight through
// to the backend.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The three kinds of value the store holds; the index is the stored type
// (0 int, 1 float, 2 string).
using PrefValue = std::variant<int, float, std::string>;

enum class PrefType { Int = 0, Float = 1, String = 2 };

inline PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index());
}

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // A short name for logs and tests: "memory", "sqlite".
    virtual const char* Name() const = 0;
    // Every stored entry. Called once, when the backend becomes the store.
    virtual std::vector<PrefEntry> LoadAll() = 0;
    // Each of these is durable when it returns true; on false the backend has logged why.
    virtual bool Write(std::string_view key, const PrefValue& value) = 0;
    virtual bool Erase(std::string_view key) = 0;
    virtual bool EraseAll() = 0;
    // Optional housekeeping at a save point; writes are already durable without it.
    virtual void Flush() {}
    // Several writes as one: all land or none (used to write what waited for a full disk in
    // one go, so it needs only a little room). EndBatch(false) drops what the batch wrote.
    virtual bool BeginBatch() { return true; }
    virtual bool EndBatch(bool commit) { return commit; }
    // A backend that shows stored entries but takes no writes (a store on a read-only or full
    // disk, or one another copy of the game owns): every write gives false.
    virtual bool ReadOnly() const { return false; }
    // Why the last write gave false ("database or disk is full"), for the log.
    virtual std::string LastError() const { return {}; }
};

}  // namespace engine
