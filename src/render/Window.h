// The SDL2 window and its OpenGL 3.3 core context (functions loaded through libepoxy).
// Portrait 540x960 by default, resizable, high-DPI aware, F11 toggles full screen.
// With `offscreen` it uses SDL's "offscreen" video driver: a GL context with no display,
// for tests, bots and benchmarks (Mesa's software renderer on a machine without a GPU).
#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace render {

struct WindowOptions {
    std::string title = "Lastwall";
    int width = 540;  // logical size (points); the drawable may be larger on high-DPI
    int height = 960;
    bool offscreen = false;
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and makes its context current. On failure returns false with the
    // reason (SDL's own message included) in `error`; nothing is left half open.
    bool Open(const WindowOptions& options, std::string* error = nullptr);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Handles quit, resizes and F11; every event is also handed to `onEvent` (input).
    // Returns false once the player has closed the window.
    bool PumpEvents(const std::function<void(const SDL_Event&)>& onEvent = {});
    void Present();
    // Makes this window's GL context current again (after another window's took over).
    bool MakeCurrent();
    void ToggleFullscreen();

    int width() const { return width_; }  // logical size
    int height() const { return height_; }
    int drawableWidth() const { return drawableWidth_; }  // pixels
    int drawableHeight() const { return drawableHeight_; }
    bool offscreen() const { return offscreen_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace render
