/*
 * Drives a game session either in a live window or in fixed steps without one. Both ways set the
 * screen size, boot the session into a fresh world, call its beforeFrame hook ahead of each world
 * frame and end with Quit; they differ in where time comes from, the clock or a frame count.
 * RunWithoutWindow plans three pictures and hands them to RunOffscreen, or just steps the game
 * when there is no GL context. The default pause lives in file-level state, which RunWindow resets
 * on its way out.
 */
#include "render/GameWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/scene/World.h"
#include "game/text/GameTexts.h"
#include "render/AudioDevice.h"
#include "render/InputBridge.h"
#include "render/UiRenderer.h"

namespace render {

std::function<void()> onPausePressed;

namespace {

constexpr float kMaxFrameDelta = 0.1f;  // a stall (dragging the window) is not a leap in game time
constexpr float kOffscreenFrame = 1.f / 60.f;

bool g_defaultPaused = false;
// Means something only while g_defaultPaused is true; it is the scale to go back to.
float g_scaleBeforePause = 1.f;

// Toggles the built-in pause unless a hook is installed, in which case the hook does everything
// and the flag and time scale here stay untouched.
void PressPause() {
    if (onPausePressed) {
        onPausePressed();
        return;
    }
    if (!g_defaultPaused) {
        // A scale already at 0 is stored as 1, since restoring 0 would leave the game frozen after
        // the second press.
        g_scaleBeforePause = engine::Time::timeScale() > 0.f ? engine::Time::timeScale() : 1.f;
        engine::Time::SetTimeScale(0.f);
        g_defaultPaused = true;
    } else {
        engine::Time::SetTimeScale(g_scaleBeforePause);
        g_defaultPaused = false;
    }
}

// Screen and Camera each keep a size, so both are set here together. Callers run this before boot,
// so that the game builds against the right size.
void ApplyScreenSize(int width, int height, float dpi) {
    engine::Screen::SetResolution(width, height);
    engine::Screen::SetDpi(dpi);
    engine::Camera::SetScreenSize(width, height);
}

// Uses local time to the second, so two calls within one second give the same name.
std::string TimestampedName() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "lastwall-%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Scales the display's figure by drawable pixels per window unit. A 1280-unit window with 2560
// pixels has a factor of 2, so the 96 fallback becomes 192. The fallback covers a missing display
// index, a failed query and a reported value under 1; the max avoids dividing by a zero width.
float DisplayDpi(const Window& window) {
    const float pixelsPerPoint = static_cast<float>(window.drawableWidth()) /
                                 static_cast<float>(std::max(window.width(), 1));
    float ddpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window.sdlWindow());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 1.f) {
        return ddpi * pixelsPerPoint;
    }
    return 96.f * pixelsPerPoint;
}

}  // namespace

// The flag can still be set when a hook is installed later, so both are checked.
bool defaultPauseActive() {
    return g_defaultPaused && !onPausePressed;
}

// Focus and minimising are tracked apart, and only a change in the combined state is reported.
// Losing focus returns true, minimising after that returns false, and restoring alone still leaves
// the game paused until focus returns.
bool AppFocus::Handle(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return false;
    const bool before = paused();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            break;
        default:
            break;
    }
    return paused() != before;
}

