// The input service: touches, mouse buttons, keys and the named axes, read once per frame.
//
// The platform (the SDL window, the headless runner, tests) feeds raw events in at any time
// with the Inject* calls; at the start of each frame (the Input phase) the service turns what
// arrived into that frame's readings, and game code reads them through the static façade:
//
//   for (int i = 0; i < Input::touchCount(); ++i) { Touch t = Input::GetTouch(i); ... }
//   if (Input::GetKeyDown(KeyCode::O)) ...
//   float h = Input::GetAxis("Horizontal");
//
// Readings never change during a frame. Began and Ended (or Canceled) each show for exactly
// one frame; in between a finger reads Moved on frames it moved and Stationary otherwise.
// Nothing is lost to short presses: a finger that goes down and up between two frames reads
// Began on one frame and Ended on the next, and a key or button pressed and released between
// two frames reads down on one frame and up on the next.
//
// Mouse as finger: while simulateMouseWithTouches() is on (the default) and no real finger is
// down, the left mouse button acts as a finger with fingerId 0, so the game plays on a desktop
// with a mouse exactly as on a phone. A real touch cancels that mouse finger. The mouse
// readings (GetMouseButton..., mousePosition) always follow the mouse itself; the window layer
// should not feed in the mouse events its platform makes up from touches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class World;

class Input {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle
    // Two taps count as a double tap when the second begins this soon after the first ended
    // and this close to it.
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapInches = 0.25f;

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- readings for game code (the current world's service; zero without a world) -----
    static int touchCount();
    // Out-of-range indices log an error and give a Canceled touch.
    static Touch GetTouch(int index);
    // The device has a touch screen: set by the platform, and on after the first real touch.
    static bool touchSupported();
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();  // screen pixels, origin at the lower-left corner

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W). GetAxis
    // glides towards the keys' value at 3 units per second and back to 0 at the same rate,
    // jumping to 0 first when the direction reverses; GetAxisRaw is -1, 0 or 1. Both run on
    // unscaled time, so they still work while the game is paused. Unknown names log an error
    // (once per name) and read 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    // The current world's service (created on first use), or null without a world.
    static Input* Instance();

    // --- the platform's feed ----------------------------------------------------------------
    // Positions are screen pixels with the origin at the lower-left corner (the window layer
    // flips its y). Non-finite positions and unknown buttons or keys are logged and dropped.
    void InjectTouch(int fingerId, TouchPhase phase, float x, float y);
    void InjectMouseButton(int button, bool down);
    void InjectMouseMove(float x, float y);
    void InjectKey(KeyCode key, bool down);
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    // The window lost focus: every finger cancels and every key and button goes up.
    void ReleaseAll();

    // What is fed in, as it arrives, for a recording of a run's input: every finger event
    // (the mouse finger as finger 0) and every key going down. Observers are called in the
    // order they were added; Add returns the id to remove one by.
    struct FeedNote {
        bool isKey = false;
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        glm::vec2 position{0.f};
        KeyCode key{};
    };
    static int AddFeedObserver(std::function<void(const FeedNote&)> observer);
    static void RemoveFeedObserver(int id);

    // This world's readings, for engine systems that hold the service itself.
    bool simulatesMouse() const { return simulateMouse_; }
    bool mouseButtonDown(int button) const { return mouse_.Down(button); }
    bool mouseButtonUp(int button) const { return mouse_.Up(button); }
    glm::vec2 mouseScreenPosition() const { return mousePosition_; }
    // This frame's touches in the order their fingers went down (a same-frame borrow).
    const std::vector<Touch>& currentTouches() const { return touches_; }
    // Runs the Input phase work; the world calls it through a phase hook.
    void BeginFrame();

private:
    struct TouchEvent {
        int fingerId;
        bool fromMouse;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct Finger {
        int fingerId;
        bool fromMouse;
        Touch touch;
        glm::vec2 latest{0.f};          // last position fed in
        glm::vec2 reported{0.f};        // position of the previous frame's reading
        bool changedThisFrame = false;  // began or ended during this frame's pass
        bool ended = false;             // reads Ended/Canceled this frame, gone the next
    };
    struct TapRecord {
        float endTime;
        glm::vec2 position;
        int count;
    };
    // Held / went down / went up, for keys and mouse buttons, fed through a queue so that a
    // press and release inside one frame show on two frames.
    struct DigitalChannel {
        std::vector<uint8_t> held, down, up;
        std::vector<std::pair<int, bool>> pending;
        // Step's working lists, kept so that a frame allocates nothing.
        std::vector<uint8_t> changed, blocked;
        std::vector<std::pair<int, bool>> later;
        explicit DigitalChannel(int size)
            : held(size), down(size), up(size), changed(size), blocked(size) {}
        void Step();
        bool Held(int i) const { return i >= 0 && i < int(held.size()) && held[i]; }
        bool Down(int i) const { return i >= 0 && i < int(down.size()) && down[i]; }
        bool Up(int i) const { return i >= 0 && i < int(up.size()) && up[i]; }
    };
    struct Axis {
        std::string name;
        std::array<KeyCode, 2> positive;
        std::array<KeyCode, 2> negative;
        float value = 0.f;
        float raw = 0.f;
    };

    void StepTouches();
    void StepAxes(float dt);
    Finger* FindFinger(int fingerId, bool fromMouse);
    bool RealFingerActive() const;
    const Axis* FindAxis(std::string_view name) const;
    static Input* Current();

    World& world_;
    int hookId_ = 0;
    bool touchSupported_ = false;
    bool simulateMouse_ = true;
    bool mouseFingerDown_ = false;  // the mouse finger is down as far as the feed goes

    std::vector<TouchEvent> pendingTouches_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<std::pair<int, TapRecord>> taps_;
    // StepTouches' working lists, kept so that a frame allocates nothing.
    std::vector<TouchEvent> stepEvents_;
    std::vector<std::pair<int, bool>> stepBlocked_;

    DigitalChannel mouse_{kMouseButtons};
    DigitalChannel keys_{kKeyCodeCount};
    glm::vec2 mouseFed_{0.f};
    glm::vec2 mousePosition_{0.f};

    std::vector<Axis> axes_;
    std::set<std::string, std::less<>> unknownAxesLogged_;
};

}  // namespace engine
