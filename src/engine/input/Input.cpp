/*
 * Queues raw touch, mouse and key events as they arrive and turns them into readings that hold
 * still for a whole frame. The Inject* calls check and queue events and tell the feed observers;
 * BeginFrame, run by the world's Input phase hook, works through the queues, and the static
 * readers look up the current world's service to read the result. When one key or finger changes
 * twice in a frame, the second change goes back in the queue with whatever follows it for that key
 * or finger. The observer list is shared by the services of all worlds.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Ids count up from 1 and are not reused, so removing by an old id cannot hit a newer observer.
struct FeedObservers {
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(const Input::FeedNote&)>>> list;
};
FeedObservers& Observers() {
    static FeedObservers observers;
    return observers;
}
void Note(const Input::FeedNote& note) {
    // A copy: an observer may add or remove one.
    const auto list = Observers().list;
    // An observer removed during this pass still gets this note, and one added during it first
    // hears the next.
    for (const auto& [id, observer] : list) observer(note);
}
void NoteTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    // The check spares building a note and copying the list when nobody listens.
    if (!Observers().list.empty()) Note({false, fingerId, phase, position, KeyCode{}});
}
}  // namespace

int Input::AddFeedObserver(std::function<void(const FeedNote&)> observer) {
    FeedObservers& o = Observers();
    o.list.emplace_back(o.nextId, std::move(observer));
    return o.nextId++;
}

void Input::RemoveFeedObserver(int id) {
    auto& list = Observers().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}
namespace {

constexpr float kAxisRate = 3.f;  // units per second, towards the keys and back to rest

bool IsEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// A phase can be cast from any int by the caller. The test relies on Began and Canceled being the
// lowest and highest values of the enum.
bool ValidPhase(TouchPhase p) {
    const int v = static_cast<int>(p);
    return v >= static_cast<int>(TouchPhase::Began) && v <= static_cast<int>(TouchPhase::Canceled);
}

// Refuses None (0) and keeps the code below the channel's size, because DigitalChannel::Step
// indexes its vectors without a check.
bool ValidKey(KeyCode key) {
    const int v = static_cast<int>(key);
    return v > 0 && v < kKeyCodeCount;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

Input::Input(World& world) : world_(world) {
    axes_.push_back(
        Axis{"Horizontal", {KeyCode::RightArrow, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::A}});
    axes_.push_back(
        Axis{"Vertical", {KeyCode::UpArrow, KeyCode::W}, {KeyCode::DownArrow, KeyCode::S}});
    // The hook captures `this`, so the object must stay at one address and the destructor must
    // remove the hook.
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() {
    world_.RemovePhaseHook(hookId_);
}

// ---------------------------------------------------------------------------------------
// The façade.

Input* Input::Instance() {
    World* w = World::Current();
    return w ? &w->Service<Input>() : nullptr;
}

Input* Input::Current() {
    return Instance();
}

int Input::touchCount() {
    Input* in = Current();
    return in ? static_cast<int>(in->touches_.size()) : 0;
}

Touch Input::GetTouch(int index) {
    Input* in = Current();
    // Without a world the count is 0, so every index takes the error path and `in` is not
    // dereferenced.
    const int count = in ? static_cast<int>(in->touches_.size()) : 0;
    if (index < 0 || index >= count) {
        LogError("Input::GetTouch: index " + std::to_string(index) +
                 " is out of range (touchCount is " + std::to_string(count) + ")");
        Touch none;
        none.phase = TouchPhase::Canceled;
        none.tapCount = 0;
        return none;
    }
    return in->touches_[static_cast<std::size_t>(index)];
}

bool Input::touchSupported() {
    Input* in = Current();
    return in && in->touchSupported_;
}

bool Input::simulateMouseWithTouches() {
    Input* in = Current();
    return in && in->simulateMouse_;
}

void Input::SetSimulateMouseWithTouches(bool enabled) {
    Input* in = Current();
    if (!in || in->simulateMouse_ == enabled) return;
    if (!enabled && in->mouseFingerDown_) {
        // Do not leave a finger down that no mouse release will ever end.
        in->pendingTouches_.push_back({0, true, TouchPhase::Canceled, in->mouseFed_});
        in->mouseFingerDown_ = false;
    }
    in->simulateMouse_ = enabled;
}

bool Input::GetMouseButton(int button) {
    Input* in = Current();
    return in && in->mouse_.Held(button);
}
bool Input::GetMouseButtonDown(int button) {
    Input* in = Current();
    return in && in->mouse_.Down(button);
}
bool Input::GetMouseButtonUp(int button) {
    Input* in = Current();
    return in && in->mouse_.Up(button);
}
glm::vec2 Input::mousePosition() {
    Input* in = Current();
    return in ? in->mousePosition_ : glm::vec2(0.f);
}

bool Input::GetKey(KeyCode key) {
    Input* in = Current();
    return in && in->keys_.Held(static_cast<int>(key));
}
bool Input::GetKeyDown(KeyCode key) {
    Input* in = Current();
    return in && in->keys_.Down(static_cast<int>(key));
}
bool Input::GetKeyUp(KeyCode key) {
    Input* in = Current();
    return in && in->keys_.Up(static_cast<int>(key));
}
// Mouse buttons count as well as keys; fingers do so only through a button that is really held.
bool Input::anyKey() {
    Input* in = Current();
    if (!in) return false;
    return std::any_of(in->keys_.held.begin(), in->keys_.held.end(), [](uint8_t h) { return h; }) ||
           std::any_of(in->mouse_.held.begin(), in->mouse_.held.end(), [](uint8_t h) { return h; });
}

// The pointer leads into axes_, which only the constructor fills, so it stays good for the life of
// the service.
const Input::Axis* Input::FindAxis(std::string_view name) const {
    for (const Axis& a : axes_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

float Input::GetAxis(std::string_view axisName) {
    Input* in = Current();
    if (!in) return 0.f;
    if (const Axis* a = in->FindAxis(axisName)) return a->value;
    // insert() reports true only for a new name. GetAxisRaw shares the set, so a name is logged
    // once between the two.
    if (in->unknownAxesLogged_.insert(std::string(axisName)).second) {
        LogError("Input axis \"" + std::string(axisName) + "\" is not set up");
    }
    return 0.f;
}

float Input::GetAxisRaw(std::string_view axisName) {
    Input* in = Current();
    if (!in) return 0.f;
    if (const Axis* a = in->FindAxis(axisName)) return a->raw;
    if (in->unknownAxesLogged_.insert(std::string(axisName)).second) {
        LogError("Input axis \"" + std::string(axisName) + "\" is not set up");
    }
    return 0.f;
}

// ---------------------------------------------------------------------------------------
// The feed.

bool Input::RealFingerActive() const {
    for (const Finger& f : fingers_) {
        if (!f.fromMouse && !f.ended) return true;
    }
    // Events fed since the last frame have not reached fingers_ yet, so the queue counts too. Even
    // a queued end of a real finger keeps the mouse finger from starting.
    for (const TouchEvent& e : pendingTouches_) {
        if (!e.fromMouse) return true;
    }
    return false;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, float x, float y) {
    if (!ValidPhase(phase)) {
        LogWarning("Input::InjectTouch: unknown touch phase " +
                   std::to_string(static_cast<int>(phase)) + " for finger " +
                   std::to_string(fingerId) + " dropped");
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        LogWarning("Input::InjectTouch: non-finite position for finger " +
                   std::to_string(fingerId) + " dropped");
        return;
    }
    touchSupported_ = true;
    // The cancel is queued ahead of the real touch, so the mouse finger gives way first. With the
    // flag cleared, the later release of the mouse button queues no second end.
    if (mouseFingerDown_) {
        pendingTouches_.push_back({0, true, TouchPhase::Canceled, mouseFed_});
        NoteTouch(0, TouchPhase::Canceled, mouseFed_);
        mouseFingerDown_ = false;
    }
    pendingTouches_.push_back({fingerId, false, phase, {x, y}});
    NoteTouch(fingerId, phase, {x, y});
}

void Input::InjectMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) {
        LogWarning("Input::InjectMouseButton: unknown mouse button " + std::to_string(button) +
                   " dropped");
        return;
    }
    // Queued before the finger logic and whatever it decides, so the button readings follow the
    // mouse even while a real finger is down.
    mouse_.pending.emplace_back(button, down);
    if (button != 0 || !simulateMouse_) return;
    // The finger starts at the last position fed, so the move to a spot has to be fed before the
    // press there.
    if (down && !mouseFingerDown_ && !RealFingerActive()) {
        pendingTouches_.push_back({0, true, TouchPhase::Began, mouseFed_});
        NoteTouch(0, TouchPhase::Began, mouseFed_);
        mouseFingerDown_ = true;
    } else if (!down && mouseFingerDown_) {
        pendingTouches_.push_back({0, true, TouchPhase::Ended, mouseFed_});
        NoteTouch(0, TouchPhase::Ended, mouseFed_);
        mouseFingerDown_ = false;
    }
}

void Input::InjectMouseMove(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        LogWarning("Input::InjectMouseMove: non-finite position dropped");
        return;
    }
    // Only the fed position changes now; mousePosition_ takes it over in BeginFrame, so readers
    // see no change in mid-frame.
    mouseFed_ = {x, y};
    if (mouseFingerDown_) {
        pendingTouches_.push_back({0, true, TouchPhase::Moved, mouseFed_});
        NoteTouch(0, TouchPhase::Moved, mouseFed_);
    }
}

void Input::InjectKey(KeyCode key, bool down) {
    if (!ValidKey(key)) {
        LogWarning("Input::InjectKey: unknown key code " + std::to_string(static_cast<int>(key)) +
                   " dropped");
        return;
    }
    keys_.pending.emplace_back(static_cast<int>(key), down);
    // Key repeats reach observers too, since they are only filtered out later, in Step.
    if (down && !Observers().list.empty()) Note({true, 0, TouchPhase::Began, glm::vec2(0.f), key});
}

void Input::ReleaseAll() {
    // A cancel for a finger that is not down by then is dropped, so every finger known or
    // on its way in gets one.
    std::vector<TouchEvent> cancels;
    // One cancel per finger: the first call for an id and source wins, and fingers_ is walked
    // before the queue.
    auto add = [&](int id, bool fromMouse, glm::vec2 pos) {
        for (const TouchEvent& c : cancels) {
            if (c.fingerId == id && c.fromMouse == fromMouse) return;
        }
        cancels.push_back({id, fromMouse, TouchPhase::Canceled, pos});
    };
    for (const Finger& f : fingers_) add(f.fingerId, f.fromMouse, f.latest);
    for (const TouchEvent& e : pendingTouches_) add(e.fingerId, e.fromMouse, e.position);
    // The cancels go behind what is already queued, so a finger whose Began is still waiting
    // starts first and is then cancelled.
    pendingTouches_.insert(pendingTouches_.end(), cancels.begin(), cancels.end());
    mouseFingerDown_ = false;
    // Buttons that are up get a release as well; Step skips it as a repeat.
    for (int i = 0; i < kMouseButtons; ++i) mouse_.pending.emplace_back(i, false);
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (keys_.held[static_cast<std::size_t>(i)]) keys_.pending.emplace_back(i, false);
    }
}

// ---------------------------------------------------------------------------------------
// The frame.

void Input::BeginFrame() {
    mousePosition_ = mouseFed_;
    mouse_.Step();
    keys_.Step();
    StepTouches();
    // Has to come after keys_.Step(), because the axes read the held state it has just set.
    StepAxes(Time::unscaledDeltaTime());
}

// Applies at most one change per key or button each frame and carries the rest over. For a key at
// rest with down, up, down queued, the first frame shows the press, the second the release and the
// third the new press.
void Input::DigitalChannel::Step() {
    std::fill(down.begin(), down.end(), uint8_t{0});
    std::fill(up.begin(), up.end(), uint8_t{0});
    changed.assign(held.size(), uint8_t{0});
    blocked.assign(held.size(), uint8_t{0});
    later.clear();
    for (const auto& [index, isDown] : pending) {
        const auto i = static_cast<std::size_t>(index);
        // Without this, the last event of down, up, down would match the held state, be dropped as
        // a repeat, and leave the key up while it is really pressed.
        if (blocked[i]) {
            later.emplace_back(index, isDown);
        } else if (bool(held[i]) == isDown) {
            // A repeat (key auto-repeat, a second "down" from the platform): nothing changes.
        } else if (changed[i]) {
            // Second change of this frame: it shows on the next frame, and so does everything
            // after it for the same key, to keep the order.
            blocked[i] = 1;
            later.emplace_back(index, isDown);
        } else {
            held[i] = isDown;
            (isDown ? down : up)[i] = 1;
            changed[i] = 1;
        }
    }
    // The carried-over events become the next frame's queue, ahead of anything fed from now on.
    pending.swap(later);
}

// The source is part of the key because the mouse finger and a real finger can both have id 0. The
// pointer is good only until fingers_ grows or shrinks.
Input::Finger* Input::FindFinger(int fingerId, bool fromMouse) {
    for (Finger& f : fingers_) {
        if (f.fingerId == fingerId && f.fromMouse == fromMouse) return &f;
    }
    return nullptr;
}

// Works in three passes: drop the fingers that ended last frame, apply the queued events to
// fingers_, then build touches_ from the result. Several moves in one frame merge into one, as
// only the latest position is kept.
void Input::StepTouches() {
    const float now = Time::unscaledTime();
    const float dt = Time::unscaledDeltaTime();

    // An ended finger stays for one frame so that its end can be read. Removing it before the
    // events are applied lets the same id begin again now.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (Finger& f : fingers_) {
        f.changedThisFrame = false;
        // Still last frame's position here; the deltas below are measured from it.
        f.reported = f.touch.position;
    }

    std::vector<TouchEvent>& events = stepEvents_;
    events.clear();
    // After the swap pendingTouches_ is empty and can take deferred events while the loop walks
    // the old batch.
    events.swap(pendingTouches_);
    std::vector<std::pair<int, bool>>& blocked = stepBlocked_;
    blocked.clear();
    auto isBlocked = [&](const TouchEvent& e) {
        return std::find(blocked.begin(), blocked.end(), std::pair{e.fingerId, e.fromMouse}) !=
               blocked.end();
    };
    // Blocking the finger holds back its later events too, so their order survives. Began, Ended,
    // Began in one batch thus spreads over three frames.
    auto defer = [&](const TouchEvent& e) {
        if (!isBlocked(e)) blocked.emplace_back(e.fingerId, e.fromMouse);
        pendingTouches_.push_back(e);
    };

    for (const TouchEvent& e : events) {
        if (isBlocked(e)) {
            pendingTouches_.push_back(e);
            continue;
        }
        Finger* f = FindFinger(e.fingerId, e.fromMouse);
        if (e.phase == TouchPhase::Began) {
            if (f && f->ended) {
                defer(e);  // the same finger ended this frame; it comes back on the next
            } else if (f) {
                f->latest = e.position;  // a repeated Began for a finger that is down
            } else {
                Finger nf{e.fingerId, e.fromMouse, {}, e.position, e.position, true, false};
                nf.touch.fingerId = e.fingerId;
                nf.touch.phase = TouchPhase::Began;
                nf.touch.tapCount = 1;
                // The limit is a physical distance turned into pixels: at 160 dpi, 0.25 inch gives
                // 40 pixels.
                const float radius = kMultiTapInches * Screen::dpi();
                // taps_ holds at most one record per finger id, so the count grows by one with
                // each quick tap: 1, 2, 3. Times are those of the frames that showed the events,
                // not of their arrival.
                for (auto& [id, tap] : taps_) {
                    if (id == e.fingerId && now - tap.endTime <= kMultiTapSeconds &&
                        glm::distance(tap.position, e.position) <= radius) {
                        nf.touch.tapCount = tap.count + 1;
                    }
                }
                fingers_.push_back(nf);
            }
        } else if (!IsEnd(e.phase)) {
            if (f && !f->ended) f->latest = e.position;  // moves of unknown fingers are noise
        } else if (f && !f->ended) {
            // The finger has not ended, so a change this frame can only be its Began.
            if (f->changedThisFrame) {
                defer(e);  // began this frame: the end shows on the next one
            } else {
                f->latest = e.position;
                f->touch.phase = e.phase;
                f->changedThisFrame = true;
                f->ended = true;
            }
        }
    }

    // fingers_ grows at the back, so the touches come out in the order the fingers went down.
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch& t = f.touch;
        const bool began = t.phase == TouchPhase::Began && f.changedThisFrame;
        t.position = f.latest;
        // A finger that begins at x = 10 and moves to 14 in the same batch reads position 14 with
        // delta 0. The next frame measures from 14, so those 4 pixels appear in no delta.
        t.deltaPosition = began ? glm::vec2(0.f) : f.latest - f.reported;
        t.deltaTime = began ? 0.f : dt;
        // Judged by the net move: a finger that moved away and came back within the frame reads
        // Stationary. Began and the end phases are left as set above.
        if (!f.changedThisFrame) {
            t.phase =
                t.deltaPosition != glm::vec2(0.f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Only Ended leaves a tap record, so a cancelled touch cannot start or continue a
        // multi-tap. The old record goes first to keep one per id.
        if (f.ended && t.phase == TouchPhase::Ended) {
            std::erase_if(taps_, [&](const auto& r) { return r.first == f.fingerId; });
            taps_.emplace_back(f.fingerId, TapRecord{now, t.position, t.tapCount});
        }
        touches_.push_back(t);
    }
}

void Input::StepAxes(float dt) {
    auto held = [this](KeyCode k) { return keys_.Held(static_cast<int>(k)); };
    for (Axis& a : axes_) {
        const bool pos = held(a.positive[0]) || held(a.positive[1]);
        const bool neg = held(a.negative[0]) || held(a.negative[1]);
        // Opposite keys held together cancel out to 0, and two keys for the same side count once.
        a.raw = (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
        // With the value at 1 and the keys switched to the negative side, the product is -1, so
        // the glide restarts from 0 instead of first running back down.
        if (a.raw != 0.f && a.value * a.raw < 0.f) a.value = 0.f;  // reversing snaps to rest
        // With dt = 0.02 the step is 0.06, so going from 0 to 1 takes about a third of a second.
        a.value = MoveTowards(a.value, a.raw, kAxisRate * dt);
    }
}

}  // namespace engine
