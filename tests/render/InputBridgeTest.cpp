// The window's event translation: SDL events built by hand through the bridge, then the same
// through a live off-screen window's event queue and the window loop's own keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameHooks.h"
#include "characters/CharacterHandler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "render/GameWindow.h"
#include "render/InputBridge.h"
#include "render/Window.h"

namespace fs = std::filesystem;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

// Feeds SDL events to the input bridge and checks what the engine's Input reports and which window
// command comes back. The fixture tests call the bridge directly, and an event shows in Input
// after the next world step, so they go in the order Handle, Step, read. The live tests push the
// same kinds of event into SDL's queue and let a real window or the complete window loop deliver
// them. Those tests open the keeper window first, and act on chosen frames or times from the
// session's beforeFrame callback.
SDL_Event FingerEvent(uint32_t type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are window points from the top-left corner. The which field tells a real mouse, 0
// here, from SDL_TOUCH_MOUSEID, with which SDL marks mouse events it makes from touches.
SDL_Event MouseButtonEvent(uint32_t type, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL sends a held key as further key-down events with repeat set, so the flag is all that
// separates them from a new press.
SDL_Event KeyEvent(uint32_t type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A GL window kept open until the process ends, as the game's own off-screen context is:
// closing the last one unloads the GL driver, whose few set-up allocations a leak checker
// then blames on us.
bool KeepGlLoaded(std::string* error) {
    // Shared by the tests of this process: the first success fills it and later calls return at
    // once. After a failed attempt it stays null, so the next call tries again.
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

// Members are built in the order they are declared, and that order matters: input comes from
// world, and bridge is built on input.
class InputBridgeTest : public ::testing::Test {
protected:
    // Window and drawable sizes are equal here, so one point is one pixel until a test sets
    // another surface.
    void SetUp() override { bridge.SetSurface(540, 960, 540, 960); }
    void Step() { world.StepFrames(1); }
    // The result points at the member last, not into Input, so the next successful search
    // overwrites it. When nothing is found, last keeps its old value; check the pointer before
    // reading last.
    const engine::Touch* FindTouch(int fingerId) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            if (Input::GetTouch(i).fingerId == fingerId) {
                last = Input::GetTouch(i);
                return &last;
            }
        }
        return nullptr;
    }

    engine::World world;
    Input& input = world.Service<Input>();
    render::InputBridge bridge{input};
    engine::Touch last;
};

}  // namespace

TEST_F(InputBridgeTest, FingersGetSmallReusedIdsAndScreenPositionsWithYUp) {
    bridge.Handle(FingerEvent(SDL_FINGERDOWN, 7001, 0.25f, 0.1f));
    bridge.Handle(FingerEvent(SDL_FINGERDOWN, 90210, 0.5f, 0.5f));
    Step();
    EXPECT_TRUE(Input::touchSupported());
    ASSERT_EQ(Input::touchCount(), 2);
    // Read completely before FindTouch(1) is called, because both searches return the same
    // address.
    const engine::Touch* first = FindTouch(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->phase, TouchPhase::Began);
    // 0.25 * 540 = 135 across, and (1 - 0.1) * 960 = 864 up.
    EXPECT_FLOAT_EQ(first->position.x, 135.f);
    EXPECT_FLOAT_EQ(first->position.y, 864.f) << "SDL's y runs down, the game's up";
    ASSERT_NE(FindTouch(1), nullptr);

    // The first finger lifts; a new finger takes its small id again.
    bridge.Handle(FingerEvent(SDL_FINGERUP, 7001, 0.25f, 0.1f));
    Step();
    ASSERT_NE(FindTouch(0), nullptr);
    // A lifted finger is still listed for one step, with the phase Ended, so the game can react to
    // it.
    EXPECT_EQ(last.phase, TouchPhase::Ended);
    bridge.Handle(FingerEvent(SDL_FINGERDOWN, 5, 1.f, 1.f));
    Step();
    ASSERT_NE(FindTouch(0), nullptr);
    EXPECT_EQ(last.phase, TouchPhase::Began);
    // SDL's (1, 1) is the lower-right corner, which is (540, 0) with y running up.
    EXPECT_FLOAT_EQ(last.position.x, 540.f);
    EXPECT_FLOAT_EQ(last.position.y, 0.f);

    // A finger never seen going down is not made up.
    bridge.Handle(FingerEvent(SDL_FINGERMOTION, 424242, 0.3f, 0.3f));
    bridge.Handle(FingerEvent(SDL_FINGERUP, 424243, 0.3f, 0.3f));
    Step();
    // The two are the finger just put down and 90210, which was never lifted; the unknown ids
    // added nothing.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputBridgeTest, MouseIsOneFingerInPixelsAndTouchMadeMouseEventsAreDropped) {
    bridge.SetSurface(540, 960, 1080, 1920);  // a high-DPI screen: two pixels per point
    bridge.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 200));
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Points are doubled to pixels before y is turned over: 100 becomes 200, and 200 from the top
    // becomes 1920 - 400 = 1520 from the bottom.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(200.f, 1920.f - 400.f));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    bridge.Handle(MouseButtonEvent(SDL_MOUSEBUTTONUP, 100, 200));
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A second step is needed, because the first one may still list the finger as ended.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // What SDL makes up from a touch changes nothing: the touch came on its own.
    bridge.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = 300;
    motion.motion.y = 300;
    bridge.Handle(motion);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Still the place of the last real mouse event; neither (10, 10) nor (300, 300) got through.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(200.f, 1520.f));
}

