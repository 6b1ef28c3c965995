/*
 * Maps key codes to their names and back through one table indexed by the code. Both directions
 * read that table, so a name that KeyCodeName gives for a valid code is found again by
 * KeyCodeFromName.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

// The order must match the enum entry for entry, since the position is the code.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",       "A",         "B",          "C",           "D",
    "E",          "F",         "G",          "H",           "I",
    "J",          "K",         "L",          "M",           "N",
    "O",          "P",         "Q",          "R",           "S",
    "T",          "U",         "V",          "W",           "X",
    "Y",          "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",    "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "Space",     "Escape",     "Return",      "Backspace",
    "Tab",        "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",         "F2",        "F3",         "F4",          "F5",
    "F6",         "F7",        "F8",         "F9",          "F10",
    "F11",        "F12",
};
// A short list would leave empty names at the end, so checking the last entry catches a missing
// one.
static_assert(kNames.back() == "F12", "a key code is missing its name");

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int v = static_cast<int>(key);
    return v >= 0 && v < kKeyCodeCount ? kNames[static_cast<std::size_t>(v)] : kNames[0];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (int i = 0; i < kKeyCodeCount; ++i) {
        // "None" is a match and gives KeyCode::None, which callers must tell apart from no result.
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace engine
