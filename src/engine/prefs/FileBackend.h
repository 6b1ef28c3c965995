// The platform's store on disk, chosen at build time: SQLite on the desktop
// (SqlitePrefsBackend.cpp), the browser's local storage in the browser build
// (web/WebStoragePrefsBackend.cpp). Prefs::OpenFile asks for it here.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

// Opens the platform's store named by `path`; none (with a logged error) when it cannot.
std::unique_ptr<PrefsBackend> OpenFileBackend(const std::filesystem::path& path);

}  // namespace engine
