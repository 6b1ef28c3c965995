// The persistent data folder: where the preference store and the game's data files live.
// Every data file the game opens is named relative to this folder and resolved through
// Paths::Resolve, which refuses names that would lead outside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class Paths {
public:
    // The data folder, made absolute. Unless SetDataDir chose one, it is
    // $XDG_DATA_HOME/lastwall, or ~/.local/share/lastwall when that variable is unset or
    // relative. The folder is created the first time it is asked for; a failure to create
    // it is logged once and the path is still returned (opening files in it then fails
    // with its own logged error).
    static const std::filesystem::path& DataDir();

    // Chooses the data folder (the headless runner's --data-dir) and creates it. A relative
    // path is taken from the current directory. Returns false, with a logged error, when
    // the path is empty or the folder cannot be created; the data folder is then unchanged.
    static bool SetDataDir(const std::filesystem::path& path);

    // The default data folder for the present environment, without creating anything.
    static std::filesystem::path DefaultDataDir();

    // The full path of a file inside the data folder. `name` is relative to the folder and
    // may hold sub-folders ("saves/slot1.kvl"). Empty names, absolute paths, "." or ".."
    // parts, empty parts and NUL bytes are refused with a logged error and give none.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);

    // Whether Resolve would accept the name (checks only, logs nothing).
    static bool IsSafeName(std::string_view name);
};

}  // namespace engine
