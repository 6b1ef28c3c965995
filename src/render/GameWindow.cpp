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

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/scene/World.h"
#include "render/AudioDevice.h"
#include "render/UiRenderer.h"

namespace render {

std::function<void()> onPausePressed;

namespace {

constexpr float kMaxFrameDelta = 0.1f;  // a stall (dragging the window) is not a leap in game time
constexpr float kOffscreenFrame = 1.f / 60.f;

bool g_defaultPaused = false;
float g_scaleBeforePause = 1.f;

void PressPause() {
    if (onPausePressed) {
        onPausePressed();
        return;
    }
    if (!g_defaultPaused) {
        g_scaleBeforePause = engine::Time::timeScale() > 0.f ? engine::Time::timeScale() : 1.f;
        engine::Time::SetTimeScale(0.f);
        g_defaultPaused = true;
    } else {
        engine::Time::SetTimeScale(g_scaleBeforePause);
        g_defaultPaused = false;
    }
}

std::optional<engine::KeyCode> MapKey(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return std::nullopt;
    }
}

void ApplyScreenSize(int width, int height, float dpi) {
    engine::Screen::SetResolution(width, height);
    engine::Screen::SetDpi(dpi);
    engine::Camera::SetScreenSize(width, height);
}

std::string TimestampedName() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "lastwall-%Y%m%d-%H%M%S", &tm);
    return buf;
}

// The SDL events of one window, turned into the Input service's feed.
class InputBridge {
public:
    InputBridge(Window& window, engine::Input& input) : window_(window), input_(input) {}

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: Finger(e.tfinger, e.type); break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // made up from a touch
                input_.InjectMouseMove(MouseX(e.motion.x), MouseY(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                              : e.button.button == SDL_BUTTON_RIGHT ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
                if (b < 0) break;
                input_.InjectMouseMove(MouseX(e.button.x), MouseY(e.button.y));
                input_.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                if (auto code = MapKey(e.key.keysym.sym)) input_.InjectKey(*code, e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input_.ReleaseAll();
                    fingers_.clear();
                }
                break;
            default: break;
        }
    }

private:
    float MouseX(int x) const {
        return static_cast<float>(x) * static_cast<float>(window_.drawableWidth()) /
               static_cast<float>(std::max(window_.width(), 1));
    }
    float MouseY(int y) const {
        const float h = static_cast<float>(window_.drawableHeight());
        return h - static_cast<float>(y) * h / static_cast<float>(std::max(window_.height(), 1));
    }
    void Finger(const SDL_TouchFingerEvent& f, uint32_t type) {
        // Small finger ids (0, 1, ...) like a phone's, reused once a finger lifts.
        auto it = std::find(fingers_.begin(), fingers_.end(), f.fingerId);
        int id;
        if (it == fingers_.end()) {
            if (type != SDL_FINGERDOWN) return;
            auto free = std::find(fingers_.begin(), fingers_.end(), kFree);
            if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), kFree);
            *free = f.fingerId;
            id = static_cast<int>(free - fingers_.begin());
        } else {
            id = static_cast<int>(it - fingers_.begin());
        }
        input_.SetTouchSupported(true);
        const float x = f.x * static_cast<float>(window_.drawableWidth());
        const float y = (1.f - f.y) * static_cast<float>(window_.drawableHeight());
        const engine::TouchPhase phase = type == SDL_FINGERDOWN   ? engine::TouchPhase::Began
                                         : type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                : engine::TouchPhase::Moved;
        input_.InjectTouch(id, phase, x, y);
        if (type == SDL_FINGERUP) fingers_[static_cast<std::size_t>(id)] = kFree;
    }

    static constexpr SDL_FingerID kFree = -1;
    Window& window_;
    engine::Input& input_;
    std::vector<SDL_FingerID> fingers_;
};

float DisplayDpi(const Window& window) {
    const float pixelsPerPoint = static_cast<float>(window.drawableWidth()) / static_cast<float>(std::max(window.width(), 1));
    float ddpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window.sdlWindow());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 1.f) {
        return ddpi * pixelsPerPoint;
    }
    return 96.f * pixelsPerPoint;
}

}  // namespace

bool defaultPauseActive() { return g_defaultPaused && !onPausePressed; }

bool HasDisplayVariable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

ViewMatrices DefaultGameplayView(float aspect) {
    const float down = glm::radians(50.f);
    const glm::vec3 forward(0.f, -std::sin(down), std::cos(down));
    const glm::vec3 target(0.f, 0.f, 6.f);  // the yard in front of the player's start
    const glm::vec3 eye = target - forward * 26.f;
    return {glm::lookAtRH(eye, target, glm::vec3(0.f, 1.f, 0.f)),
            glm::perspectiveRH_NO(glm::radians(55.f), std::max(aspect, 0.05f), 0.3f, 400.f)};
}

ViewMatrices GameView(float aspect) {
    if (engine::Camera* cam = engine::Camera::main()) return {cam->worldToCameraMatrix(), cam->projectionMatrix()};
    return DefaultGameplayView(aspect);
}

