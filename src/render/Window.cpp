/*
 * Owns the SDL window and its OpenGL context, and keeps the logical and pixel sizes up to date.
 * Open starts SDL video, then creates the window, then the context, and checks the version it
 * really got; a failure along the way goes through Close, which copes with any half-built state.
 * After that the caller alternates PumpEvents, which follows resizes and F11, with Present.
 */
#include "render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "render/GlShader.h"

namespace render {

const char* GlslPreamble() {
    return "#version 330 core\n";
}

// An empty string means the context is usable. The current-context test comes first because epoxy
// can only ask the version of a current context.
std::string GlContextProblem() {
    if (!SDL_GL_GetCurrentContext())
        return "no current OpenGL context: open a render::Window first";
    // epoxy encodes the version as major * 10 + minor, so a 3.2 context gives 32 and is reported
    // as "3.2".
    if (epoxy_gl_version() < 33) {
        return "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version() / 10) +
               "." + std::to_string(epoxy_gl_version() % 10);
    }
    return {};
}

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options, std::string* error) {
    Close();
    // The SDL message is read before Close, whose own SDL calls could replace it.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        Close();
        return false;
    };
    // Tested before SDL is touched, so the message leaves out SDL_GetError, which would hold
    // nothing relevant.
    if (options.width <= 0 || options.height <= 0) {
        if (error) {
            *error = "window size must be positive, got " + std::to_string(options.width) + "x" +
                     std::to_string(options.height);
        }
        return false;
    }
    offscreen_ = options.offscreen;
    // The off-screen driver wins over an SDL_VIDEODRIVER in the environment (a machine whose
    // display driver failed falls back to it); a real window goes back to SDL's own choice.
    if (offscreen_) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("cannot start SDL video") +
                    (offscreen_ ? " with the offscreen driver" : ""));
    }
    // SDL counts starts per subsystem; this flag makes Close give back exactly the one taken here.
    ownsVideo_ = true;
    if (!offscreen_) {
        // SDL settles for its invisible drivers when no display answers; that is no window.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            SDL_SetError("only SDL's '%s' video driver is available", driver.c_str());
            return fail("no display to open a window on");
        }
    }

    // These must be set before SDL_CreateWindow, which picks the pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !offscreen_) flags |= SDL_WINDOW_RESIZABLE;
    if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) return fail("cannot create the window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("cannot create an OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        return fail("cannot make the OpenGL context current");
    }
    if (epoxy_gl_version() < 33) {
        SDL_SetError("OpenGL %d.%d found", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return fail("OpenGL 3.3 is needed");
    }
    // Applies to the current context, hence after MakeCurrent. The result is ignored: a driver
    // that refuses the interval does not stop the window from opening.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    RefreshSize();
    return true;
}

// The context is deleted before its window. Clearing the pointers and the flag makes a repeated
// call do nothing.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& onEvent) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A quit does not end the loop: the rest of the queue is still handled and handed on.
        if (e.type == SDL_QUIT) open = false;
        // Key repeats are skipped, or holding F11 would keep flipping the mode.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            ToggleFullscreen();
        }
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            // Done before onEvent, so a handler already reads the new size.
            RefreshSize();
        }
        if (onEvent) onEvent(e);
    }
    return open;
}

bool Window::MakeCurrent() {
    return window_ && context_ &&
           SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
    if (!window_ || offscreen_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // Without a usable drawable size, one pixel per logical unit is assumed.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = width_;
        drawableHeight_ = height_;
    }
}

}  // namespace render
