// lastwall in the browser: the page's canvas with a WebGL 2 context, the browser's touch, mouse,
// key and visibility events fed to the engine's input, the browser's animation frames driving
// World::Frame with the real elapsed time, and the engine's mixer played through Web Audio.
// A WebGL context the browser takes away is asked back, and the renderers start again in it.
//
// The page (index.html) turns its URL parameters into the game's command line (--seed,
// --lang, --script with the fetched script, --data-dir for a throw-away save) and sizes the
// canvas: portrait, letterboxed on a wide screen. Here the canvas's backing store follows its
// CSS size times devicePixelRatio, so the picture is sharp on high-DPI screens.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AttractMode.h"
#include "app/CommandLine.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "render/GameWindow.h"
#include "render/GlShader.h"
#include "render/Renderer.h"
#include "render/UiRenderer.h"

// clang-format off
// Web Audio: one context, opened by the page on the first touch, click or key (browsers
// start sound only then). Each frame's mix is scheduled right after the previous one.
EM_JS(int, lw_audio_rate, (), {
    return (Module.lwAudio && Module.lwAudio.ctx) ? Module.lwAudio.ctx.sampleRate : 0;
});
EM_JS(void, lw_audio_push, (const float* samples, int count, int rate), {
    const a = Module.lwAudio;
    if (!a || !a.ctx || a.ctx.state !== 'running' || count <= 0) return;
    const now = a.ctx.currentTime;
    if (a.next < now + 0.02 || a.next > now + 0.3) a.next = now + 0.06;
    const buffer = a.ctx.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    const source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(a.ctx.destination);
    source.start(a.next);
    a.next += count / rate;
    a.pushed = (a.pushed || 0) + 1;
});
EM_JS(void, lw_vibrate, (int ms), {
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(ms);
});
// A problem the player should see: shown along the top of the page, and in the console.
EM_JS(void, lw_page_notice, (const char* text), {
    const t = UTF8ToString(text);
    console.warn('lastwall: ' + t);
    const n = document.getElementById('notice');
    if (n) {
        n.textContent = n.textContent ? n.textContent + ' · ' + t : t;
        n.style.display = 'block';
    }
});
EM_JS(void, lw_first_frame, (), {
    if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();
});
EM_JS(void, lw_frame_done, (int frames, double seconds), {
    Module.framesDrawn = frames;
    Module.gameSeconds = seconds;
});
// clang-format on

