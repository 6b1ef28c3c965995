// The preference store on disk: one SQLite file in WAL mode, one row per key with its
// type, one transaction per write, so a game killed right after a write keeps it.
// Keys and values only ever reach SQL as bound parameters.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend : public PrefsBackend {
public:
    // The layout version kept in the file's user_version.
    static constexpr int kSchemaVersion = 1;

    // Opens the store at `path`, creating it when missing. A file that is not a store of
    // ours (not a database, damaged pages, an unknown table layout) is moved aside to
    // "<path>.damaged" (or "<path>.damaged.2", ...) with a logged error and a fresh store
    // is made in its place. Gives none, with a logged error, when no store can be opened
    // (the folder is missing or unwritable, the file could not be moved aside).
    // `reason` (when given) receives why no store could be opened; a damaged store is logged
    // as before, a store that cannot be written is left to the caller to report.
    static std::unique_ptr<SqlitePrefsBackend> Open(const std::filesystem::path& path,
                                                    std::string* reason = nullptr);
    // The entries of the store at `path`, read without writing anything (no journal, no side
    // files made): for a store on a read-only or full disk, or one another copy owns. The file
    // is closed again once read; every write gives false. Gives none, with `reason`, when the
    // file cannot be read at all (missing, not a store of ours).
    static std::unique_ptr<SqlitePrefsBackend> OpenReadOnly(const std::filesystem::path& path,
                                                            std::string& reason);

    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    const char* Name() const override { return readOnly_ ? "sqlite (read-only)" : "sqlite"; }
    bool ReadOnly() const override { return readOnly_; }
    std::string LastError() const override { return lastError_; }
    std::vector<PrefEntry> LoadAll() override;
    bool Write(std::string_view key, const PrefValue& value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;
    // Folds the write-ahead log back into the main file when nobody is reading.
    void Flush() override;
    bool BeginBatch() override;
    bool EndBatch(bool commit) override;

    const std::filesystem::path& FilePath() const { return path_; }

private:
    enum class OpenStatus { Opened, Damaged, Failed };

    explicit SqlitePrefsBackend(std::filesystem::path path);
    OpenStatus TryOpen(std::string& reason);
    OpenStatus TryOpenReadOnly(const std::string& uri, std::string& reason);
    OpenStatus CheckLayout(std::string& reason, bool& needsTable);
    OpenStatus ReadEntries(std::string& reason);
    void Close();
    bool Busy() const;  // the last failure was another connection's lock
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::vector<PrefEntry> loaded_;
    bool readOnly_ = false;
    std::string lastError_;
};

}  // namespace engine
