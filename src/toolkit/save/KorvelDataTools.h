// Whole objects kept in ".kvl" files in the persistent data folder: the path of a file is
// the data folder, folderName, the file name and ".kvl". A type opts in with a
// Serialize(KvlArchive&) member (see KvlArchive.h). File names are confined to the data
// folder: absolute names and ".." are refused with a logged error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "toolkit/save/KvlArchive.h"

// What Load gives back. `value` is the object read from the file; when there is no file,
// or on any error, it is the default the caller passed in. An error is never silent:
// `status` says what happened, `error` says why (it has also been logged), and ok() is
// false. A missing file is not an error (ok() is true, loaded() false).
template <class T>
struct [[nodiscard]] KvlLoadResult {
    T value;
    KvlStatus status = KvlStatus::Loaded;
    std::string error;

    bool ok() const { return status == KvlStatus::Loaded || status == KvlStatus::Missing; }
    bool loaded() const { return status == KvlStatus::Loaded; }
};

class KorvelDataTools {
public:
    static constexpr std::string_view folderName = "/";
    static constexpr std::string_view extension = ".kvl";

    // Writes `data` to the file, replacing what it held. The new content goes to a
    // temporary file that then takes the old one's place, so a crash mid-save leaves the
    // old file whole. Returns false, with a logged error, when the file could not be written
    // (the old file, if any, is then untouched).
    template <KvlSerializable T>
    static bool Save(const T& data, std::string_view fileName) {
        return WriteFile(fileName, KvlArchive::Encode(data));
    }
    // The same as Save: makes the file or replaces its content.
    template <KvlSerializable T>
    static bool Create(const T& data, std::string_view fileName) {
        return Save(data, fileName);
    }

    // Reads the file as a T; see KvlLoadResult. A missing file gives the default and
    // creates nothing.
    template <KvlSerializable T>
    static KvlLoadResult<T> Load(std::string_view fileName, const T& defaultValue) {
        KvlLoadResult<T> result{defaultValue, KvlStatus::Loaded, {}};
        std::vector<uint8_t> bytes;
        result.status = ReadFile(fileName, bytes, result.error);
        if (result.status != KvlStatus::Loaded) return result;
        // Read into a scratch copy, so a failure halfway leaves the default whole.
        T loaded = defaultValue;
        result.status = KvlArchive::Decode(std::span<const uint8_t>(bytes), loaded, result.error);
        if (result.status == KvlStatus::Loaded) {
            result.value = std::move(loaded);
        } else {
            LogLoadError(fileName, result.error);
        }
        return result;
    }

    // Deletes the file; a missing file is no error. False (logged) when it stays.
    static bool Delete(std::string_view fileName);
    static bool IsFileExists(std::string_view fileName);

    // The full path of the file, or none (logged) for a name that would leave the folder.
    static std::optional<std::filesystem::path> FilePath(std::string_view fileName);

private:
    static bool WriteFile(std::string_view fileName, const std::vector<uint8_t>& bytes);
    // Loaded with the bytes, Missing, or an error (logged, with `error` set).
    static KvlStatus ReadFile(std::string_view fileName, std::vector<uint8_t>& bytes,
                              std::string& error);
    static void LogLoadError(std::string_view fileName, std::string& error);
};