namespace render {

const char* GlslPreamble() {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n";
}

namespace {
// The browser took the canvas's WebGL context away (a GPU reset, memory pressure, a phone
// putting the page aside); everything made in it is gone until it comes back.
bool g_contextLost = false;
}  // namespace

std::string GlContextProblem() {
    if (g_contextLost) return "the WebGL context is lost";
    if (emscripten_webgl_get_current_context() <= 0) return "no current WebGL 2 context";
    return {};
}

namespace {

constexpr float kMaxFrameDelta = 0.1f;
constexpr const char* kCanvas = "#canvas";

std::optional<engine::KeyCode> MapWebKey(const char* code) {
    using engine::KeyCode;
    const std::string c = code;
    if (c.size() == 4 && c.rfind("Key", 0) == 0 && c[3] >= 'A' && c[3] <= 'Z') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
    }
    if (c.size() == 6 && c.rfind("Digit", 0) == 0 && c[5] >= '0' && c[5] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
    }
    if (c.size() >= 2 && c[0] == 'F' && c.size() <= 3) {
        const int n = std::atoi(c.c_str() + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    static const std::pair<const char*, KeyCode> kNamed[] = {
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"Space", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
    };
    for (const auto& [name, key] : kNamed) {
        if (c == name) return key;
    }
    return std::nullopt;
}

struct Page {
    app::RunOptions options;
    app::RunnerHooks hooks;
    std::vector<app::ScriptStep> steps;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::ScriptPlayer> player;
    std::unique_ptr<app::AttractMode> attract;
    Renderer renderer;
    UiRenderer ui;
    engine::Subscription haptics;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;

    int width = 1, height = 1;  // the canvas's backing store, pixels
    double cssWidth = 1, cssHeight = 1;
    double last = 0;
    double played = 0;
    int frames = 0;
    bool hidden = false;

    std::vector<long> fingers;  // the browser's touch identifiers, by our finger id
    std::vector<engine::MixVoice> voices;
    std::vector<float> mix;
    double owed = 0;

    engine::Input& input() { return world->Service<engine::Input>(); }

    void Resize() {
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        if (w == width && h == height) return;
        width = w;
        height = h;
        emscripten_set_canvas_element_size(kCanvas, w, h);
        engine::Screen::SetResolution(w, h);
        // A phone's density: CSS pixels are 1/96 inch.
        engine::Screen::SetDpi(options.dpiGiven ? options.dpi : static_cast<float>(96.0 * ratio));
        engine::Camera::SetScreenSize(w, h);
    }

    // CSS pixels from the canvas's top-left corner to screen pixels from its lower-left.
    float X(double cssX) const {
        return static_cast<float>(cssX * width / std::max(cssWidth, 1.0));
    }
    float Y(double cssY) const {
        return static_cast<float>(height - cssY * height / std::max(cssHeight, 1.0));
    }

    void SetHidden(bool now) {
        if (now == hidden) return;
        hidden = now;
        world->SetApplicationPaused(hidden);
        engine::AudioListener::SetPause(hidden);
        if (hidden) {
            input().ReleaseAll();
            fingers.clear();
            engine::Prefs::Save();
        }
        last = emscripten_get_now();
    }

    void Sound(float dt) {
        const int rate = lw_audio_rate();
        if (rate <= 0) return;
        owed += std::clamp(static_cast<double>(dt), 0.0, 0.1) * rate;
        const auto n = static_cast<std::size_t>(owed);
        owed -= static_cast<double>(n);
        if (n == 0) return;
        std::vector<engine::AudioSource*> playing;
        if (auto* system = world->FindService<engine::AudioSystem>())
            playing = system->PlayingSources();
        engine::CollectVoices(playing, voices);
        mix.resize(n);
        engine::MixVoices(voices, rate, mix);
        lw_audio_push(mix.data(), static_cast<int>(n), rate);
    }

    void Frame() {
        Resize();
        const double now = emscripten_get_now();
        const float dt = std::clamp(static_cast<float>((now - last) / 1000.0), 0.f, kMaxFrameDelta);
        last = now;
        if (hidden) return;
        if (player) player->Advance(played);
        if (attract) attract->Tick(played);
        world->Frame(dt);
        played += dt;
        // Without a context the game goes on and shows nothing until it is back.
        if (!g_contextLost) DrawGameFrame(*world, renderer, ui, Viewport{0, 0, width, height});
        Sound(dt);
        ++frames;
        if (frames == 1) lw_first_frame();
        lw_frame_done(frames, played);
    }
};

Page* g_page = nullptr;

void FrameCallback(void* page) {
    static_cast<Page*>(page)->Frame();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    p.Resize();
    engine::Input& input = p.input();
    input.SetTouchSupported(true);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        auto it = std::find(p.fingers.begin(), p.fingers.end(), t.identifier);
        int id;
        if (it == p.fingers.end()) {
            if (type != EMSCRIPTEN_EVENT_TOUCHSTART) continue;  // a finger never seen going down
            auto free = std::find(p.fingers.begin(), p.fingers.end(), -1L);
            if (free == p.fingers.end()) free = p.fingers.insert(p.fingers.end(), -1L);
            *free = t.identifier;
            id = static_cast<int>(free - p.fingers.begin());
        } else {
            id = static_cast<int>(it - p.fingers.begin());
        }
        const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        const engine::TouchPhase phase =
            type == EMSCRIPTEN_EVENT_TOUCHSTART    ? engine::TouchPhase::Began
            : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? engine::TouchPhase::Canceled
            : up                                   ? engine::TouchPhase::Ended
                                                   : engine::TouchPhase::Moved;
        input.InjectTouch(id, phase, p.X(t.targetX), p.Y(t.targetY));
        if (up) p.fingers[static_cast<std::size_t>(id)] = -1L;
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling or zooming
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    p.Resize();
    engine::Input& input = p.input();
    input.InjectMouseMove(p.X(e->targetX), p.Y(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        const int b = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        if (b >= 0) input.InjectMouseButton(b, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    Page& p = *static_cast<Page*>(data);
    const auto key = MapWebKey(e->code);
    if (!key) return EM_FALSE;  // the browser's own keys (reload, developer tools) stay its own
    if (!e->repeat) p.input().InjectKey(*key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<Page*>(data)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
    Page& p = *static_cast<Page*>(data);
    p.input().ReleaseAll();
    p.fingers.clear();
    return EM_FALSE;
}

// Asks the browser to give the context back (the default is to leave the canvas dead).
EM_BOOL OnContextLost(int, const void*, void*) {
    g_contextLost = true;
    std::cerr << "lastwall: the WebGL context was lost; drawing stops until the browser gives it "
                 "back\n";
    return EM_TRUE;
}

// A new context on the same canvas: the renderers make their shaders, buffers and textures
// (the glyph atlas with them) again. What the lost context held is freed with it.
EM_BOOL OnContextRestored(int, const void*, void* data) {
    Page& p = *static_cast<Page*>(data);
    p.renderer.Shutdown();
    p.ui.Shutdown();
    g_contextLost = false;
    emscripten_webgl_make_context_current(p.gl);
    std::string error;
    if (!p.renderer.Init({}, &error) || !p.ui.Init(&error)) {
        g_contextLost = true;  // nothing to draw with: the game goes on undrawn
        lw_page_notice(("the picture cannot be drawn again: " + error).c_str());
        return EM_TRUE;
    }
    std::cerr << "lastwall: the WebGL context is back; drawing again\n";
    return EM_TRUE;
}

const char* PageUnload(int, const void*, void*) {
    engine::Prefs::Save();
    return nullptr;
}

}  // namespace
}  // namespace render

// What the page's test asks the running game (Module.ccall): where a named element of the
// interface is on screen, in which colour and opacity it is drawn and, for a label, its text;
// and what a saved preference reads.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lastwall_probe(const char* objectName) {
    static std::string out;
    out = "{\"found\":false}";
    render::Page* p = render::g_page;
    if (!p || !p->world) return out.c_str();
    engine::GameObject* go = p->world->Find(objectName);
    auto* g = go ? go->GetComponent<engine::Graphic>() : nullptr;
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!g || !rt) return out.c_str();
    const engine::Rect r = rt->ScreenRect();
    const engine::Color c = g->drawColor();
    // What a finger at the middle of the rect would touch: the element itself, or one on top.
    std::string hit;
    if (auto* events = p->world->FindService<engine::UiEventSystem>()) {
        if (engine::Graphic* top = events->Raycast((r.min + r.max) * 0.5f))
            hit = top->gameObject()->name();
    }
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"found\":true,\"active\":%s,\"x0\":%.1f,\"y0\":%.1f,\"x1\":%.1f,\"y1\":%.1f,"
                  "\"screen\":[%d,%d],\"color\":[%.4f,%.4f,%.4f],\"alpha\":%.3f,\"hit\":",
                  go->activeInHierarchy() ? "true" : "false", static_cast<double>(r.min.x),
                  static_cast<double>(r.min.y), static_cast<double>(r.max.x),
                  static_cast<double>(r.max.y), p->width, p->height, static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    out = buf + nlohmann::json(hit).dump();
    if (auto* label = go->GetComponent<engine::Label>())
        out += ",\"text\":" + nlohmann::json(label->text()).dump();
    out += "}";
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lastwall_pref(const char* key) {
    static std::string out;
    // As each type reads it: a key holds one type, the others read their defaults.
    if (!engine::Prefs::HasKey(key)) return "(none)";
    out = "i:" + std::to_string(engine::Prefs::GetInt(key, 0)) +
          " f:" + std::to_string(engine::Prefs::GetFloat(key, 0.f)) +
          " s:" + engine::Prefs::GetString(key, "");
    return out.c_str();
}
}

int main(int argc, char** argv) {
    using render::Page;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto* page = new Page();
    render::g_page = page;
    if (auto error = app::ParseCommandLine(args, page->options)) {
        // The page checks its parameters; whatever still does not parse is said and dropped.
        lw_page_notice(error->c_str());
        page->options = app::RunOptions{};
    }
    page->hooks = app::GameHooks();
    std::ostringstream why;
    if (app::PrepareRun(page->options, page->hooks, page->steps, why) != 0) {
        // A script that does not read: the game starts without it.
        std::string text = why.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind("lastwall: ", 0) == 0) text.erase(0, 10);
        lw_page_notice(text.c_str());
        page->options.scriptPath.clear();
        page->steps.clear();
        std::ostringstream again;
        if (app::PrepareRun(page->options, page->hooks, page->steps, again) != 0) {
            lw_page_notice(again.str().c_str());
            return 2;
        }
    }

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.alpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // the page's screenshots read the last frame
    page->gl = emscripten_webgl_create_context(render::kCanvas, &attrs);
    if (page->gl <= 0 ||
        emscripten_webgl_make_context_current(page->gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::cerr << "lastwall: this browser gives no WebGL 2 context\n";
        return 1;
    }
    std::string error;
    if (!page->renderer.Init({}, &error) || !page->ui.Init(&error)) {
        std::cerr << "lastwall: the renderer does not start: " << error << "\n";
        return 1;
    }
    engine::SetAudioOutputPresent(true);

    page->world = std::make_unique<engine::World>();
    page->Resize();
    if (page->hooks.boot) page->hooks.boot(*page->world);
    const app::ScriptInput input =
        page->hooks.input ? page->hooks.input(*page->world) : app::ScriptInput{};
    page->player = std::make_unique<app::ScriptPlayer>(page->steps, input);
    if (page->steps.empty())
        page->attract =
            std::make_unique<app::AttractMode>(input, app::BotSettingsOf(page->options));
    page->haptics =
        page->world->Service<engine::Haptics>().played.Subscribe([](engine::HapticTypes type) {
            // Short taps for selections and light hits, longer buzzes for failures and heavy hits.
            int ms = 20;
            switch (type) {
                case engine::HapticTypes::Selection:
                case engine::HapticTypes::LightImpact:
                    ms = 10;
                    break;
                case engine::HapticTypes::Success:
                case engine::HapticTypes::MediumImpact:
                    ms = 20;
                    break;
                case engine::HapticTypes::Warning:
                    ms = 30;
                    break;
                case engine::HapticTypes::Failure:
                case engine::HapticTypes::HeavyImpact:
                    ms = 45;
                    break;
            }
            lw_vibrate(ms);
        });

    emscripten_set_touchstart_callback(render::kCanvas, page, EM_FALSE, render::OnTouch);
    emscripten_set_touchmove_callback(render::kCanvas, page, EM_FALSE, render::OnTouch);
    emscripten_set_touchend_callback(render::kCanvas, page, EM_FALSE, render::OnTouch);
    emscripten_set_touchcancel_callback(render::kCanvas, page, EM_FALSE, render::OnTouch);
    emscripten_set_mousedown_callback(render::kCanvas, page, EM_FALSE, render::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, page, EM_FALSE,
                                    render::OnMouse);
    emscripten_set_mousemove_callback(render::kCanvas, page, EM_FALSE, render::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, render::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, render::OnKey);
    emscripten_set_visibilitychange_callback(page, EM_FALSE, render::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, render::OnBlur);
    emscripten_set_beforeunload_callback(page, render::PageUnload);
    emscripten_set_webglcontextlost_callback(render::kCanvas, page, EM_FALSE,
                                             render::OnContextLost);
    emscripten_set_webglcontextrestored_callback(render::kCanvas, page, EM_FALSE,
                                                 render::OnContextRestored);

    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden) {
        page->SetHidden(true);
    }
    page->last = emscripten_get_now();
    // Runs on the browser's animation frames; main returns and the page keeps running.
    emscripten_set_main_loop_arg(render::FrameCallback, page, 0, EM_FALSE);
    return 0;
}