// A variable that is set but empty counts as absent.
bool HasDisplayVariable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Declaration order matters: locals are destroyed in reverse, so the window, which owns the GL
// context, outlives the renderers declared after it.
bool RunWindow(const GameSession& session, const WindowRunOptions& options, std::string* error) {
    // Touches come as touches; the mouse events SDL would make up from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Window window;
    if (!window.Open(options.window, error)) return false;
    Renderer renderer;
    UiRenderer ui;
    if (!renderer.Init({}, error) || !ui.Init(error)) return false;
    AudioDevice audio;
    // The result is ignored on purpose, because a run without sound is still a valid run.
    audio.Open();

    bool overlay = false;
    bool screenshotWanted = false;
    {
        // The inner block destroys the world while the audio device, the renderers and the window
        // still exist.
        engine::World world;
        // Evaluated at start and again at each size change; a value given in the options wins over
        // the display's.
        auto dpi = [&] { return options.dpi ? *options.dpi : DisplayDpi(window); };
        ApplyScreenSize(window.drawableWidth(), window.drawableHeight(), dpi());
        if (session.boot) session.boot(world);
        engine::Input& input = world.Service<engine::Input>();
        InputBridge bridge(input);
        bridge.SetSurface(window.width(), window.height(), window.drawableWidth(),
                          window.drawableHeight());

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double played = 0.0;
        int64_t frames = 0;
        double fpsWindowStart = 0.0;
        int fpsFrames = 0;
        float fps = 0.f, frameMs = 0.f;
        bool open = true;
        AppFocus focus;
        while (open) {
            const auto frameStart = Clock::now();
            open = window.PumpEvents([&](const SDL_Event& e) {
                // Runs only on a real change, so the world gets one call per transition. Queued
                // sound is dropped on the way into the background only.
                if (focus.Handle(e)) {
                    world.SetApplicationPaused(focus.paused());
                    engine::AudioListener::SetPause(focus.paused());
                    if (focus.paused()) audio.Flush();
                }
                // Refreshed ahead of each event, so the bridge has the current window and pixel
                // sizes when it handles that event.
                bridge.SetSurface(window.width(), window.height(), window.drawableWidth(),
                                  window.drawableHeight());
                switch (bridge.Handle(e)) {
                    case WindowCommand::Pause:
                        PressPause();
                        break;
                    case WindowCommand::ToggleOverlay:
                        overlay = !overlay;
                        break;
                    case WindowCommand::Screenshot:
                        screenshotWanted = true;
                        break;
                    case WindowCommand::None:
                        break;
                }
            });
            // Compares sizes every pass instead of relying on a particular resize event.
            if (window.drawableWidth() != engine::Screen::width() ||
                window.drawableHeight() != engine::Screen::height()) {
                ApplyScreenSize(window.drawableWidth(), window.drawableHeight(), dpi());
            }
            // A two-second stall therefore counts as 0.1 s of play.
            const float dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(),
                                        0.f, kMaxFrameDelta);
            // Moved on even while in the background, so the first frame after returning does not
            // carry the time spent away.
            last = frameStart;
            // Called in the background too, with the same played value each time, so a hook must
            // cope with repeats.
            if (session.beforeFrame) session.beforeFrame(world, played);
            // In the background the game stands still, as a phone's suspended app does.
            const bool running = !focus.paused();
            if (running) {
                world.Frame(dt);
                // Adds the clamped frame time before any time scale, so it keeps growing during
                // the default pause but stops in the background.
                played += dt;
                ++frames;
            }

            const Viewport vp{0, 0, window.drawableWidth(), window.drawableHeight()};
            DrawGameFrame(world, renderer, ui, vp);
            if (defaultPauseActive()) {
                const float px = std::max(static_cast<float>(vp.height) / 24.f, 14.f);
                ui.DrawOverlayText(
                    GameTexts::Get("pause.hint"), static_cast<float>(vp.width) * 0.5f - px * 5.5f,
                    static_cast<float>(vp.height) * 0.45f, px, engine::Color::white(), vp);
            }
            if (overlay) {
                char text[96];
                std::snprintf(text, sizeof text, "%.1f fps  %.2f ms  frame %lld",
                              static_cast<double>(fps), static_cast<double>(frameMs),
                              static_cast<long long>(engine::Time::frameCount()));
                const float px = std::max(static_cast<float>(vp.height) / 48.f, 12.f);
                // Along the bottom edge, clear of the pause button and the read-outs at the top.
                ui.DrawOverlayText(text, px * 0.6f, static_cast<float>(vp.height) - px * 1.9f, px,
                                   {1.f, 1.f, 0.6f, 1.f}, vp);
            }
            // Saved after the overlays are drawn and before Present, because a GL back buffer's
            // contents are undefined after a swap.
            if (screenshotWanted) {
                screenshotWanted = false;
                const auto path =
                    engine::Paths::DataDir() / "screenshots" / (TimestampedName() + ".png");
                if (SaveScreenshot(renderer, path.string())) {
                    engine::Log("Screenshot written to " + path.string());
                }
            }
            window.Present();
            // Takes the same dt as the world, so sound and game advance by equal amounts; in the
            // background nothing new is queued.
            if (running) audio.Update(world, dt);

            // Pacing: vsync usually holds the frame already; otherwise sleep off the rest.
            const int target =
                engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
            const double budget = 1.0 / target;
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            // At 60 fps the budget is about 16.67 ms; if 10 ms are spent, 6.67 is left and
            // truncates to a 6 ms sleep. With 1 ms or less to spare it does not sleep.
            if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));

            ++fpsFrames;
            const double now =
                std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
            // The rate is averaged over at least half a second: 30 frames in 0.5 s reads 60. The
            // milliseconds are the latest frame's work alone, without the sleep.
            if (now - fpsWindowStart >= 0.5) {
                fps = static_cast<float>(fpsFrames / (now - fpsWindowStart));
                frameMs = static_cast<float>(spent * 1000.0);
                fpsWindowStart = now;
                fpsFrames = 0;
            }
            // Checked at the end of a pass, so at least one pass completes, and break still leads
            // to Quit below.
            if (options.seconds && played >= *options.seconds) break;
            if (options.frames && frames >= *options.frames) break;
        }
        world.Quit();
    }
    // The listener pause and time scale are not tied to this world, so they are put back for
    // whatever runs next in the process.
    engine::AudioListener::SetPause(false);
    if (g_defaultPaused) {
        engine::Time::SetTimeScale(g_scaleBeforePause);
        g_defaultPaused = false;
    }
    return true;
}

