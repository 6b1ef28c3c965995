#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/FileBackend.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {
namespace {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

struct CachedValue {
    PrefValue value;
    // False while the backend has not accepted the latest value; the next write of the
    // same value then tries again instead of being skipped.
    bool stored = true;
};

using Cache = std::unordered_map<std::string, CachedValue, KeyHash, std::equal_to<>>;

struct PrefsState {
    std::unique_ptr<PrefsBackend> backend = std::make_unique<MemoryPrefsBackend>();
    Cache cache;
    SaveStatus status = SaveStatus::Saving;
    // The store file asked for (empty for a backend put in place directly).
    std::filesystem::path file;
    // What waits for a store that refuses, in key order: keys to write, keys to delete.
    std::set<std::string, std::less<>> pendingWrites;
    std::set<std::string, std::less<>> pendingErasures;
    bool pendingEraseAll = false;
    // While the store refuses, a retry is made after `skip` more changes; the gap doubles
    // after each failed retry up to kMaxRetryGap, so a refusing disk costs play nothing.
    int skip = 0;
    int gap = 1;
    int lockFd = -1;
};

constexpr int kMaxRetryGap = 64;

PrefsState& PrefsStore() {
    static PrefsState state;
    return state;
}

const PrefValue* Find(std::string_view key) {
    const Cache& cache = PrefsStore().cache;
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second.value;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    // Compare floats by bits: 0.0 and -0.0 differ, and a NaN equals itself.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::memcmp(fa, &std::get<float>(b), sizeof(float)) == 0;
    }
    return a == b;
}

// --- the folder's lock ---------------------------------------------------------------------

enum class LockResult { Owned, HeldElsewhere, NoLockFile };

// An exclusive flock on "<store>.lock", held while the store is in use. Released only by
// closing (never LOCK_UN): a forked child shares the descriptor and must not unlock it.
[[maybe_unused]] LockResult TakeLock(PrefsState& s) {
    if (s.lockFd >= 0) return LockResult::Owned;
    const std::string lockPath = s.file.string() + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder
    if (fd < 0) return LockResult::NoLockFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return LockResult::HeldElsewhere;
    }
    s.lockFd = fd;
    return LockResult::Owned;
}

void ReleaseLock(PrefsState& s) {
    if (s.lockFd >= 0) ::close(s.lockFd);
    s.lockFd = -1;
}

// --- changes waiting for the disk ------------------------------------------------------------

void ClearPending(PrefsState& s) {
    s.pendingWrites.clear();
    s.pendingErasures.clear();
    s.pendingEraseAll = false;
    s.skip = 0;
    s.gap = 1;
}

std::size_t PendingCount(const PrefsState& s) {
    return s.pendingWrites.size() + s.pendingErasures.size() + (s.pendingEraseAll ? 1 : 0);
}

void EnterCannotSave(PrefsState& s, const std::string& why) {
    if (s.status != SaveStatus::Saving) return;
    s.status = SaveStatus::CannotSave;
    s.skip = s.gap = 1;
    LogWarning("Prefs: the store " + s.file.string() + " cannot be written (" + why +
               "); progress is kept in memory and saved when the store takes writes again");
}

// Writes everything that waits, reopening the store for writing first when it was opened
// read-only. True when nothing waits any more.
bool WritePending(PrefsState& s) {
    if (s.status != SaveStatus::CannotSave) return s.status == SaveStatus::Saving;
    // A store that was opened read-only, or not at all, is opened for writing first.
    if (s.backend->ReadOnly() ||
        (!s.file.empty() && std::string_view(s.backend->Name()) == "memory")) {
        if (s.file.empty()) return false;
#if defined(__EMSCRIPTEN__)
        return false;  // the browser's store is never opened read-only
#else
        if (TakeLock(s) == LockResult::HeldElsewhere) return false;
        std::string reason;
        std::unique_ptr<SqlitePrefsBackend> writable = SqlitePrefsBackend::Open(s.file, &reason);
        if (!writable) return false;
        // What is in memory is the player's progress: the stored entries only fill the keys
        // this run has not touched.
        for (PrefEntry& entry : writable->LoadAll()) {
            if (s.pendingEraseAll || s.pendingErasures.count(entry.key) > 0) continue;
            s.cache.try_emplace(std::move(entry.key), CachedValue{std::move(entry.value), true});
        }
        s.backend = std::move(writable);
#endif
    }
    // Room first (a folded-back log is reused from its start), then everything in one batch.
    s.backend->Flush();
    if (!s.backend->BeginBatch()) return false;
    bool ok = !s.pendingEraseAll || s.backend->EraseAll();
    for (auto key = s.pendingErasures.begin(); ok && key != s.pendingErasures.end(); ++key) {
        ok = s.backend->Erase(*key);
    }
    for (auto key = s.pendingWrites.begin(); ok && key != s.pendingWrites.end(); ++key) {
        auto it = s.cache.find(*key);
        if (it != s.cache.end()) ok = s.backend->Write(*key, it->second.value);
    }
    if (!s.backend->EndBatch(ok)) {
        Log("Prefs: still cannot write " + s.file.string() + ": " + s.backend->LastError());
        return false;
    }
    for (const std::string& key : s.pendingWrites) {
        auto it = s.cache.find(key);
        if (it != s.cache.end()) it->second.stored = true;
    }
    ClearPending(s);
    s.status = SaveStatus::Saving;
    s.skip = 0;
    s.gap = 1;
    Log("Prefs: the store " + s.file.string() +
        " takes writes again; the progress kept in "
        "memory is saved");
    return true;
}

