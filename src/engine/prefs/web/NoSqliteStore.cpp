// The browser build keeps no SQLite store (its prefs live in the page's storage, see
// WebStoragePrefsBackend.cpp). Prefs' retry after a refused write asks for a writable SQLite
// store; here there is none, so the changes stay in memory, as they do on a desktop whose
// disk keeps refusing.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::filesystem::path&,
                                                             std::string* reason) {
    if (reason) *reason = "the browser build has no SQLite store";
    return nullptr;
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::OpenReadOnly(const std::filesystem::path&,
                                                                     std::string& reason) {
    reason = "the browser build has no SQLite store";
    return nullptr;
}

}  // namespace engine
