/*
 * Drives the on-screen joystick with simulated touches and checks the axes, centre, knob and
 * visibility it ends up with. A touch-down sets the centre, a move turns the finger's distance
 * from that centre into raw and smoothed axes, and InputManager passes both pairs on in the same
 * frame. Lifting the last finger zeroes the raw pair at once, while the smoothed pair decays over
 * later frames. Touches are given in pixels but the stick works in canvas units, so the tests that
 * change resolution or DPI convert between the two. Assertions follow the touch calls directly;
 * extra frames are stepped only where time has to pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "support/ControlsFixture.h"

namespace {

// Wide enough for float rounding at the largest values compared: near 600, neighbouring floats are
// about 0.00006 apart, so one step of error still passes.
constexpr float kEps = 1e-4f;

// Both checks are non-fatal, so a wrong x does not hide a wrong y. A failure is reported at these
// lines and not at the caller's, which makes the text in `what` the way to tell which check
// failed.
void ExpectVec(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

glm::vec2 Raw(const OnScreenJoystick& j) {
    return {j.HorizontalRaw, j.VerticalRaw};
}
glm::vec2 Smoothed(const OnScreenJoystick& j) {
    return {j.Horizontal, j.Vertical};
}

}  // namespace

TEST_F(ControlsTest, JoystickAxesForTouchesAtKnownOffsets) {
    // With range 50 and follow 1.5 the finger may be 75 units away before the centre is dragged.
    // Offset (-60, -80) is 100 long: the centre moves the extra 25 along the direction (-0.6,
    // -0.8), giving a shift of (-15, -20), and the knob stays 50 from the new centre, at (-30,
    // -40). Inside the radius an axis is simply offset / 50, so 18 gives 0.36.
    struct Case {
        glm::vec2 offset;  // canvas units from where the finger went down (range 50, follow 1.5)
        glm::vec2 axes;
        glm::vec2 centreShift;
        glm::vec2 knob;
    };
    const Case cases[] = {
        {{30.f, 0.f}, {0.6f, 0.f}, {0.f, 0.f}, {30.f, 0.f}},
        {{0.f, -30.f}, {0.f, -0.6f}, {0.f, 0.f}, {0.f, -30.f}},
        {{18.f, 24.f}, {0.36f, 0.48f}, {0.f, 0.f}, {18.f, 24.f}},
        {{60.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {50.f, 0.f}},    // past the radius, inside the leash
        {{0.f, 100.f}, {0.f, 1.f}, {0.f, 25.f}, {0.f, 50.f}},  // beyond 75: dragged 25 along
        {{-60.f, -80.f}, {-0.6f, -0.8f}, {-15.f, -20.f}, {-30.f, -40.f}},
    };
    const glm::vec2 start{300.f, 600.f};  // pixels = canvas units on the default screen
    auto* knob = stick().joystickHead->rectTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        Down(start);
        EXPECT_TRUE(stick().IsJoystickActive);
        // Also proves that no drag carries over: the case before may have left the centre shifted,
        // such as at y 625, and the new touch has to bring it back to the start.
        ExpectVec(stick().startPosition, start, "centred under the finger");
        ExpectVec(Raw(stick()), {0.f, 0.f}, "no push yet");
        Move(start + c.offset);
        ExpectVec(Raw(stick()), c.axes, "raw axes");
        // While a finger is down the smoothed pair equals the raw one with no lag; gliding belongs
        // to the release alone.
        ExpectVec(Smoothed(stick()), c.axes, "smoothed axes follow the finger");
        ExpectVec(InputManager::DirectionRaw(), c.axes, "the manager hands them on this frame");
        ExpectVec(InputManager::Direction(), c.axes, "and the smoothed pair");
        ExpectVec(stick().startPosition, start + c.centreShift, "joystick centre");
        ExpectVec(knob->anchoredPosition(), c.knob, "knob offset");
        Up(start + c.offset);
        world.StepFrames(240);  // let the smoothing run out
    }
}

TEST_F(ControlsTest, JoystickLandsWhereTheFingerIsOnAScaledCanvas) {
    engine::Screen::SetResolution(540, 960);  // canvas stays 1080 x 1920 units: 2 per pixel
    // Lets the canvas take up the new resolution before the touch is converted.
    world.StepFrames(1);
    Down({100.f, 200.f});
    ExpectVec(stick().startPosition, {200.f, 400.f}, "canvas units");
    auto* rect = stick().GetComponent<engine::RectTransform>();
    ExpectVec(rect->ScreenRect().center(), {100.f, 200.f}, "drawn under the finger");
    // Were pixels divided by the radius directly, 15 / 50 would give 0.3; the expected 0.6 shows
    // that the push is converted to 30 units first.
    Move({115.f, 200.f});  // 15 px = 30 units
    ExpectVec(Raw(stick()), {0.6f, 0.f}, "radius in canvas units");
}

TEST_F(ControlsTest, JoystickRadiusInCentimetresFollowsTheDpi) {
    struct Case {
        int width, height;
        float dpi;
        float rangeUnits;  // 0.5 cm in canvas units
    };
    // At 254 dpi, 0.5 cm is 0.5 / 2.54 * 254 = 50 pixels, and at 508 dpi it is 100. The last row
    // has 2 units per pixel, so the same 50 pixels make 100 units.
    const Case cases[] = {
        {1080, 1920, 254.f, 50.f},
        {1080, 1920, 508.f, 100.f},
        {540, 960, 254.f, 100.f},  // half the pixels per unit: the same 50 px are 100 units
    };
    // Set once, before the loop: the radius in units has to be worked out again whenever
    // resolution or DPI changes, or the second row would still see 50.
    stick().movementRangeCm = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE("dpi " + std::to_string(c.dpi) + " width " + std::to_string(c.width));
        engine::Screen::SetResolution(c.width, c.height);
        engine::Screen::SetDpi(c.dpi);
        // Stays in pixels because touches do: 25 at 254 dpi, 50 at 508. On the narrow screen 25
        // pixels are 50 units of a 100-unit radius, which is again half a push.
        const float quarterCmPx = 0.25f / 2.54f * c.dpi;
        const glm::vec2 start{100.f, 100.f};
        Down(start);
        Move(start + glm::vec2(0.f, quarterCmPx));
        EXPECT_NEAR(stick().movementRange, c.rangeUnits, 1e-3f);
        ExpectVec(Raw(stick()), {0.f, 0.5f}, "a quarter centimetre is half a push");
        Up(start + glm::vec2(0.f, quarterCmPx));
        world.StepFrames(240);
    }
}

TEST_F(ControlsTest, JoystickDeadZoneSwallowsSmallPushesAndRescales) {
    stick().deadZone = 0.2f;
    struct Case {
        float offset, axis;
    };
    // A push inside the zone gives 0, its edge included: 10 / 50 = 0.2. Beyond it the rest is
    // stretched to the full range, so 30 / 50 = 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and the axis
    // starts from 0 without a jump. Offset 70 is capped at 1.
    const Case cases[] = {{5.f, 0.f}, {10.f, 0.f}, {30.f, 0.5f}, {50.f, 1.f}, {70.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        Down({400.f, 400.f});
        // Pushing towards negative x checks that the zone works on the size of the push and keeps
        // its sign.
        Move({400.f - c.offset, 400.f});
        ExpectVec(Raw(stick()), {-c.axis, 0.f}, "axes");
        Up({400.f - c.offset, 400.f});
        world.StepFrames(240);
    }
}

TEST_F(ControlsTest, ReleaseDropsRawAxesAtOnceAndSmoothedOnesGlide) {
    Down({500.f, 500.f});
    Move({500.f, 550.f});
    ExpectVec(Raw(stick()), {0.f, 1.f}, "full push");
    Up({500.f, 550.f});
    EXPECT_FALSE(stick().IsJoystickActive);
    EXPECT_TRUE(stick().IsSmoothing);
    ExpectVec(Raw(stick()), {0.f, 0.f}, "raw is zero the frame the finger lifts");
    ExpectVec(InputManager::DirectionRaw(), {0.f, 0.f}, "and so is the manager's");
    float previous = 1.f;
    // One frame of decay has already been applied when Up returns: 1 * 59/60, about 0.983.
    EXPECT_NEAR(stick().Vertical, previous * (1.f - 1.f / 60.f), kEps);
    int frames = 0;
    // The cap of 1000 frames turns a glide that never settles into a failed check instead of an
    // endless loop.
    while (stick().IsSmoothing && frames < 1000) {
        previous = stick().Vertical;
        world.StepFrames(1);
        ++frames;
        // The frame that ends the glide sets the axis to 0 instead of scaling it, so the ratio
        // holds only while smoothing goes on.
        if (stick().IsSmoothing) {
            EXPECT_NEAR(stick().Vertical, previous * (1.f - 1.f / 60.f), kEps);
            EXPECT_NEAR(InputManager::Vertical(), stick().Vertical, kEps);
        }
    }
    EXPECT_FALSE(stick().IsSmoothing);
    EXPECT_GT(frames, 200) << "about 275 frames from 1 down to 0.01";
    EXPECT_EQ(stick().Vertical, 0.f) << "exactly zero at the end";
    EXPECT_EQ(InputManager::Vertical(), 0.f);
    EXPECT_FALSE(built.input->isScreenJoystickAvailable());
}

TEST_F(ControlsTest, TouchDownDuringSmoothingTakesOverAtOnce) {
    Down({500.f, 500.f});
    Move({540.f, 500.f});
    Up({540.f, 500.f});
    world.StepFrames(10);
    // The push of 0.8 has decayed for 11 frames to about 0.67, far above the 0.01 where smoothing
    // ends. Had it ended already, the rest of the test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(stick().IsSmoothing);
    Down({200.f, 300.f});
    EXPECT_TRUE(stick().IsJoystickActive);
    Move({200.f, 280.f});
    // The x of 0 matters as much as the y: what was left of the old rightward glide must be gone,
    // not blended in.
    ExpectVec(Smoothed(stick()), {0.f, -0.4f}, "smoothed axes follow the finger again");
}

TEST_F(ControlsTest, ButtonTouchBringsTheJoystickUpOnlyWhenRegardless) {
    MakeButton({200.f, 300.f});
    world.StepFrames(1);

    // Default: a touch that starts on a button still brings the stick up.
    Down({200.f, 300.f});
    EXPECT_TRUE(stick().IsJoystickActive);
    Up({200.f, 300.f});
    world.StepFrames(240);

    stick().isRegardless = false;
    Down({200.f, 300.f});
    EXPECT_FALSE(stick().IsJoystickActive);
    Move({260.f, 300.f});  // sliding off the button is not a touch-down
    EXPECT_FALSE(stick().IsJoystickActive);
    ExpectVec(InputManager::DirectionRaw(), {0.f, 0.f}, "nothing steers");
    // This is the centre left by the first touch, which was at the same point; the slide to x 260
    // must not have moved it.
    EXPECT_EQ(stick().startPosition, glm::vec2(200.f, 300.f)) << "the stick did not move";
    Up({260.f, 300.f});

    Down({700.f, 900.f});
    EXPECT_TRUE(stick().IsJoystickActive) << "a touch on the field still works";
}

TEST_F(ControlsTest, JoystickReleasesOnlyWhenNoFingerAtAllIsDown) {
    MakeButton({900.f, 300.f});
    world.StepFrames(1);
    // The last argument is the finger's id. The finger that began the push lifts first, so release
    // depends on the number of fingers down and not on which one started.
    Down({300.f, 600.f}, 0);
    Down({900.f, 300.f}, 1);  // a second finger on the button
    Up({300.f, 600.f}, 0);
    EXPECT_TRUE(stick().IsJoystickActive) << "the finger on the button is still down";
    Up({900.f, 300.f}, 1);
    EXPECT_FALSE(stick().IsJoystickActive);
}

TEST_F(ControlsTest, SecondFingerRecentresOnTheFirstAndDoesNotSteer) {
    const glm::vec2 start{300.f, 600.f};
    Down(start, 0);
    Move(start + glm::vec2(30.f, 0.f), 0);
    ExpectVec(Raw(stick()), {0.6f, 0.f}, "first finger steers");

    Down({900.f, 1500.f}, 1);
    ExpectVec(stick().startPosition, start + glm::vec2(30.f, 0.f),
              "a new touch-down re-centres under the first finger");
    ExpectVec(Raw(stick()), {0.f, 0.f}, "so the push starts over");
    Move({700.f, 1200.f}, 1);
    ExpectVec(Raw(stick()), {0.f, 0.f}, "the second finger does not steer");
    // Measured from the new centre this is (0, -30), hence -0.6 on y alone. From the old centre it
    // would have read 0.6 on x as well.
    Move(start + glm::vec2(30.f, -30.f), 0);
    ExpectVec(Raw(stick()), {0.f, -0.6f}, "the first one does");
}

TEST_F(ControlsTest, DisablingTheJoystickReleasesItAndKeyOToggles) {
    Down({500.f, 500.f});
    Move({530.f, 500.f});
    ASSERT_TRUE(stick().IsJoystickActive);
    EXPECT_TRUE(InputManager::OnScreenJoystickEnabled());

    input.InjectKey(engine::KeyCode::O, true);
    // The key has to stay down for a whole frame for the toggle to see it.
    world.StepFrames(1);
    input.InjectKey(engine::KeyCode::O, false);
    EXPECT_FALSE(stick().IsJoystickEnabled);
    EXPECT_FALSE(stick().IsJoystickActive) << "released although the finger is still down";
    ExpectVec(Raw(stick()), {0.f, 0.f}, "raw axes");
    // The finger was never lifted, so its further moves must not bring the released stick back;
    // after enabling, steering starts with a new touch-down.
    Move({560.f, 500.f});
    EXPECT_FALSE(stick().IsJoystickActive);
    Up({560.f, 500.f});
    Down({200.f, 200.f});
    EXPECT_FALSE(stick().IsJoystickActive) << "a disabled stick ignores touches";
    Up({200.f, 200.f});

    InputManager::SetOnScreenJoystickEnabled(true);
    EXPECT_TRUE(stick().IsJoystickEnabled);
    Down({200.f, 200.f});
    EXPECT_TRUE(stick().IsJoystickActive);
}

TEST_F(ControlsTest, JoystickIsDrawnOnlyWhileSteeringAndNeverTakesTouches) {
    engine::Image* knob = stick().joystickHead.get();
    engine::Image* ring = stick().joystickBase.get();
    EXPECT_FALSE(knob->enabled());
    EXPECT_FALSE(ring->enabled());
    Down({500.f, 500.f});
    EXPECT_TRUE(knob->enabled());
    EXPECT_TRUE(ring->enabled());
    world.StepFrames(1);
    // The finger sits on the knob: it must still read as a touch on the field.
    EXPECT_TRUE(InputManager::LeftSideTouching());
    Move({510.f, 500.f});
    // Counting as a drag on the field shows that the images under the finger did not take the
    // touch.
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(10.f, 0.f));

    stick().isVisible = false;
    world.StepFrames(1);
    EXPECT_FALSE(knob->enabled());
    EXPECT_TRUE(stick().IsJoystickActive) << "hidden, it still steers";
    Up({510.f, 500.f});
    EXPECT_FALSE(ring->enabled());
}

TEST_F(ControlsTest, NonsenseRadiusIsLoggedAndNeverDividesByZero) {
    // Has to exist before the first touch, since the warning may come as soon as the stick reads
    // its radius.
    engine::LogCapture log;
    stick().movementRange = 0.f;
    Down({500.f, 500.f});
    Move({520.f, 500.f});
    EXPECT_TRUE(std::isfinite(stick().HorizontalRaw));
    EXPECT_NEAR(stick().HorizontalRaw, 0.4f, kEps) << "falls back to a radius of 50";
    // A second move with the radius still at 0 gives the warning a chance to repeat, which the
    // count of 1 rules out.
    Move({530.f, 500.f});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "movementRange"), 1) << "logged once";
}
