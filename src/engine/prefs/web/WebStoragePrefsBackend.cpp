// The preference store of the browser build. In a page it lives in the browser's local
// storage, one item per key ("lastwall:<store>:<key>"), the value tagged with its type as in
// the SQLite store ("i:12", "f:0.5", "s:text"), each write stored as it is made. Under node (the
// headless runner of the browser build) there is no local storage; the same entries go to a
// JSON file at the store's path instead, rewritten on every write.
//
// A stored value that is not ours (no tag, a number that does not read back) is reported and
// dropped, so the game reads its default, as the desktop store does with a damaged row.
//
// One tab owns a store at a time, as one copy of the desktop game owns a data folder: the page
// takes the browser's lock for it before the game starts (index.html) and tells the game when
// another tab holds it. That tab's store shows the saved entries and writes nothing.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/FileBackend.h"

// clang-format off
EM_JS(int, lw_storage_available, (), {
    try {
        if (typeof localStorage === 'undefined' || localStorage === null) return 0;
        const probe = 'lastwall:probe';
        localStorage.setItem(probe, '1');
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Every item under `prefix` as one JSON object of key (without the prefix) to stored text.
EM_JS(int, lw_storage_dump_length, (const char* prefix), {
    const p = UTF8ToString(prefix);
    const out = {};
    for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k !== null && k.startsWith(p)) out[k.substring(p.length)] = localStorage.getItem(k);
    }
    Module.lwStorageDump = JSON.stringify(out);
    return lengthBytesUTF8(Module.lwStorageDump) + 1;
});

EM_JS(void, lw_storage_dump_into, (char* buffer, int size), {
    stringToUTF8(Module.lwStorageDump || '{}', buffer, size);
    Module.lwStorageDump = undefined;
});

EM_JS(int, lw_storage_set, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;  // quota exceeded, storage switched off
    }
});

// Whether the page found the store's lock held by another tab of this site.
EM_JS(int, lw_storage_open_elsewhere, (), {
    return (typeof Module !== 'undefined' && Module.lwOpenElsewhere) ? 1 : 0;
});