void DrawGameFrame(engine::World& world, Renderer& renderer, UiRenderer& ui, const Viewport& viewport) {
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const ViewMatrices m = GameView(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    renderer.DrawWorld(world, m.view, m.projection, viewport);
    ui.DrawCanvases(world, m.projection * m.view, viewport);
}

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
    audio.Open();

    bool overlay = false;
    bool screenshotWanted = false;
    {
        engine::World world;
        ApplyScreenSize(window.drawableWidth(), window.drawableHeight(), DisplayDpi(window));
        if (session.boot) session.boot(world);
        engine::Input& input = world.Service<engine::Input>();
        InputBridge bridge(window, input);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double played = 0.0;
        int64_t frames = 0;
        double fpsWindowStart = 0.0;
        int fpsFrames = 0;
        float fps = 0.f, frameMs = 0.f;
        bool open = true;
        while (open) {
            const auto frameStart = Clock::now();
            open = window.PumpEvents([&](const SDL_Event& e) {
                bridge.Handle(e);
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    if (e.key.keysym.sym == SDLK_ESCAPE) PressPause();
                    if (e.key.keysym.sym == SDLK_F3) overlay = !overlay;
                    if (e.key.keysym.sym == SDLK_F12) screenshotWanted = true;
                }
            });
            if (window.drawableWidth() != engine::Screen::width() ||
                window.drawableHeight() != engine::Screen::height()) {
                ApplyScreenSize(window.drawableWidth(), window.drawableHeight(), DisplayDpi(window));
            }
            const float dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.f, kMaxFrameDelta);
            last = frameStart;
            if (session.beforeFrame) session.beforeFrame(world, played);
            world.Frame(dt);
            played += dt;
            ++frames;

            const Viewport vp{0, 0, window.drawableWidth(), window.drawableHeight()};
            DrawGameFrame(world, renderer, ui, vp);
            if (defaultPauseActive()) {
                const float px = std::max(static_cast<float>(vp.height) / 24.f, 14.f);
                ui.DrawOverlayText("Paused - Esc to resume", static_cast<float>(vp.width) * 0.5f - px * 5.5f,
                                   static_cast<float>(vp.height) * 0.45f, px, engine::Color::white(), vp);
            }
            if (overlay) {
                char text[96];
                std::snprintf(text, sizeof text, "%.1f fps  %.2f ms  frame %lld", static_cast<double>(fps),
                              static_cast<double>(frameMs), static_cast<long long>(engine::Time::frameCount()));
                const float px = std::max(static_cast<float>(vp.height) / 48.f, 12.f);
                ui.DrawOverlayText(text, px * 0.6f, px * 0.6f, px, {1.f, 1.f, 0.6f, 1.f}, vp);
            }
            if (screenshotWanted) {
                screenshotWanted = false;
                const auto path = engine::Paths::DataDir() / "screenshots" / (TimestampedName() + ".png");
                if (SaveScreenshot(renderer, path.string())) {
                    engine::Log("Screenshot written to " + path.string());
                }
            }
            window.Present();
            audio.Update(world, dt);

            // Pacing: vsync usually holds the frame already; otherwise sleep off the rest.
            const int target = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
            const double budget = 1.0 / target;
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));

            ++fpsFrames;
            const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
            if (now - fpsWindowStart >= 0.5) {
                fps = static_cast<float>(fpsFrames / (now - fpsWindowStart));
                frameMs = static_cast<float>(spent * 1000.0);
                fpsWindowStart = now;
                fpsFrames = 0;
            }
            if (options.seconds && played >= *options.seconds) break;
            if (options.frames && frames >= *options.frames) break;
        }
        world.Quit();
    }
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
        if (error) *error = std::string("cannot make the off-screen context current: ") + SDL_GetError();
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

    std::vector<int64_t> shotFrames;
    for (double t : plan.shotTimes) shotFrames.push_back(std::max<int64_t>(1, std::llround(t * 60.0)));
    int64_t total = std::llround(plan.seconds * 60.0);
    for (int64_t f : shotFrames) total = std::max(total, f);

    bool ok = true;
    {
        engine::World world;
        ApplyScreenSize(plan.width, plan.height, engine::Screen::dpi());
        if (session.boot) session.boot(world);
        const Viewport vp{0, 0, plan.width, plan.height};
        for (int64_t f = 1; f <= total; ++f) {
            if (session.beforeFrame) session.beforeFrame(world, static_cast<double>(f - 1) * kOffscreenFrame);
            world.Frame(kOffscreenFrame);
            for (std::size_t i = 0; i < shotFrames.size(); ++i) {
                if (shotFrames[i] != f) continue;
                Image worldOnly;
                if (plan.onShot) {
                    const ViewMatrices m = GameView(static_cast<float>(vp.width) / static_cast<float>(vp.height));
                    renderer->DrawWorld(world, m.view, m.projection, vp);
                    worldOnly = renderer->ReadPixels();
                }
                DrawGameFrame(world, *renderer, *ui, vp);
                if (plan.onShot) plan.onShot(world, renderer->ReadPixels(), worldOnly);
                std::string why;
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

int RunWithoutWindow(const GameSession& session, const std::string& why, double seconds, int width, int height,
                     std::ostream& out, std::ostream& err) {
    const auto folder = engine::Paths::DataDir() / "screenshots";
    out << "lastwall: " << why << "; running the game headless for " << seconds
        << " s and writing screenshots to " << folder.string() << "\n";
    ScreenshotPlan plan;
    plan.width = width;
    plan.height = height;
    plan.seconds = seconds;
    const std::string stem = TimestampedName();
    for (int i = 1; i <= 3; ++i) {
        const double t = std::max(seconds * i / 3.0, 1.0 / 60.0);
        plan.shotTimes.push_back(t);
        char name[32];
        std::snprintf(name, sizeof name, "-%.1fs.png", t);
        plan.paths.push_back((folder / (stem + name)).string());
    }
    std::string error;
    if (!OffscreenContext(width, height, &error)) {
        // No pictures at all; the game still runs, as the headless runner would.
        err << "lastwall: no off-screen rendering either (" << error << "); running without screenshots\n";
        engine::World world;
        ApplyScreenSize(width, height, engine::Screen::dpi());
        if (session.boot) session.boot(world);
        const auto frames = std::llround(seconds * 60.0);
        for (int64_t f = 0; f < frames; ++f) {
            if (session.beforeFrame) session.beforeFrame(world, static_cast<double>(f) * kOffscreenFrame);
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
