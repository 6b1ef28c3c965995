#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/platform/Paths.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/FileBackend.h"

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
};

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

void Set(std::string_view key, PrefValue value) {
    PrefsState& s = PrefsStore();
    auto it = s.cache.find(key);
    if (it != s.cache.end() && it->second.stored && SameValue(it->second.value, value)) return;
    bool stored = s.backend->Write(key, value);
    if (it == s.cache.end()) {
        s.cache.emplace(std::string(key), CachedValue{std::move(value), stored});
    } else {
        it->second = CachedValue{std::move(value), stored};
    }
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
    s.backend->Erase(key);
    s.cache.erase(it);
}

void Prefs::DeleteAll() {
    PrefsState& s = PrefsStore();
    s.backend->EraseAll();
    s.cache.clear();
}

void Prefs::Save() {
    PrefsStore().backend->Flush();
}

void Prefs::UseMemoryBackend() {
    UseBackend(std::make_unique<MemoryPrefsBackend>());
}

void Prefs::UseBackend(std::unique_ptr<PrefsBackend> backend) {
    if (!backend) backend = std::make_unique<MemoryPrefsBackend>();
    PrefsState& s = PrefsStore();
    // Close the old store before anything else can open its file again.
    s.backend.reset();
    s.cache.clear();
    for (PrefEntry& entry : backend->LoadAll()) {
        s.cache.insert_or_assign(std::move(entry.key), CachedValue{std::move(entry.value), true});
    }
    s.backend = std::move(backend);
}

bool Prefs::OpenFile(const std::filesystem::path& path) {
    // Let go of a store already open on this file before opening it again.
    UseMemoryBackend();
    std::unique_ptr<PrefsBackend> store = OpenFileBackend(path);
    if (!store) return false;
    UseBackend(std::move(store));
    return true;
}

bool Prefs::OpenInDataDir(std::string_view fileName) {
    std::optional<std::filesystem::path> path = Paths::Resolve(fileName);
    if (!path) {
        UseMemoryBackend();
        return false;
    }
    return OpenFile(*path);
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
