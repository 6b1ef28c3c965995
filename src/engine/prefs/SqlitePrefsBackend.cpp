/*
 * Keeps preference entries in a one-table SQLite database and turns each change into one prepared
 * statement. Open runs TryOpen, which checks the layout before altering anything, sets the journal
 * mode, creates the table if needed, prepares the write statements and fills loaded_; LoadAll then
 * hands those entries over. A damaged store is renamed and the opening is tried again on a fresh
 * file. OpenReadOnly reads the entries through a read-only connection and closes it, leaving an
 * object that refuses changes. Write, Erase and EraseAll share Step, which records a failure in
 * lastError_; BeginBatch and EndBatch put a transaction around several of them.
 */
#include "engine/prefs/SqlitePrefsBackend.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/FileBackend.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Two copies creating the store at once (before either holds the folder's lock) must not
// clash: the write lock is taken first and the table made only if the other did not.
constexpr const char* kCreateStore =
    "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL, value); PRAGMA user_version=1; COMMIT";
// The key is the primary key, so a second write of it replaces the whole row. Type and value
// therefore change together, and a key that goes from int to string leaves no old type behind.
constexpr const char* kWrite =
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM prefs";
constexpr const char* kReadAll = "SELECT key, type, value FROM prefs";

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT. Without the mask, the extended codes switched on after opening
// would not match.
bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL.
const char* TextPointer(std::string_view text) {
    return text.data() ? text.data() : "";
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// A statement that lives for one call; finalised on every path out.
class Statement {
public:
    // A constructor cannot return a result, so the prepare code goes out through rc, which callers
    // must check before stepping. After a failed prepare s_ stays null, and finalising a null
    // statement does nothing.
    Statement(sqlite3* db, const char* sql, int& rc) {
        rc = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    ~Statement() { sqlite3_finalize(s_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// First free name among "<path>.damaged", "<path>.damaged.2", ...
fs::path AsideName(const fs::path& path) {
    std::error_code ec;
    fs::path candidate = path.string() + ".damaged";
    // With ".damaged" and ".damaged.2" already there, the loop builds ".damaged.3", finds it free
    // and stops. Earlier damaged stores thus keep their files.
    for (int n = 2; fs::exists(candidate, ec) && n < 1000; ++n) {
        candidate = path.string() + ".damaged." + std::to_string(n);
    }
    return candidate;
}

// Moves the store and its side files (write-ahead log, shared memory) aside together.
bool MoveAside(const fs::path& path, fs::path& aside, std::string& error) {
    aside = AsideName(path);
    std::error_code ec;
    // The main file goes first: if this rename fails, nothing has moved and the store is still
    // complete with its side files.
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A write-ahead log left under the old name would sit beside the new store that is about to be
    // created there. Each side file takes the new base name plus its suffix, so SQLite still finds
    // it next to the moved store; one that cannot be renamed is deleted.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = path.string() + suffix;
        if (fs::exists(side, ec)) {
            fs::rename(side, aside.string() + suffix, ec);
            if (ec) fs::remove(side, ec);
        }
    }
    return true;
}

}  // namespace

SqlitePrefsBackend::SqlitePrefsBackend(fs::path path) : path_(std::move(path)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    Close();
}

// Reads the code of the latest call on the connection, so it has to be asked before Close, after
// which it gives false. SQLITE_BUSY_SNAPSHOT, 517, masks to 5 and counts as SQLITE_BUSY.
bool SqlitePrefsBackend::Busy() const {
    if (db_ == nullptr) return false;
    const int primary = sqlite3_extended_errcode(db_) & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Statements are finalised before the connection, because sqlite3_close refuses to close one that
// still has statements. Everything is set back to null, so calling it again is harmless; TryOpen
// and TryOpenReadOnly both start with it, and the destructor ends with it.
void SqlitePrefsBackend::Close() {
    sqlite3_finalize(write_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    write_ = erase_ = eraseAll_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

// Gives a writable backend with its entries already read, or null. Only a Damaged result moves the
// file; a Failed one, such as a refused permission, leaves it in place, since its contents may be
// intact.
std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const fs::path& path,
                                                             std::string* whyNot) {
    std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(path));
    std::string reason;
    OpenStatus status = backend->TryOpen(reason);
    // Another copy making or changing the store at this moment: wait for it a little (only at
    // start-up; some lock waits are refused at once rather than waited out by the timeout).
    for (int tries = 0; status == OpenStatus::Failed && backend->Busy() && tries < 200; ++tries) {
        // At most 200 pauses of 10 ms, so about two seconds of sleep, on top of the lock waits
        // inside TryOpen itself.
        sqlite3_sleep(10);
        reason.clear();
        status = backend->TryOpen(reason);
    }
    if (status == OpenStatus::Damaged) {
        // The connection must let go of the file before the rename; Windows, for one, normally
        // refuses to rename a file that is open.
        backend->Close();
        fs::path aside;
        std::string moveError;
        if (!MoveAside(path, aside, moveError)) {
            LogError("Prefs: the store " + path.string() + " is damaged (" + reason +
                     ") and could not be moved aside (" + moveError +
                     "); keeping preferences in memory only");
            return nullptr;
        }
        LogError("Prefs: the store " + path.string() + " is damaged (" + reason +
                 "); moved it aside to " + aside.string() + " and starting from defaults");
        reason.clear();
        // The path is free now, so this call creates a new file and builds an empty table in it.
        // It is tried once: a second failure of any kind ends in null.
        status = backend->TryOpen(reason);
    }
    if (status != OpenStatus::Opened) {
        if (whyNot != nullptr) {
            *whyNot = reason;
        } else {
            LogError("Prefs: cannot open the store " + path.string() + ": " + reason +
                     "; keeping preferences in memory only");
        }
        return nullptr;
    }
    return backend;
}

// Gives a backend that holds the entries but no open connection, or null with the reasons of both
// attempts joined by "; ". Damage is treated like any other failure here, and the file is neither
// moved nor changed. When the second attempt succeeds, reason still holds the message of the
// first, so the pointer alone tells success.
std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::OpenReadOnly(const fs::path& path,
                                                                     std::string& reason) {
    std::error_code ec;
    // Checked first so that a missing store gives a plain reason instead of two SQLite messages.
    if (!fs::is_regular_file(path, ec)) {
        reason = "there is no store file";
        return nullptr;
    }
    std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(path));
    backend->readOnly_ = true;
    // Read-only first, which still sees what the write-ahead log holds; where not even the
    // shared-memory file can be made (a full disk), the file alone as it stands.
    std::string uri = "file:";
    // In a URI, '?' starts the parameters, '#' the fragment and '%' an escape, so a folder named
    // "a#b" would cut the path short. It becomes "a%23b". The buffer fits exactly: a percent sign,
    // two hex digits and the final zero.
    for (char c : path.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    OpenStatus status = backend->TryOpenReadOnly(uri + "?mode=ro", reason);
    if (status != OpenStatus::Opened) {
        std::string second;
        // With immutable=1 SQLite takes no locks and does not look at the write-ahead log, so
        // changes that exist only in that log are not seen on this path.
        status = backend->TryOpenReadOnly(uri + "?immutable=1", second);
        if (status != OpenStatus::Opened) reason += "; " + second;
    }
    // The entries are already in loaded_, so the connection is no longer needed. LoadAll works
    // without it, and the write methods refuse because of readOnly_.
    backend->Close();
    if (status != OpenStatus::Opened) return nullptr;
    return backend;
}

SqlitePrefsBackend::OpenStatus SqlitePrefsBackend::TryOpenReadOnly(const std::string& uri,
                                                                   std::string& reason) {
    Close();
    loaded_.clear();
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenStatus::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    bool needsTable = false;
    OpenStatus status = CheckLayout(reason, needsTable);
    // A read-only connection cannot create the table, so a store without one counts as opened with
    // loaded_ left empty.
    if (status != OpenStatus::Opened || needsTable) return status;  // an empty store: no entries
    return ReadEntries(reason);
}

// Can be called again on the same object, as Open does: it closes the earlier connection and drops
// entries already read. The steps depend on their order, since the layout check must come before
// any change and the table must exist before statements naming it are prepared.
SqlitePrefsBackend::OpenStatus SqlitePrefsBackend::TryOpen(std::string& reason) {
    Close();
    loaded_.clear();
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually gives a handle even when opening fails, and its message is the more exact
    // one. The handle is still released by Close, at the next try or in the destructor.
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Look before changing anything: a file that is not ours is moved aside as it was.
    bool needsTable = false;
    OpenStatus status = CheckLayout(reason, needsTable);
    if (status != OpenStatus::Opened) return status;

    {
        Statement wal(db_, "PRAGMA journal_mode=WAL", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(wal.get());
        if (rc != SQLITE_ROW) {
            reason = sqlite3_errmsg(db_);
            return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
        }
        const unsigned char* mode = sqlite3_column_text(wal.get(), 0);
        if (mode == nullptr || std::string_view(reinterpret_cast<const char*>(mode)) != "wal") {
            LogWarning("Prefs: the store " + path_.string() +
                       " could not switch to write-ahead logging; using the rollback journal");
        }
    }
    // NORMAL in WAL mode: every commit survives the process being killed; only a power
    // cut may roll back the last commits, never damage the file.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }

    if (needsTable) {
        // Table and layout version in one transaction: a store is never half made.
        rc = sqlite3_exec(db_, kCreateStore, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            // sqlite3_exec stops at the first statement that fails, which can leave the
            // transaction open. The message is copied before this call, which would replace it.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
        }
    }

    // Preparing resolves the table name, so these statements would fail on a new store if the
    // table had not been made above. They are kept until Close and reused for every change.
    for (auto [sql, target] : {std::pair{kWrite, &write_}, std::pair{kErase, &erase_},
                               std::pair{kEraseAll, &eraseAll_}}) {
        rc = sqlite3_prepare_v2(db_, sql, -1, target, nullptr);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
        }
    }
    return ReadEntries(reason);
}

// Changes nothing in the file. Opened with needsTable set means a blank database; Opened without
// it means the expected table and version. The caller must pass needsTable as false, since it is
// only ever set to true here.
SqlitePrefsBackend::OpenStatus SqlitePrefsBackend::CheckLayout(std::string& reason,
                                                               bool& needsTable) {
    int rc = SQLITE_OK;
    auto fail = [&](int code) {
        reason = sqlite3_errmsg(db_);
        return IsDamageCode(code) ? OpenStatus::Damaged : OpenStatus::Failed;
    };
    // One read transaction for all the looks: a copy making the store at this moment is seen
    // either before or after, never with its table but without its layout version.
    struct ReadTransaction {
        sqlite3* db;
        explicit ReadTransaction(sqlite3* d) : db(d) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        }
        ~ReadTransaction() {
            // A failed BEGIN, or an error that made SQLite roll back by itself, leaves no
            // transaction to end. The object is declared before the statements, so it is destroyed
            // after them and commits once they are finalised.
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } transaction(db_);

    {
        Statement check(db_, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        // A sound database gives the single row "ok"; otherwise the first row describes a problem,
        // which is enough to decide.
        if (verdict != "ok") {
            reason = "integrity check: " + verdict;
            return OpenStatus::Damaged;
        }
    }

    int version = 0;
    {
        Statement query(db_, "PRAGMA user_version", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(query.get());
        if (rc != SQLITE_ROW) return fail(rc);
        version = sqlite3_column_int(query.get(), 0);
    }

    bool hasPrefs = false;
    {
        Statement tables(db_,
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                         "'sqlite\\_%' ESCAPE '\\'",
                         rc);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(tables.get(), 0);
            std::string table = name ? reinterpret_cast<const char*>(name) : "";
            // The query skips SQLite's own tables. Its underscore is escaped because a bare one
            // matches any character: "sqlite_stat1" is skipped, but "sqliteXdata" is still seen
            // and rejected.
            if (table != "prefs") {
                reason = "unexpected table \"" + table + "\"";
                return OpenStatus::Damaged;
            }
            hasPrefs = true;
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    if (!hasPrefs) {
        // A new or zero-length file has version 0 and no tables, and is accepted as blank. A
        // version without the table means something was lost, so it is not filled in silently.
        if (version != 0) {
            reason = "layout version " + std::to_string(version) + " without its table";
            return OpenStatus::Damaged;
        }
        needsTable = true;
        return OpenStatus::Opened;
    }

    if (version != kSchemaVersion) {
        reason = "layout version " + std::to_string(version) + ", expected " +
                 std::to_string(kSchemaVersion);
        return OpenStatus::Damaged;
    }
    Statement columns(db_, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) return fail(rc);
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        // Column 1 of table_info is the column name; column 0 is its position. The comparison
        // below also demands this exact order and no further columns.
        const unsigned char* name = sqlite3_column_text(columns.get(), 1);
        names.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (names != std::vector<std::string>{"key", "type", "value"}) {
        reason = "the prefs table has unexpected columns";
        return OpenStatus::Damaged;
    }
    return OpenStatus::Opened;
}

// Fills loaded_ from the table. A row whose type number and stored form disagree is logged and
// skipped while the rest are kept; an error in the reading itself drops everything.
SqlitePrefsBackend::OpenStatus SqlitePrefsBackend::ReadEntries(std::string& reason) {
    int rc = SQLITE_OK;
    Statement read(db_, kReadAll, rc);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = read.get();
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The text is fetched before its length, so the byte count belongs to the UTF-8 form.
        // Passing the length keeps a key with a zero byte inside it whole.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        // Asked before the value is fetched in any form, because a conversion by SQLite would make
        // the reported storage type meaningless.
        int storage = sqlite3_column_type(s, 2);
        // Read as 64 bits so that a wild number is not cut down to a valid type: 4294967296 would
        // become 0, an int, in 32 bits.
        sqlite3_int64 type = sqlite3_column_int64(s, 1);
        bool good = false;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX, 2147483647, so
            // the entry is reported as damaged rather than wrapped to a negative number.
            if (v >= INT_MIN && v <= INT_MAX) {
                loaded_.push_back({std::move(key), PrefValue(static_cast<int>(v))});
                good = true;
            }
        } else if (type == static_cast<int>(PrefType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            loaded_.push_back(
                {std::move(key), PrefValue(static_cast<float>(sqlite3_column_double(s, 2)))});
            good = true;
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            loaded_.push_back({std::move(key), PrefValue(std::numeric_limits<float>::quiet_NaN())});
            good = true;
        } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            std::string value(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            loaded_.push_back({std::move(key), PrefValue(std::move(value))});
            good = true;
        }
        if (!good) {
            LogError("Prefs: ignoring the damaged entry " + Quoted(key) + " in " + path_.string());
        }
    }
    if (rc != SQLITE_DONE) {
        // A partial list would look like a complete store with keys missing, so none of it is
        // kept.
        loaded_.clear();
        reason = sqlite3_errmsg(db_);
        return IsDamageCode(rc) ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    return OpenStatus::Opened;
}

// Moves the entries out instead of copying them, so they can be collected only once per opening.
std::vector<PrefEntry> SqlitePrefsBackend::LoadAll() {
    return std::move(loaded_);
}

// Runs a statement whose values are already bound and makes it ready for the next use, whether or
// not it succeeded. Deleting a key that is not stored also ends in SQLITE_DONE and gives true.
bool SqlitePrefsBackend::Step(sqlite3_stmt* statement, std::string_view what,
                              std::string_view key) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // The texts were bound as SQLITE_STATIC, so SQLite holds pointers into the caller's memory.
    // They are cleared before returning, since that memory may be gone by the next call.
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    // The store keeps the change in memory and reports this once (Prefs).
    lastError_ = "could not " + std::string(what) + (key.empty() ? "" : " " + Quoted(key)) +
                 " in " + path_.string() + ": " + sqlite3_errmsg(db_);
    return false;
}

// Stores the variant index as the type, the number ReadEntries compares with PrefType: the float
// 0.5 becomes type 1 with value 0.5. Outside a batch the statement commits by itself; inside one,
// true only means that the change has joined the transaction.
bool SqlitePrefsBackend::Write(std::string_view key, const PrefValue& value) {
    if (readOnly_ || write_ == nullptr) {
        lastError_ = "the store " + path_.string() + " is open read-only";
        return false;
    }
    sqlite3_bind_text(write_, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(write_, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(write_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // Every float fits exactly in a double, so the cast back in ReadEntries gives the same
        // number.
        sqlite3_bind_double(write_, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(write_, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Step(write_, "save the key", key);
}

bool SqlitePrefsBackend::Erase(std::string_view key) {
    if (readOnly_ || erase_ == nullptr) {
        lastError_ = "the store " + path_.string() + " is open read-only";
        return false;
    }
    sqlite3_bind_text(erase_, 1, TextPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return Step(erase_, "delete the key", key);
}

bool SqlitePrefsBackend::EraseAll() {
    if (readOnly_ || eraseAll_ == nullptr) {
        lastError_ = "the store " + path_.string() + " is open read-only";
        return false;
    }
    return Step(eraseAll_, "delete all keys", {});
}

bool SqlitePrefsBackend::BeginBatch() {
    if (readOnly_ || db_ == nullptr) return false;
    // IMMEDIATE takes the write lock now, so a locked store is noticed here and not at the first
    // write of the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    lastError_ =
        std::string("could not begin a batch in ") + path_.string() + ": " + sqlite3_errmsg(db_);
    return false;
}

// Gives true only when a commit succeeded; dropping a batch on request gives false as well, like
// the base class.
bool SqlitePrefsBackend::EndBatch(bool commit) {
    if (db_ == nullptr) return false;
    if (commit && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (commit) {
        lastError_ = std::string("could not commit a batch in ") + path_.string() + ": " +
                     sqlite3_errmsg(db_);
    }
    // Some errors, a full disk among them, can make SQLite roll back on its own, so the
    // transaction may already be over. The commit error was copied above because this call would
    // replace it.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// A passive checkpoint copies what it can from the write-ahead log into the main file without
// waiting for other connections. Its result is ignored: what it leaves behind stays in the log,
// which SQLite reads as part of the store.
void SqlitePrefsBackend::Flush() {
    if (db_ != nullptr)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Gives null when Open does, so the caller must check before using the backend.
std::unique_ptr<PrefsBackend> OpenFileBackend(const std::filesystem::path& path) {
    return SqlitePrefsBackend::Open(path);
}

}  // namespace engine
