// Running the real game with pictures: in the SDL window (the player's game), off-screen to
// PNG files (`--screenshot`, and the fallback for machines with no display).
//
// The window loop, once per frame: SDL events become the Input service's fingers, mouse and
// keys (a lost focus or a minimised window sends the game to the background: the world hears
// OnApplicationPause and is not stepped, and the sound stops, until it comes back); the world
// runs one frame of the real elapsed time (clamped to 0.1 s; the world
// splits it into its own fixed steps); the 3D view through Camera::main() and the canvases
// are drawn; the sound for that time is mixed; the frame is shown and paced to the game's
// target frame rate (60 unless the game sets one).
//
// Keys the window keeps for itself: F11 full screen, F3 the frame-counter overlay (along the
// bottom edge), F12 a screenshot into <data folder>/screenshots/. Esc is fed to the game like
// any key and also calls render::onPausePressed.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "render/Window.h"

union SDL_Event;

namespace engine {
class World;
}

namespace render {

// Whether the game is in the background, read from the window's events: it lost the keyboard
// focus, or it was minimised, until it gains the focus / is restored again. The
// window loop hands each change to World::SetApplicationPaused; a browser port would feed the
// tab's visibility to the same hook.
class AppFocus {
public:
    // True when the event changed paused().
    bool Handle(const SDL_Event& e);
    bool paused() const { return !focused_ || minimized_; }

private:
    bool focused_ = true;
    bool minimized_ = false;
};

class UiRenderer;

// What Esc does. Empty (the default): pause by setting the time scale to 0, and back to what
// it was on the next press; the window then shows "Paused". A game that has a pause panel
// sets this to open it instead.
extern std::function<void()> onPausePressed;
// The default pause is on (false once the game takes over the seam).
bool defaultPauseActive();

struct GameSession {
    // Builds the game in the world (app::GameHooks().boot and the script player).
    std::function<void(engine::World&)> boot;
    // Before each frame, with the seconds of game run so far (script steps).
    std::function<void(engine::World&, double seconds)> beforeFrame;
};

struct WindowRunOptions {
    WindowOptions window;
    // Stop after this long (otherwise when the player closes the window).
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    // The screen's dots per inch as the game reads them; none: the display's own.
    std::optional<float> dpi;
};

// Opens the window and plays until it is closed. False with the reason when the window or
// its GL context cannot be had (then nothing has run).
bool RunWindow(const GameSession& session, const WindowRunOptions& options, std::string* error);

struct ScreenshotPlan {
    int width = 1080;  // the off-screen screen size in pixels
    int height = 1920;
    float dpi = 420.f;     // the dots per inch the game reads (drags in cm, the dismount swipe)
    double seconds = 1.0;  // how long the game runs, in 1/60 s frames
    std::vector<double> shotTimes;   // seconds at which to take a picture (after that frame)
    std::vector<std::string> paths;  // one PNG per time
    // Called at each picture with what was drawn: the whole frame, and the 3D view alone
    // before the canvases went on (tests compare them).
    std::function<void(engine::World&, const Image& frame, const Image& worldOnly)> onShot;
};

// Runs the game headless in exact 1/60 s frames and renders it off-screen at the planned
// times. False with the reason when there is no off-screen GL or a file cannot be written.
bool RunOffscreen(const GameSession& session, const ScreenshotPlan& plan, std::string* error);

// DISPLAY or WAYLAND_DISPLAY is set.
bool HasDisplayVariable();

// The path for a machine where the window does not open: prints one line saying so, runs the
// game headless for `seconds` and writes three pictures of it into
// <data folder>/screenshots/, naming them. Returns the process exit code (0; 1 when even the
// off-screen pictures fail, after the game has run).
int RunWithoutWindow(const GameSession& session, const std::string& why, double seconds, int width,
                     int height, float dpi, std::ostream& out, std::ostream& err);

// The default gameplay view when the game has no main camera: behind and above the yard,
// looking towards +z (the forest) and down at 50 degrees.
struct ViewMatrices {
    glm::mat4 view;
    glm::mat4 projection;
};
ViewMatrices DefaultGameplayView(float aspect);
// The main camera's matrices, or the default view.
ViewMatrices GameView(float aspect);

// Draws one frame of the world: 3D, then the canvases.
void DrawGameFrame(engine::World& world, Renderer& renderer, UiRenderer& ui,
                   const Viewport& viewport);

}  // namespace render
