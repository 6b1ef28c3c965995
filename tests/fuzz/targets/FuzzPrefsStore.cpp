// The preference values as stored: a store file whose rows carry any type tag and any value
// (numbers where text goes, text where numbers go, NaN, 1e308, huge strings, blobs, NULL),
// opened as the game opens it and read through every typed reader.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "FuzzCommon.h"
#include "app/PrefArgs.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "toolkit/save/KorvelPrefs.h"

namespace {

// Turns the fuzz input into typed values, front to back. Once the input runs out, Byte gives 0 and
// Bytes an empty string, so a short input still yields complete rows and no read passes the end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes(size_t n) {
        // The cursor never exceeds size_, so the subtraction cannot wrap. Asking for 24 bytes with
        // 5 left gives those 5.
        n = std::min(n, size_ - at_);
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    int64_t Int() {
        uint64_t v = 0;
        // The first byte ends up highest. An input that ends after 01 02 gives 0x0102000000000000,
        // since the missing bytes read as 0.
        for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
        return static_cast<int64_t>(v);
    }
    double Double() {
        // Remainders 0 to 4 pick a fixed edge value; 5, 6 and 7 take the next eight bytes as a raw
        // bit pattern, which can be any double at all.
        switch (Byte() % 8) {
            case 0:
                return std::numeric_limits<double>::quiet_NaN();
            case 1:
                return 1e308;
            case 2:
                return -1e308;
            case 3:
                return std::numeric_limits<double>::infinity();
            case 4:
                return 3.5e38;  // past float's range
            default: {
                uint64_t bits = static_cast<uint64_t>(Int());
                double d;
                // Copying the bits is the defined way to reinterpret them; reading through a cast
                // pointer would break the aliasing rules.
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
        }
    }

private:
    // Borrowed and not copied, so a Reader must not outlive the input buffer.
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Keys the game reads with a type of its own, so that stored rows meet the real readers.
constexpr const char* kGameKeys[] = {"CoinAmount",        "CurrentLevel",  "PlayerSpeedLevel",
                                     "TutorialCompleted", "KorvelDevMode", "MoneyAmount"};

// A folder of its own per process, in memory when the machine has /dev/shm.
std::filesystem::path StoreFolder() {
    std::error_code ec;
    // With an error_code a failed lookup counts as "no directory" and does not throw, and the temp
    // directory is used.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    // The process id keeps fuzz jobs that run side by side from wiping each other's store.
    return base / ("lastwall-fuzz-prefs-" + std::to_string(getpid()));
}

// Clears the store of the previous input, so that a result depends on the current bytes alone. If
// the folder cannot be made, the sqlite3_open that follows fails and the input is skipped.
void FreshFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SetLogToStderr(false);
    static const std::filesystem::path folder = StoreFolder();
    const std::filesystem::path file = folder / "prefs.sqlite3";
    // Prefs keeps its backend between calls, so it is moved to memory before the folder of its
    // last store is wiped.
    engine::Prefs::UseMemoryBackend();
    FreshFolder(folder);

    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 0;
    // The value column has no declared type, so SQLite keeps each value in the class it was bound
    // with. This is what lets a text, a blob or NULL stand under any type tag.
    sqlite3_exec(db,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "PRAGMA user_version=1",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The key is the primary key, so a repeated key replaces the earlier row where a plain INSERT
    // would fail.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                       -1, &insert, nullptr);
    std::vector<std::string> keys;
    Reader in(data, size);
    for (int row = 0; row < 16 && in.More(); ++row) {
        const uint8_t head = in.Byte();
        // With the top bit set the key is one of the game's: 0x80 is 128, 128 % 6 is 2, so
        // "PlayerSpeedLevel". Otherwise the next byte gives a length of 0 to 23 and the key is raw
        // input, possibly empty.
        std::string key =
            (head & 0x80) ? std::string(kGameKeys[head % 6]) : in.Bytes(in.Byte() % 24);
        keys.push_back(key);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const uint8_t tag = in.Byte();
        if (tag < 200) {
            sqlite3_bind_int64(insert, 2, tag % 5);  // 0..2 are real, 3 and 4 are not
        } else {
            sqlite3_bind_int64(insert, 2, in.Int());
        }
        switch (in.Byte() % 7) {
            case 0:
                sqlite3_bind_int64(insert, 3, in.Int());
                break;
            case 1:
                sqlite3_bind_double(insert, 3, in.Double());
                break;
            case 2: {
                std::string text = in.Bytes(in.Byte());
                // SQLITE_TRANSIENT makes SQLite copy the bytes now. The string ends with its case
                // block, before sqlite3_step runs, so a static binding would dangle.
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                // The shift runs from 10 to 20, so the text is 1 KiB to 1 MiB of one repeated
                // character, far longer than the input that asks for it.
                std::string huge(size_t{1} << (10 + in.Byte() % 11), static_cast<char>(in.Byte()));
                sqlite3_bind_text(insert, 3, huge.data(), static_cast<int>(huge.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            case 4: {
                std::string blob = in.Bytes(in.Byte() % 32);
                sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            case 5:
                sqlite3_bind_null(insert, 3);
                break;
            default: {
                // A number written as text, as a hand-edited store might hold it.
                std::string text = std::to_string(in.Double());
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
        }
        sqlite3_step(insert);
        // Without the reset the next row's binds would be refused with SQLITE_MISUSE.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    // The statement goes before the connection: sqlite3_close refuses with SQLITE_BUSY while one
    // is still alive.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    // OpenFile may turn the file down, which is no failure here. The readers below run either way.
    if (engine::Prefs::OpenFile(file)) {
        fuzz::Require(std::string(engine::Prefs::BackendName()) == "sqlite", "the store is open");
    }
    // The game's own keys are read even if no row named them, so the fallback for an absent key
    // runs as well.
    for (const char* key : kGameKeys) keys.emplace_back(key);
    for (const std::string& key : keys) {
        (void)engine::Prefs::GetInt(key, 7);
        (void)engine::Prefs::GetFloat(key, 7.f);
        // Kept because ApplyPref takes it as its value further down; the other results are
        // dropped, since those reads only have to survive the row.
        const std::string text = engine::Prefs::GetString(key, "x");
        (void)engine::Prefs::KeyType(key);
        (void)KorvelPrefs::GetBool(key, true);
        (void)KorvelPrefs::GetDouble(key, 1.0);
        // The same value handed back in as --pref would give it.
        if (!key.empty() && key.find('=') == std::string::npos && text.size() < 4096) {
            (void)app::ApplyPref(key, text);
        }
    }
    engine::Prefs::UseMemoryBackend();
    return 0;
}
