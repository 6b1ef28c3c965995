// The key-value preference store the game saves its progress into: integers, floats and
// texts by key. It starts in memory (tests and tools never touch the player's files); the
// app opens the store on disk with OpenInDataDir. Reads come from memory, every write goes
// through to the backend at once.
//
// When the store on disk can be read but not written (a full disk, a read-only folder), the
// saved entries are shown from a read-only copy, every change is kept in memory, and the
// changes are written at the next save point that succeeds: a Set now and then while the
// store refuses, and every Save. One copy of the game owns a data folder at a time (a lock
// file beside the store); a second copy shows the saved entries and writes nothing.
//
// A key holds one type at a time. Reading it as another type gives the default, just as
// reading a missing key does; HasKey is true for a key of any type.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Whether what the player does is being saved.
enum class SaveStatus {
    Saving,         // every change reaches the disk when Set returns
    CannotSave,     // the store refuses writes; changes wait in memory and are retried
    OpenElsewhere,  // another copy of the game owns the data folder; nothing is written
};
const char* SaveStatusName(SaveStatus status);  // "saving", "cannot save", "open elsewhere"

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
    // A save point. Writes are durable when Set returns; this tidies the backend and, while
    // the store refuses, tries once more to write what waits in memory.
    static void Save();

    static SaveStatus Status();
    // Every entry as this run sees it, in key order (tests and tools compare stores with it).
    static std::vector<PrefEntry> Snapshot();
    // Changes (keys set or deleted) that wait in memory for the store to take them.
    static std::size_t PendingChanges();

    // Replaces the store with an empty one in memory (what every process starts with).
    static void UseMemoryBackend();
    // Replaces the store with `backend`, reading all of its entries.
    static void UseBackend(std::unique_ptr<PrefsBackend> backend);
    // Opens the SQLite store at `path` (a damaged file is moved aside, see
    // SqlitePrefsBackend::Open), taking the folder's lock ("<path>.lock") first. Gives true
    // when the stored entries are in use: writable (Saving), read-only because the disk
    // refuses (CannotSave) or because another copy holds the lock (OpenElsewhere). When
    // nothing can be read either, logs an error, keeps preferences in an empty memory store
    // (CannotSave: still retried) and gives false. Entries in use before are dropped.
    static bool OpenFile(const std::filesystem::path& path);
    // OpenFile on a file of the data folder (Paths::Resolve), "prefs.sqlite3" by default.
    static bool OpenInDataDir(std::string_view fileName = kDefaultFileName);

    // "memory", "sqlite" or "sqlite (read-only)" (for logs and tests).
    static const char* BackendName();

    // Every entry, sorted by key (for a run's state hash and for tools).
    static std::vector<PrefEntry> AllEntries();
};

}  // namespace engine
