// The window going to the background and back: the focus and minimise events become the
// engine's application pause, and the window loop stops stepping the game meanwhile. First the
// translation of hand-made events, then a live off-screen window fed through SDL's queue.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "render/GameWindow.h"
#include "render/Window.h"

namespace {

SDL_Event WindowEvent(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A GL window kept open until the process ends, as the game's own off-screen context is:
// closing the last one unloads the GL driver, whose few set-up allocations a leak checker
// then blames on us.
bool KeepGlLoaded(std::string* error) {
    static render::Window* keeper = nullptr;
    if (keeper) return true;
    auto* w = new render::Window();
    render::WindowOptions options;
    options.offscreen = true;
    options.width = 16;
    options.height = 16;
    options.resizable = false;
    options.vsync = false;
    if (!w->Open(options, error)) {
        delete w;
        return false;
    }
    keeper = w;
    return true;
}

class PauseRecorder : public engine::Component {
    LW_COMPONENT(PauseRecorder)
    static inline std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

}  // namespace

TEST(AppFocus, FocusAndMinimisingEachSendTheGameToTheBackground) {
    struct Step {
        uint8_t event;
        bool changed;
        bool paused;
    } steps[] = {
        {SDL_WINDOWEVENT_MOVED, false, false},       {SDL_WINDOWEVENT_FOCUS_LOST, true, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, false, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, true},     {SDL_WINDOWEVENT_FOCUS_LOST, false, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, true},  // still minimised
        {SDL_WINDOWEVENT_RESTORED, true, false},     {SDL_WINDOWEVENT_MINIMIZED, true, true},
        {SDL_WINDOWEVENT_MAXIMIZED, true, false},
    };
    render::AppFocus focus;
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(focus.Handle(WindowEvent(s.event)), s.changed) << "step " << i;
        EXPECT_EQ(focus.paused(), s.paused) << "step " << i;
        ++i;
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(focus.Handle(key));
}

// A live window: focus lost, then regained; minimised, then restored. The game hears each
// trip and its frames stand still in between, though the window loop goes round.
TEST(AppFocus, TheWindowLoopPausesTheGameInTheBackground) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(KeepGlLoaded(&error)) << error;
    PauseRecorder::heard.clear();
    render::GameSession session;
    session.boot = [](engine::World& world) {
        world.CreateGameObject("Recorder")->AddComponent<PauseRecorder>();
    };
    int loop = 0;
    std::vector<int64_t> framesWhileAway;
    bool listenerPausedAway = false;
    session.beforeFrame = [&](engine::World& world, double) {
        ++loop;
        const bool away = world.isApplicationPaused();
        if (away) {
            framesWhileAway.push_back(engine::Time::frameCount());
            listenerPausedAway = listenerPausedAway || engine::AudioListener::pause();
        }
        SDL_Event e{};
        if (loop == 3) e = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (loop == 7) e = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (loop == 10) e = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        if (loop == 14) e = WindowEvent(SDL_WINDOWEVENT_RESTORED);
        if (e.type != 0) SDL_PushEvent(&e);
    };
    render::WindowRunOptions options;
    options.window.offscreen = true;
    options.window.width = 180;
    options.window.height = 320;
    options.window.vsync = false;
    options.frames = 12;
    ASSERT_TRUE(render::RunWindow(session, options, &error)) << error;

    EXPECT_EQ(PauseRecorder::heard, (std::vector<bool>{true, false, true, false}));
    // Two trips of four loops each, and not a game frame in them.
    ASSERT_EQ(framesWhileAway.size(), 8u);
    EXPECT_EQ(framesWhileAway[0], framesWhileAway[3]);
    EXPECT_EQ(framesWhileAway[4], framesWhileAway[7]);
    EXPECT_TRUE(listenerPausedAway);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_EQ(loop, 12 + 8);
}