TEST_F(InputBridgeTest, KeysReachTheGameAndTheWindowKeysComeBackAsCommands) {
    struct Case {
        SDL_Keycode key;
        KeyCode code;
        render::WindowCommand command;
    } cases[] = {
        {SDLK_w, KeyCode::W, render::WindowCommand::None},
        {SDLK_LEFT, KeyCode::LeftArrow, render::WindowCommand::None},
        {SDLK_ESCAPE, KeyCode::Escape, render::WindowCommand::Pause},
        {SDLK_F3, KeyCode::F3, render::WindowCommand::ToggleOverlay},
        {SDLK_F12, KeyCode::F12, render::WindowCommand::Screenshot},
    };
    for (const Case& c : cases) {
        // A window key does two things: the command goes back to the caller, and the key itself
        // still reaches Input, as the check after the step shows.
        EXPECT_EQ(bridge.Handle(KeyEvent(SDL_KEYDOWN, c.key)), c.command) << SDL_GetKeyName(c.key);
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.code)) << SDL_GetKeyName(c.key);
        // Releasing the key gives no command, so one press acts once.
        EXPECT_EQ(bridge.Handle(KeyEvent(SDL_KEYUP, c.key)), render::WindowCommand::None);
        Step();
        EXPECT_FALSE(Input::GetKey(c.code)) << SDL_GetKeyName(c.key);
    }
    // Held keys drive the named axes; auto-repeat is not a new press.
    bridge.Handle(KeyEvent(SDL_KEYDOWN, SDLK_d));
    bridge.Handle(KeyEvent(SDL_KEYDOWN, SDLK_UP));
    Step();
    // Both keys are held together, and each axis follows its own: D gives +1 across and the up
    // arrow +1 along.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
    // Without this rule, holding F12 would ask for a new picture at each repeat.
    EXPECT_EQ(bridge.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F12, true)), render::WindowCommand::None);
    bridge.Handle(KeyEvent(SDL_KEYDOWN, SDLK_d, true));
    Step();
    // Not pressed anew, yet still held: the repeat must neither start a press nor end the one
    // under way.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
}

