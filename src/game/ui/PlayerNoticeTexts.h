// The texts of the notices the game shows about its own state (not about play), in one place.
#pragma once

namespace notice_texts {

// The store on disk refuses writes (a full disk, a read-only folder): progress is kept in
// memory and written once the disk takes it again.
inline constexpr const char* kProgressCannotBeSaved =
    "Progress cannot be saved right now (disk full or read-only). It is kept and saved as soon as "
    "it can be.";

// Another copy of the game owns the data folder: this one writes nothing.
inline constexpr const char* kGameOpenElsewhere =
    "The game is open elsewhere. Progress in this window is not saved.";

}  // namespace notice_texts