// A change while the store refuses: now and then, one more try.
void MaybeRetry(PrefsState& s) {
    if (s.status != SaveStatus::CannotSave) return;
    if (--s.skip > 0) return;
    if (WritePending(s)) return;
    s.gap = std::min(s.gap * 2, kMaxRetryGap);
    s.skip = s.gap;
}

void Set(std::string_view key, PrefValue value) {
    PrefsState& s = PrefsStore();
    auto it = s.cache.find(key);
    if (it != s.cache.end() && SameValue(it->second.value, value) &&
        (it->second.stored || s.pendingWrites.count(key) > 0)) {
        return;
    }
    bool stored = false;
    const bool wasRefusing = s.status == SaveStatus::CannotSave;
    if (s.status == SaveStatus::Saving) {
        stored = s.backend->Write(key, value);
        if (!stored) EnterCannotSave(s, s.backend->LastError());
    }
    if (it == s.cache.end()) {
        s.cache.emplace(std::string(key), CachedValue{std::move(value), stored});
    } else {
        it->second = CachedValue{std::move(value), stored};
    }
    if (!stored && s.status != SaveStatus::Saving) {
        auto erased = s.pendingErasures.find(key);
        if (erased != s.pendingErasures.end()) s.pendingErasures.erase(erased);
        s.pendingWrites.emplace(key);
        if (wasRefusing) MaybeRetry(s);
    }
}

void Adopt(PrefsState& s, std::unique_ptr<PrefsBackend> backend) {
    s.cache.clear();
    for (PrefEntry& entry : backend->LoadAll()) {
        s.cache.insert_or_assign(std::move(entry.key), CachedValue{std::move(entry.value), true});
    }
    s.backend = std::move(backend);
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const PrefValue* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    Set(key, PrefValue(value));
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, PrefValue(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const PrefValue* v = Find(key);
    const std::string* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue(std::string(value)));
}

bool Prefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

std::optional<PrefType> Prefs::KeyType(std::string_view key) {
    const PrefValue* v = Find(key);
    if (v == nullptr) return std::nullopt;
    return TypeOf(*v);
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& s = PrefsStore();
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return;
    bool erased = false;
    if (s.status == SaveStatus::Saving) {
        erased = s.backend->Erase(key);
        if (!erased) EnterCannotSave(s, s.backend->LastError());
    }
    s.cache.erase(it);
    if (!erased && s.status != SaveStatus::Saving) {
        auto pending = s.pendingWrites.find(key);
        if (pending != s.pendingWrites.end()) s.pendingWrites.erase(pending);
        if (!s.pendingEraseAll) s.pendingErasures.emplace(key);
        MaybeRetry(s);
    }
}

void Prefs::DeleteAll() {
    PrefsState& s = PrefsStore();
    bool erased = false;
    if (s.status == SaveStatus::Saving) {
        erased = s.backend->EraseAll();
        if (!erased) EnterCannotSave(s, s.backend->LastError());
    }
    s.cache.clear();
    if (!erased && s.status != SaveStatus::Saving) {
        s.pendingWrites.clear();
        s.pendingErasures.clear();
        s.pendingEraseAll = true;
        MaybeRetry(s);
    }
}