EM_JS(void, lw_storage_remove, (const char* key), {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

namespace engine {
namespace {

std::string Encode(const PrefValue& value) {
    switch (TypeOf(value)) {
        case PrefType::Int:
            return "i:" + std::to_string(std::get<int>(value));
        case PrefType::Float: {
            std::ostringstream text;
            text.precision(9);
            text << std::get<float>(value);
            return "f:" + text.str();
        }
        case PrefType::String:
            return "s:" + std::get<std::string>(value);
    }
    return {};
}

// The value of one stored text, or none (with `why` set) when it is not one of ours.
std::optional<PrefValue> Decode(const std::string& text, std::string& why) {
    if (text.size() < 2 || text[1] != ':') {
        why = "no type tag";
        return std::nullopt;
    }
    const std::string body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            errno = 0;
            char* end = nullptr;
            const long v = std::strtol(body.c_str(), &end, 10);
            if (body.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
                why = "not an integer";
                return std::nullopt;
            }
            return PrefValue(static_cast<int>(v));
        }
        case 'f': {
            char* end = nullptr;
            const float v = std::strtof(body.c_str(), &end);
            if (body.empty() || *end != '\0' || !std::isfinite(v)) {
                why = "not a finite number";
                return std::nullopt;
            }
            return PrefValue(v);
        }
        case 's':
            return PrefValue(body);
        default:
            why = "an unknown type tag";
            return std::nullopt;
    }
}

class WebStoragePrefsBackend : public PrefsBackend {
public:
    WebStoragePrefsBackend(std::string prefix, std::filesystem::path file, bool inPage,
                           bool readOnly)
        : prefix_(std::move(prefix)),
          file_(std::move(file)),
          inPage_(inPage),
          readOnly_(readOnly) {}

    const char* Name() const override { return inPage_ ? "webstorage" : "webfile"; }
    bool ReadOnly() const override { return readOnly_; }
    std::string LastError() const override {
        return readOnly_ ? "the game is open in another tab" : std::string();
    }

    std::vector<PrefEntry> LoadAll() override {
        nlohmann::json stored = ReadStored();
        std::vector<PrefEntry> entries;
        std::vector<std::string> foreign;
        if (stored.is_object()) {
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                std::string why = "not a text";
                std::optional<PrefValue> value;
                if (it.value().is_string()) value = Decode(it.value().get<std::string>(), why);
                if (!value) {
                    LogError("Prefs: the stored value of " + it.key() + " is damaged (" + why +
                             "); it reads as its default");
                    foreign.push_back(it.key());
                    continue;
                }
                entries.push_back(PrefEntry{it.key(), std::move(*value)});
                mirror_[it.key()] = it.value();
            }
        }
        if (!readOnly_) {
            for (const std::string& key : foreign) Erase(key);
        }
        return entries;
    }

    bool Write(std::string_view key, const PrefValue& value) override {
        if (readOnly_) return false;
        const std::string text = Encode(value);
        if (inPage_) {
            if (lw_storage_set((prefix_ + std::string(key)).c_str(), text.c_str())) return true;
            LogError("Prefs: the browser refused to store " + std::string(key));
            return false;
        }
        mirror_[std::string(key)] = text;
        return WriteFile();
    }

    bool Erase(std::string_view key) override {
        if (readOnly_) return false;
        if (inPage_) {
            lw_storage_remove((prefix_ + std::string(key)).c_str());
            return true;
        }
        mirror_.erase(std::string(key));
        return WriteFile();
    }

    bool EraseAll() override {
        if (readOnly_) return false;
        if (inPage_) {
            for (const PrefEntry& entry : LoadAllQuiet())
                lw_storage_remove((prefix_ + entry.key).c_str());
            return true;
        }
        mirror_ = nlohmann::json::object();
        return WriteFile();
    }

private:
    nlohmann::json ReadStored() {
        if (inPage_) {
            const int size = lw_storage_dump_length(prefix_.c_str());
            std::string buffer(static_cast<std::size_t>(size), '\0');
            lw_storage_dump_into(buffer.data(), size);
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return nlohmann::json::parse(buffer, nullptr, false);
        }
        std::ifstream in(file_);
        if (!in) return nlohmann::json::object();
        nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
        if (!stored.is_object()) {
            LogError("Prefs: the store " + file_.string() +
                     " is damaged (not a JSON object); starting from defaults");
            return nlohmann::json::object();
        }
        return stored;
    }

    std::vector<PrefEntry> LoadAllQuiet() {
        std::vector<PrefEntry> entries;
        nlohmann::json stored = ReadStored();
        if (stored.is_object()) {
            for (auto it = stored.begin(); it != stored.end(); ++it)
                entries.push_back(PrefEntry{it.key(), 0});
        }
        return entries;
    }

    bool WriteFile() {
        const std::filesystem::path temp = file_.string() + ".tmp";
        {
            std::ofstream out(temp, std::ios::trunc);
            out << mirror_.dump();
            if (!out) {
                LogError("Prefs: cannot write the store " + file_.string());
                return false;
            }
        }
        std::error_code ec;
        std::filesystem::rename(temp, file_, ec);
        if (ec) {
            LogError("Prefs: cannot write the store " + file_.string() + ": " + ec.message());
            return false;
        }
        return true;
    }

    std::string prefix_;
    std::filesystem::path file_;
    bool inPage_;
    bool readOnly_;
    nlohmann::json mirror_ = nlohmann::json::object();
};

}  // namespace

std::unique_ptr<PrefsBackend> OpenFileBackend(const std::filesystem::path& path) {
    const bool inPage = lw_storage_available() != 0;
    // The usual data folder's store is "lastwall:<file>:"; one in another folder (the page's
    // throw-away save) is kept apart under its whole path.
    const bool usual = path.parent_path() == Paths::DefaultDataDir();
    const std::string name = usual ? path.filename().string() : path.string();
    const bool elsewhere = inPage && lw_storage_open_elsewhere() != 0;
    return std::make_unique<WebStoragePrefsBackend>("lastwall:" + name + ":", path, inPage,
                                                    elsewhere);
}

}  // namespace engine
