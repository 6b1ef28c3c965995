#include "engine/platform/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "lastwall";

struct PathsState {
    fs::path dataDir;
    bool chosen = false;  // dataDir is set (by SetDataDir or on first use)
    bool created = false;
};

PathsState& PathsStore() {
    static PathsState state;
    return state;
}

bool CreateFolder(const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        error = "it exists and is not a folder";
        return false;
    }
    return true;
}

fs::path MakeAbsolute(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

}  // namespace

fs::path Paths::DefaultDataDir() {
    // Relative values of XDG_DATA_HOME are to be ignored, like an unset one.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / kAppFolder;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    // No home at all (a bare service account): keep the data beside the working directory.
    return MakeAbsolute(fs::path(std::string(kAppFolder) + "-data"));
}

const fs::path& Paths::DataDir() {
    PathsState& s = PathsStore();
    if (!s.chosen) {
        s.dataDir = MakeAbsolute(DefaultDataDir());
        s.chosen = true;
    }
    if (!s.created) {
        // Tried once; a folder that cannot be made is reported once, not on every file.
        s.created = true;
        std::string error;
        if (!CreateFolder(s.dataDir, error)) {
            LogError("Paths: cannot create the data folder " + s.dataDir.string() + ": " + error);
        }
    }
    return s.dataDir;
}

bool Paths::SetDataDir(const fs::path& path) {
    if (path.empty()) {
        LogError("Paths: the data folder cannot be an empty path");
        return false;
    }
    fs::path absolute = MakeAbsolute(path);
    std::string error;
    if (!CreateFolder(absolute, error)) {
        LogError("Paths: cannot use " + absolute.string() + " as the data folder: " + error);
        return false;
    }
    PathsState& s = PathsStore();
    s.dataDir = absolute;
    s.chosen = true;
    s.created = true;
    return true;
}

bool Paths::IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/') return false;
    // Walk the parts between slashes: each must be a plain, non-empty name.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Paths::Resolve(std::string_view name) {
    if (!IsSafeName(name)) {
        std::string shown(name.substr(0, name.find('\0')));
        LogError("Paths: refused the data file name \"" + shown +
                 "\": names must be relative, non-empty and stay inside the data folder");
        return std::nullopt;
    }
    return DataDir() / fs::path(std::string(name));
}

}  // namespace engine
