// The key-value preference store the game saves its progress into: integers, floats and
// texts by key. It starts in memory (tests and tools never touch the player's files); the
// app opens the store on disk with OpenInDataDir. Reads come from memory, every write goes
// through to the backend at once.
//
// A key holds one type at a time. Reading it as another type gives the default, just as
// reading a missing key does; HasKey is true for a key of any type.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class Prefs {
public:
    static constexpr const char* kDefaultFileName = "prefs.sqlite3";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    // The type a key is stored with, or none for a missing key.
    static std::optional<PrefType> KeyType(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // A save point. Writes are durable when Set returns; this only tidies the backend.
    static void Save();

    // Replaces the store with an empty one in memory (what every process starts with).
    static void UseMemoryBackend();
    // Replaces the store with `backend`, reading all of its entries.
    static void UseBackend(std::unique_ptr<PrefsBackend> backend);
    // Opens the SQLite store at `path` (a damaged file is moved aside, see
    // SqlitePrefsBackend::Open). On failure logs an error, keeps preferences in an empty
    // memory store for the rest of the run, and returns false. Entries of the store in use
    // before are dropped either way.
    static bool OpenFile(const std::filesystem::path& path);
    // OpenFile on a file of the data folder (Paths::Resolve), "prefs.sqlite3" by default.
    static bool OpenInDataDir(std::string_view fileName = kDefaultFileName);

    // "memory" or "sqlite" (for logs and tests).
    static const char* BackendName();

    // Every entry, sorted by key (for a run's state hash and for tools).
    static std::vector<PrefEntry> AllEntries();
};

}  // namespace engine
