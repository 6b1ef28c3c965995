// Keyboard keys the game and its tools ask about. Named like the key caps; the window layer
// maps its own key codes onto these, and the headless script player reads them by name.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // not a key: the number of codes
};
// clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "A", "Alpha7", "UpArrow", "F12"...; "None" for codes out of range.
std::string_view KeyCodeName(KeyCode key);
// The code with that name (exact spelling), or none.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