TEST_F(InputBridgeTest, LosingFocusReleasesFingersAndKeys) {
    bridge.Handle(FingerEvent(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    bridge.Handle(KeyEvent(SDL_KEYDOWN, SDLK_a));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    bridge.Handle(focus);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    ASSERT_EQ(Input::touchCount(), 1);
    // Canceled rather than Ended, so the game can tell an interrupted touch from a finger that was
    // lifted.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The old finger's later events are strangers now.
    bridge.Handle(FingerEvent(SDL_FINGERMOTION, 11, 0.6f, 0.6f));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The same path with a real window: events go through SDL's queue and the window's pump.
TEST(LiveWindowInput, PushedTouchesReachTheGameThroughTheWindowsQueue) {
    // The dummy driver lets the test run on a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(KeepGlLoaded(&error)) << error;
    render::Window window;
    render::WindowOptions options;
    options.offscreen = true;
    options.width = 360;
    options.height = 640;
    ASSERT_TRUE(window.Open(options, &error)) << error;
    engine::World world;
    Input& input = world.Service<Input>();
    render::InputBridge bridge(input);
    // The bridge needs both sizes: window points for the mouse and drawable pixels for the
    // positions it reports.
    bridge.SetSurface(window.width(), window.height(), window.drawableWidth(),
                      window.drawableHeight());

    SDL_Event down = FingerEvent(SDL_FINGERDOWN, 123456, 0.5f, 0.25f);
    // SDL copies the event into its queue and returns 1 when it was added; 0 would mean that a
    // filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_F3);
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    int overlays = 0;
    // The window hands queued events to this callback, which is where the bridge sees them. The
    // step comes afterwards, so both events show in the same frame.
    ASSERT_TRUE(window.PumpEvents([&](const SDL_Event& e) {
        if (bridge.Handle(e) == render::WindowCommand::ToggleOverlay) ++overlays;
    }));
    world.StepFrames(1);
    EXPECT_EQ(overlays, 1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x,
                    0.5f * static_cast<float>(window.drawableWidth()));
    // A quarter down from the top is three quarters up from the bottom, so a drawable 640 pixels
    // high gives 480.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y,
                    0.75f * static_cast<float>(window.drawableHeight()));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F3));
    window.Close();
}

// The window loop itself: Esc pauses (and resumes), F12 writes a picture into the data folder.
TEST(LiveWindowInput, WindowLoopPausesOnEscAndWritesAScreenshotOnF12) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path data =
        fs::temp_directory_path() / ("lastwall-window-keys-" + std::to_string(::getpid()));
    fs::remove_all(data);
    // Set before the loop runs, so that the F12 picture lands in this folder, which was emptied
    // first.
    ASSERT_TRUE(engine::Paths::SetDataDir(data));
    std::string error;
    ASSERT_TRUE(KeepGlLoaded(&error)) << error;

    render::GameSession session;
    int frame = 0;
    // The start value is neither 0 nor 1, so a sample that was never taken fails its check below.
    float scaleWhilePaused = -1.f, scaleAfterResume = -1.f;
    bool pausedShown = false;
    // Events pushed here are picked up by the loop later, so results are read some frames on: Esc
    // goes down at 2, the pause is read at 4, a second Esc is pushed in that same frame, and the
    // resumed scale is read at 7.
    session.beforeFrame = [&](engine::World&, double) {
        ++frame;
        SDL_Event e{};
        if (frame == 2) e = KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
        // The release is needed for the second Esc to count as a new press.
        if (frame == 3) e = KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
        if (frame == 4) {
            scaleWhilePaused = engine::Time::timeScale();
            pausedShown = render::defaultPauseActive();
            e = KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
        }
        if (frame == 5) e = KeyEvent(SDL_KEYDOWN, SDLK_F12);
        if (frame == 7) scaleAfterResume = engine::Time::timeScale();
        // A type of 0 is the untouched event, meaning that this frame has nothing to send.
        if (e.type != 0) SDL_PushEvent(&e);
    };
    render::WindowRunOptions options;
    options.window.offscreen = true;
    options.window.width = 180;
    options.window.height = 320;
    options.window.vsync = false;
    // Enough frames to reach the last sample at frame 7.
    options.frames = 8;
    ASSERT_TRUE(render::RunWindow(session, options, &error)) << error;

    EXPECT_EQ(scaleWhilePaused, 0.f);
    EXPECT_TRUE(pausedShown);
    EXPECT_EQ(scaleAfterResume, 1.f);
    int pictures = 0;
    if (fs::exists(data / "screenshots")) {
        for (const auto& entry : fs::directory_iterator(data / "screenshots")) {
            // The comparison adds 0 or 1 for each entry. The size limit leaves out empty or barely
            // started files.
            pictures += entry.path().extension() == ".png" && fs::file_size(entry.path()) > 100;
        }
    }
    EXPECT_EQ(pictures, 1);
    fs::remove_all(data);
}

