/*
 * Injects raw touch, mouse and key events into the input service and checks what the static Input
 * readings give after the world steps. Injected events wait until a frame starts, so the fixture's
 * tests inject first, then step, then read. The World and its Input service are made afresh for
 * each of them, so no finger or key carries over through the service. Two tests at the end do
 * without the fixture: one needs that no World exists, the other checks only the static Screen
 * settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Screen is static and outlives each test's World, so it has to be put back by hand.
    void SetUp() override { Screen::Reset(); }
    void Step(int frames = 1) { world.StepFrames(frames); }
    // Returns the single touch of this frame. The count check does not stop the test, so a default
    // Touch stands in when there is none and index 0 is not read from an empty list.
    Touch Only() {
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::touchCount() > 0 ? Input::GetTouch(0) : Touch{};
    }

    // Must stay above input: members are initialised in the order they are declared, and input
    // refers to a service of this world.
    World world;
    Input& input = world.Service<Input>();
};

}  // namespace

TEST_F(InputTest, FingerGoesThroughBeganMovedStationaryEnded) {
    input.InjectTouch(3, TouchPhase::Began, 100.f, 200.f);
    EXPECT_EQ(Input::touchCount(), 0) << "readings change only at the start of a frame";
    Step();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100.f, 200.f));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0.f));

    // With no new event the finger stays down and its reading turns from Began to Stationary.
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    // From (100, 200) by way of (104, 201) to (110, 205): the delta runs from the last frame's
    // position, giving (10, 5), not the (6, 4) of the second move alone.
    input.InjectTouch(3, TouchPhase::Moved, 104.f, 201.f);
    input.InjectTouch(3, TouchPhase::Moved, 110.f, 205.f);
    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(110.f, 205.f));
    EXPECT_EQ(t.deltaPosition, glm::vec2(10.f, 5.f)) << "both moves add up in one reading";
    EXPECT_NEAR(t.deltaTime, 1.f / 60.f, 1e-6);

    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0.f));

    // Lifting can carry a last move too: x goes from 110 to 112, so the Ended reading has a delta
    // of 2.
    input.InjectTouch(3, TouchPhase::Ended, 112.f, 205.f);
    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, glm::vec2(2.f, 0.f));
    // An ended finger is shown for one frame and is gone on the next.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ShortTapsBetweenFramesAreNotLost) {
    // Down and up between two frames: Began on one frame, Ended on the next.
    input.InjectTouch(0, TouchPhase::Began, 50.f, 60.f);
    input.InjectTouch(0, TouchPhase::Ended, 52.f, 60.f);
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    EXPECT_EQ(Only().position, glm::vec2(52.f, 60.f));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Two whole taps of the same finger between two frames: each shows in order.
    input.InjectTouch(0, TouchPhase::Began, 10.f, 10.f);
    input.InjectTouch(0, TouchPhase::Ended, 10.f, 10.f);
    input.InjectTouch(0, TouchPhase::Began, 300.f, 300.f);
    input.InjectTouch(0, TouchPhase::Ended, 300.f, 300.f);
    std::vector<TouchPhase> seen;
    // Four phases are expected in five steps, and a frame that shows no touch is passed over. If
    // both taps were merged, fewer phases would be seen.
    for (int i = 0; i < 5; ++i) {
        Step();
        if (Input::touchCount() == 1) seen.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended,
                                             TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    input.InjectTouch(7, TouchPhase::Began, 10.f, 10.f);
    input.InjectTouch(2, TouchPhase::Began, 900.f, 10.f);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // The canceled finger keeps index 0 for the frame that reports it. Only on the frame after
    // does finger 2 move up from index 1 to 0, so an index does not identify a finger across
    // frames.
    input.InjectTouch(7, TouchPhase::Canceled, 10.f, 10.f);
    input.InjectTouch(2, TouchPhase::Moved, 880.f, 10.f);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, QuickSecondTapNearTheFirstCountsAsDoubleTap) {
    // Makes one whole tap at x and returns the tap count read on its Began frame. The two steps
    // after lifting show Ended and then clear the finger, so the next tap finds its own touch at
    // index 0 again.
    auto tap = [&](float x) {
        input.InjectTouch(0, TouchPhase::Began, x, 100.f);
        Step();
        const int count = Input::GetTouch(0).tapCount;
        input.InjectTouch(0, TouchPhase::Ended, x, 100.f);
        Step(2);
        return count;
    };
    EXPECT_EQ(tap(100.f), 1);
    EXPECT_EQ(tap(105.f), 2);
    EXPECT_EQ(tap(108.f), 3);
    Step(30);  // half a second later
    EXPECT_EQ(tap(108.f), 1);
    // This tap follows as quickly as the counted ones did but lands 692 units away, so distance
    // alone starts the count again.
    EXPECT_EQ(tap(800.f), 1) << "far from the previous tap";
}

TEST_F(InputTest, MouseActsAsFingerZeroUnlessRealTouchesArrive) {
    ASSERT_TRUE(Input::simulateMouseWithTouches());
    EXPECT_FALSE(Input::touchSupported());
    // The pointer moves before the button goes down, so the simulated finger begins at (300, 400).
    input.InjectMouseMove(300.f, 400.f);
    input.InjectMouseButton(0, true);
    Step();
    Touch t = Only();
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(300.f, 400.f));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300.f, 400.f));

    input.InjectMouseMove(320.f, 380.f);
    Step();
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The delta is new minus old on each axis: 320 - 300 = 20 and 380 - 400 = -20.
    EXPECT_EQ(t.deltaPosition, glm::vec2(20.f, -20.f));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    input.InjectMouseButton(0, false);
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The right button is no finger.
    input.InjectMouseButton(1, true);
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));

    // A real touch cancels the mouse finger and turns touch support on.
    input.InjectMouseButton(0, true);
    Step();
    input.InjectTouch(5, TouchPhase::Began, 10.f, 10.f);
    Step();
    // Both fingers show on this frame: the mouse finger went down first and holds index 0 while it
    // reports Canceled, and the real one follows at index 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);
    EXPECT_TRUE(Input::touchSupported());
    input.InjectMouseButton(0, false);
    input.InjectMouseButton(0, true);  // while a real finger is down the mouse is only a mouse
    Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

TEST_F(InputTest, WithoutSimulationTheMouseIsOnlyAMouse) {
    Input::SetSimulateMouseWithTouches(false);
    input.InjectMouseButton(0, true);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TurningSimulationOffMidPressCancelsTheMouseFinger) {
    input.InjectMouseButton(0, true);
    Step();
    Input::SetSimulateMouseWithTouches(false);
    // The finger is not simply dropped: code that follows it gets one Canceled frame before it
    // disappears.
    Step();
    EXPECT_EQ(Only().phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysReadDownHeldAndUpOnSeparateFrames) {
    input.InjectKey(KeyCode::O, true);
    // Both events arrive before one frame, so they are spread over two: Down and held on the
    // first, Up on the second. Otherwise a quick press would never be seen.
    input.InjectKey(KeyCode::O, false);  // pressed and released between two frames
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
    EXPECT_TRUE(Input::GetKey(KeyCode::O));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::O));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::O));
    EXPECT_FALSE(Input::GetKey(KeyCode::O));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::O));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::O));

    input.InjectKey(KeyCode::Space, true);
    Step();
    // A repeated press of a key already held is no new press, so GetKeyDown stays false while
    // GetKey stays true.
    input.InjectKey(KeyCode::Space, true);  // auto-repeat
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());

    // Keys let go this way still report Up on the next frame, just as if each had been released by
    // its own event.
    input.ReleaseAll();
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Runs over every key value, so it also fails if two keys share a name, since one name can
    // give back only one key.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeFromName("Alpha7"), KeyCode::Alpha7);
    EXPECT_FALSE(KeyCodeFromName("space").has_value());
}

TEST_F(InputTest, AxesGlideToTheKeysAndBackToRest) {
    input.InjectKey(KeyCode::D, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5);  // 3 per second at 60 fps
    // Ten frames in all: 10 * 0.05 = 0.5.
    Step(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
    // The 21 frames would add up to 1.05, so this also checks that the value is held at 1.
    Step(11);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    Step(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "stays at full tilt";

    // Reversing jumps to rest first, then glides the other way.
    input.InjectKey(KeyCode::D, false);
    input.InjectKey(KeyCode::LeftArrow, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
    // Without the jump to rest, one frame from 1 would give 0.95. Starting from 0 it gives -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5);

    input.InjectKey(KeyCode::LeftArrow, false);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    // The way back is also 0.05 a frame, so a single frame takes -0.05 exactly to rest without
    // overshooting.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);

    // Up and down together cancel out; W alone drives Vertical.
    input.InjectKey(KeyCode::W, true);
    input.InjectKey(KeyCode::DownArrow, true);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
    input.InjectKey(KeyCode::DownArrow, false);
    // Vertical starts from 0 here, needs 20 frames to reach 1 and then stays there for the rest of
    // the 30.
    Step(30);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);
    input.InjectKey(KeyCode::W, false);
    Step(21);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, AxesKeepWorkingWhileTheGameIsPaused) {
    // At time scale 0 scaled time stands still, so the axis can reach -1 only by gliding on
    // unscaled time.
    Time::SetTimeScale(0.f);
    input.InjectKey(KeyCode::A, true);
    Step(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.f);
}

TEST_F(InputTest, BadInputIsLoggedAndDropped) {
    LogCapture log;
    // Both calls ask for the same unknown name and get 0, with one error between them.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Jump\" is not set up"), 1) << "logged once per name";

    // An index past the touch count gives a Canceled touch, so a caller that skips the count check
    // does not see a finger that is down.
    const Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_EQ(log.Count(LogLevel::Error, "out of range"), 1);

    // Six bad injections follow, one for each expected warning: a NaN position, an unknown phase,
    // an unknown button, an infinite position and two keys outside the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    input.InjectTouch(1, TouchPhase::Began, nan, 10.f);
    input.InjectTouch(1, static_cast<TouchPhase>(42), 10.f, 10.f);
    input.InjectMouseButton(9, true);
    input.InjectMouseMove(std::numeric_limits<float>::infinity(), 0.f);
    input.InjectKey(KeyCode::Count, true);
    input.InjectKey(static_cast<KeyCode>(-3), true);
    Step();
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(9));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.f));

    // Ends and moves of fingers that never went down are noise, not touches.
    input.InjectTouch(4, TouchPhase::Moved, 10.f, 10.f);
    input.InjectTouch(4, TouchPhase::Ended, 10.f, 10.f);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputWithoutWorld, ReadsQuietZeros) {
    // The readings below mean something only when no World is left over, so the test stops here if
    // there is one.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::Instance(), nullptr);
}

TEST(ScreenTest, RefusesImpossibleSizes) {
    // Starts from the defaults, because the refused values below are checked by finding those
    // defaults unchanged.
    Screen::Reset();
    LogCapture log;
    Screen::SetResolution(0, 100);
    Screen::SetDpi(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
    EXPECT_EQ(Screen::dpi(), Screen::kDefaultDpi);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    Screen::SetResolution(720, 1280);
    Screen::SetDpi(320.f);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::dpi(), 320.f);
    // Puts the static settings back, so that 720 x 1280 at 320 dpi does not reach a later test.
    Screen::Reset();
}