namespace {

// The off-screen context stays open until the process ends: closing it unloads the GL
// driver, whose own few allocations a leak checker would then blame on the game.
struct Offscreen {
    Window* window = nullptr;
    Renderer* renderer = nullptr;
    UiRenderer* ui = nullptr;
};

// The first call creates the window and both renderers; later calls make that same context current
// again. The window stays at 64 by 64 because the picture size goes to the renderer's own target,
// which is set up again only when the size differs. If a renderer fails to initialise, the context
// is kept and the next call tries again. The returned pointer refers to a static, so callers must
// not delete it.
Offscreen* OffscreenContext(int width, int height, std::string* error) {
    static Offscreen o;
    if (!o.window) {
        auto* window = new Window();
        WindowOptions wo;
        wo.width = 64;
        wo.height = 64;
        wo.offscreen = true;
        wo.resizable = false;
        wo.vsync = false;
        if (!window->Open(wo, error)) {
            delete window;
            return nullptr;
        }
        o.window = window;
        o.renderer = new Renderer();
        o.ui = new UiRenderer();
    } else if (!o.window->MakeCurrent()) {
        if (error)
            *error = std::string("cannot make the off-screen context current: ") + SDL_GetError();
        return nullptr;
    }
    if (o.renderer->targetWidth() != width || o.renderer->targetHeight() != height) {
        if (!o.renderer->Init({width, height}, error)) return nullptr;
    }
    if (!o.ui->initialised() && !o.ui->Init(error)) return nullptr;
    return &o;
}

}  // namespace

