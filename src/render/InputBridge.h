// The SDL events of one window turned into the Input service's feed, and the window's own
// keys picked out.
//
// - Fingers: SDL's normalised positions (0..1, y down) become screen pixels with the origin at
//   the lower-left corner; SDL's large finger ids become small ones (0, 1, ...) like a phone's,
//   reused once a finger lifts. A motion or lift of a finger never seen going down is dropped.
// - The mouse is one finger (the Input service makes the left button finger 0). Mouse events
//   that SDL makes up from touches (`which == SDL_TOUCH_MOUSEID`) are dropped: the touch itself
//   already arrived. Mouse positions are in window points; they are scaled to drawable pixels
//   (high-DPI) and flipped.
// - Keys map onto the engine's key codes; auto-repeat is ignored. Losing focus releases every
//   finger, key and button.
// - Esc (also fed to the game), F3 and F12 are reported back as window commands; F11 is the
//   window's own (Window::PumpEvents).
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "engine/input/Input.h"

namespace render {

enum class WindowCommand { None, Pause, ToggleOverlay, Screenshot };

std::optional<engine::KeyCode> MapSdlKey(SDL_Keycode key);

class InputBridge {
public:
    explicit InputBridge(engine::Input& input) : input_(input) {}

    // The window's size in points (what mouse events use) and in pixels (the screen).
    void SetSurface(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);

    // Feeds one event in; says what the window itself should do about it.
    WindowCommand Handle(const SDL_Event& e);

private:
    float MouseX(int x) const;
    float MouseY(int y) const;
    void Finger(const SDL_TouchFingerEvent& f, uint32_t type);

    static constexpr SDL_FingerID kFree = -1;
    engine::Input& input_;
    int pointsWidth_ = 1, pointsHeight_ = 1, pixelsWidth_ = 1, pixelsHeight_ = 1;
    std::vector<SDL_FingerID> fingers_;
};

}  // namespace render