// The whole game in a live window: the first click of the run presses PLAY, and then the
// arrow keys and WASD walk the player (the "Horizontal" and "Vertical" axes reach it).
TEST(LiveWindowInput, TheFirstClickPressesPlayAndTheMovementKeysWalkThePlayer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(KeepGlLoaded(&error)) << error;
    engine::Prefs::UseMemoryBackend();
    engine::Prefs::SetInt("IsTutorialFinished", 1);
    // The boot callback refers to this local, which stays alive because RunWindow returns before
    // the test ends.
    const app::RunnerHooks hooks = app::GameHooks();

    // The steps advance on game state and elapsed time instead of fixed frame numbers, since
    // loading and the menu take a varying number of frames. Each step pushes its events, notes the
    // time in stepAt and hands over to the next.
    enum class Step { Menu, Clicked, Up, Right, Done } step = Step::Menu;
    // Negative means that the menu has not been seen yet; afterwards it holds the first time it
    // was.
    double menuAt = -1, stepAt = 0;
    int clicks = 0;
    glm::vec3 from{0.f}, afterUp{0.f}, afterRight{0.f};
    // Takes the event by value, so a temporary can be passed and still has an address for SDL.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    render::GameSession session;
    session.boot = [&](engine::World& world) { hooks.boot(world); };
    session.beforeFrame = [&](engine::World&, double seconds) {
        // Null until the manager exists and has a player, so the Clicked step checks it before it
        // is used.
        CharacterHandler* player =
            GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
        const GameStates state = GameManager::CurrentState();
        switch (step) {
            case Step::Menu:
                if (state == GameStates::MainMenu && menuAt < 0) menuAt = seconds;
                // Waits two seconds after the menu first appears before it clicks.
                if (menuAt >= 0 && seconds > menuAt + 2.0) {
                    // PLAY's middle in window points (540x960, from the top-left).
                    SDL_Event move{};
                    move.type = SDL_MOUSEMOTION;
                    // 270 is half of the 540-point width, and 825 from the top is 135 above the
                    // lower edge.
                    move.motion.x = 270;
                    move.motion.y = 825;
                    push(move);
                    push(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 270, 825));
                    push(MouseButtonEvent(SDL_MOUSEBUTTONUP, 270, 825));
                    ++clicks;
                    stepAt = seconds;
                    step = Step::Clicked;
                }
                break;
            case Step::Clicked:
                // One second after the click at the earliest, so the start position is taken once
                // play is under way and not during the change from the menu.
                if (state == GameStates::Gameplay && player && seconds > stepAt + 1.0) {
                    from = player->transform()->position();
                    push(KeyEvent(SDL_KEYDOWN, SDLK_UP));
                    stepAt = seconds;
                    step = Step::Up;
                } else if (seconds > stepAt + 3.0) {
                    // Leaving the positions at zero makes the distance checks at the end fail,
                    // which is how a dead click is reported.
                    step = Step::Done;  // the click did nothing
                }
                break;
            case Step::Up:
                if (seconds > stepAt + 0.6) {
                    push(KeyEvent(SDL_KEYUP, SDLK_UP));
                    // The end of the first walk is also the start of the second, so each key is
                    // measured by its own stretch.
                    afterUp = player->transform()->position();
                    push(KeyEvent(SDL_KEYDOWN, SDLK_d));
                    stepAt = seconds;
                    step = Step::Right;
                }
                break;
            case Step::Right:
                // The key is held for just over 0.6 s, and in that time the player must cover more
                // than one unit.
                if (seconds > stepAt + 0.6) {
                    push(KeyEvent(SDL_KEYUP, SDLK_d));
                    afterRight = player->transform()->position();
                    step = Step::Done;
                }
                break;
            case Step::Done:
                break;
        }
    };
    render::WindowRunOptions options;
    options.window.offscreen = true;
    options.window.width = 540;
    options.window.height = 960;
    options.window.vsync = false;
    // The steps after the menu appears need a little over 2 + 1 + 0.6 + 0.6 = 4.2 s, which leaves
    // more than 5 s for the menu to come up.
    options.seconds = 10.0;
    ASSERT_TRUE(render::RunWindow(session, options, &error)) << error;
    EXPECT_EQ(clicks, 1);
    // Told apart from the walking checks, because without a menu no click was ever sent.
    ASSERT_NE(static_cast<int>(step), static_cast<int>(Step::Menu)) << "the menu never came";
    // Forward is +z and right is +x, so each check reads a single axis and ignores drift along the
    // other.
    EXPECT_GT(afterUp.z - from.z, 1.f) << "the up arrow did not walk the player forward";
    EXPECT_GT(afterRight.x - afterUp.x, 1.f) << "D did not walk the player to the right";
}