void Prefs::Save() {
    PrefsState& s = PrefsStore();
    if (s.status == SaveStatus::CannotSave && !WritePending(s)) {
        s.skip = s.gap;  // the next tries keep their spacing
        return;
    }
    s.backend->Flush();
}

std::vector<PrefEntry> Prefs::Snapshot() {
    std::vector<PrefEntry> out;
    for (const auto& [key, cached] : PrefsStore().cache) out.push_back({key, cached.value});
    std::sort(out.begin(), out.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

SaveStatus Prefs::Status() {
    return PrefsStore().status;
}

std::size_t Prefs::PendingChanges() {
    return PendingCount(PrefsStore());
}

void Prefs::UseMemoryBackend() {
    UseBackend(std::make_unique<MemoryPrefsBackend>());
}

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    if (!backend) backend = std::make_unique<MemoryPrefsBackend>();
    PrefsState& s = PrefsStore();
    // Close the old store (and let go of its folder) before anything can open its file again.
    s.backend.reset();
    ReleaseLock(s);
    s.file.clear();
    ClearPending(s);
    s.status = SaveStatus::Saving;
    Adopt(s, std::move(backend));
}

bool Prefs::OpenFile(const std::filesystem::path& path) {
    // Let go of a store already open on this file before opening it again.
    UseMemoryBackend();
    PrefsState& s = PrefsStore();
    s.file = path;
#if defined(__EMSCRIPTEN__)
    // The browser build keeps the store in the page's storage (or a file under node), and a
    // refused write is reported by the backend itself. One tab owns the store: in another one
    // the store comes read-only, and that tab shows the saved entries and writes nothing.
    if (std::unique_ptr<PrefsBackend> store = OpenFileBackend(path)) {
        if (store->ReadOnly()) {
            s.status = SaveStatus::OpenElsewhere;
            LogWarning(
                "Prefs: the game is open in another tab; its saved progress is shown and "
                "nothing is saved from this tab");
        }
        Adopt(s, std::move(store));
        return true;
    }
    return false;
#else
    std::string reason;
    const LockResult lock = TakeLock(s);
    if (lock == LockResult::HeldElsewhere) {
        std::unique_ptr<SqlitePrefsBackend> shown = SqlitePrefsBackend::OpenReadOnly(path, reason);
        s.status = SaveStatus::OpenElsewhere;
        LogWarning("Prefs: another copy of the game is using " + path.parent_path().string() +
                   "; its saved progress is shown and nothing is saved from this copy");
        if (shown) {
            Adopt(s, std::move(shown));
            return true;
        }
        LogWarning("Prefs: the saved progress in " + path.string() + " cannot be read (" + reason +
                   ")");
        return false;
    }
    if (std::unique_ptr<SqlitePrefsBackend> sqlite = SqlitePrefsBackend::Open(path, &reason)) {
        Adopt(s, std::move(sqlite));
        return true;
    }
    // The disk refuses: show what is saved, keep changes in memory, try again later.
    s.status = SaveStatus::CannotSave;
    s.skip = s.gap = 1;
    std::string readReason;
    if (std::unique_ptr<SqlitePrefsBackend> shown =
            SqlitePrefsBackend::OpenReadOnly(path, readReason)) {
        LogWarning("Prefs: the store " + path.string() + " cannot be written (" + reason +
                   "); its saved progress is shown read-only and changes are kept in memory "
                   "until it can be written");
        Adopt(s, std::move(shown));
        return true;
    }
    LogError("Prefs: cannot open the store " + path.string() + ": " + reason +
             "; keeping preferences in memory only");
    return false;
#endif
}

bool Prefs::OpenInDataDir(std::string_view fileName) {
    std::optional<std::filesystem::path> path = Paths::Resolve(fileName);
    if (!path) {
        UseMemoryBackend();
        return false;
    }
    return OpenFile(*path);
}

const char* SaveStatusName(SaveStatus status) {
    switch (status) {
        case SaveStatus::Saving:
            return "saving";
        case SaveStatus::CannotSave:
            return "cannot save";
        case SaveStatus::OpenElsewhere:
            return "open elsewhere";
    }
    return "saving";
}

const char* Prefs::BackendName() {
    return PrefsStore().backend->Name();
}

std::vector<PrefEntry> Prefs::AllEntries() {
    std::vector<PrefEntry> out;
    for (const auto& [key, cached] : PrefsStore().cache) out.push_back({key, cached.value});
    std::sort(out.begin(), out.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

}  // namespace engine