bool RunOffscreen(const GameSession& session, const ScreenshotPlan& plan, std::string* error) {
    if (plan.shotTimes.size() != plan.paths.size()) {
        if (error) *error = "each screenshot time needs a file";
        return false;
    }
    Offscreen* gl = OffscreenContext(plan.width, plan.height, error);
    if (!gl) return false;
    Renderer* renderer = gl->renderer;
    UiRenderer* ui = gl->ui;

    // Frames are numbered from 1, so a time of 0.5 s becomes frame 30 and a time of 0 is raised to
    // frame 1.
    std::vector<int64_t> shotFrames;
    for (double t : plan.shotTimes)
        shotFrames.push_back(std::max<int64_t>(1, std::llround(t * 60.0)));
    int64_t total = std::llround(plan.seconds * 60.0);
    // A late picture lengthens the run: 1 s of play with a shot at 1.5 s runs 90 frames.
    for (int64_t f : shotFrames) total = std::max(total, f);

    bool ok = true;
    {
        engine::World world;
        ApplyScreenSize(plan.width, plan.height, plan.dpi);
        if (session.boot) session.boot(world);
        const Viewport vp{0, 0, plan.width, plan.height};
        for (int64_t f = 1; f <= total; ++f) {
            // The hook gets the time before the frame, so frame 1 sees 0.
            if (session.beforeFrame)
                session.beforeFrame(world, static_cast<double>(f - 1) * kOffscreenFrame);
            world.Frame(kOffscreenFrame);
            // Goes through the whole list without stopping at a match, since two times may round
            // to the same frame and each has its own file.
            for (std::size_t i = 0; i < shotFrames.size(); ++i) {
                if (shotFrames[i] != f) continue;
                Image worldOnly;
                // The 3D view is drawn and read back by itself first, then DrawGameFrame draws the
                // full picture. The extra pass is spent only when a callback wants it.
                if (plan.onShot) {
                    const ViewMatrices m =
                        GameView(static_cast<float>(vp.width) / static_cast<float>(vp.height));
                    renderer->DrawWorld(world, m.view, m.projection, vp);
                    worldOnly = renderer->ReadPixels();
                }
                DrawGameFrame(world, *renderer, *ui, vp);
                if (plan.onShot) plan.onShot(world, renderer->ReadPixels(), worldOnly);
                std::string why;
                // A failed write does not stop the run; later pictures are still tried, and error
                // ends up with the last failure's reason.
                if (!renderer->SaveScreenshot(plan.paths[i], &why)) {
                    if (error) *error = why;
                    ok = false;
                }
            }
        }
        world.Quit();
    }
    return ok;
}

int RunWithoutWindow(const GameSession& session, const std::string& why, double seconds, int width,
                     int height, float dpi, std::ostream& out, std::ostream& err) {
    const auto folder = engine::Paths::DataDir() / "screenshots";
    out << "lastwall: " << why << "; running the game headless for " << seconds
        << " s and writing screenshots to " << folder.string() << "\n";
    ScreenshotPlan plan;
    plan.width = width;
    plan.height = height;
    plan.dpi = dpi;
    plan.seconds = seconds;
    const std::string stem = TimestampedName();
    for (int i = 1; i <= 3; ++i) {
        // Splits the run into thirds, so 3 s gives pictures at 1, 2 and 3 s; the lower bound is
        // one frame.
        const double t = std::max(seconds * i / 3.0, 1.0 / 60.0);
        plan.shotTimes.push_back(t);
        char name[32];
        std::snprintf(name, sizeof name, "-%.1fs.png", t);
        plan.paths.push_back((folder / (stem + name)).string());
    }
    std::string error;
    // Tried here first so that a missing context can fall back to plain stepping. When it
    // succeeds, RunOffscreen asks for the same size and reuses the context.
    if (!OffscreenContext(width, height, &error)) {
        // No pictures at all; the game still runs, as the headless runner would.
        err << "lastwall: no off-screen rendering either (" << error
            << "); running without screenshots\n";
        engine::World world;
        ApplyScreenSize(width, height, dpi);
        if (session.boot) session.boot(world);
        const auto frames = std::llround(seconds * 60.0);
        // Counts from 0, so the hook receives the same times as in RunOffscreen, which counts from
        // 1 and subtracts one.
        for (int64_t f = 0; f < frames; ++f) {
            if (session.beforeFrame)
                session.beforeFrame(world, static_cast<double>(f) * kOffscreenFrame);
            world.Frame(kOffscreenFrame);
        }
        world.Quit();
        return 1;
    }
    if (!RunOffscreen(session, plan, &error)) {
        err << "lastwall: " << error << "\n";
        return 1;
    }
    out << "lastwall: screenshots:";
    for (const std::string& p : plan.paths) out << " " << p;
    out << "\n";
    return 0;
}

}  // namespace render
