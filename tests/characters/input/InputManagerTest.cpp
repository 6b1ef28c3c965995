/*
 * Feeds touches and keys into the controls and checks the static readings that InputManager gives
 * after each frame: sides, drags, flicks and axes. Readings describe a single frame, so a down, up
 * or flick has to be checked before the next step. The plain readings leave out touches on the
 * interface, while the regardless ones include them. Two tests at the start and end of a manager's
 * life build their own world instead of using the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/KeyCode.h"
#include "support/ControlsFixture.h"

using engine::TouchPhase;

namespace {

// The three readings of one screen side taken at the same moment, so a test can compare them as a
// set.
struct SideReadings {
    bool touching, down, up;
};
SideReadings Left() {
    return {InputManager::LeftSideTouching(), InputManager::LeftSideTouchDown(),
            InputManager::LeftSideTouchUp()};
}
SideReadings Right() {
    return {InputManager::RightSideTouching(), InputManager::RightSideTouchDown(),
            InputManager::RightSideTouchUp()};
}
// The same side, but counting touches that lie on interface elements too.
SideReadings LeftRegardless() {
    return {InputManager::LeftSideTouchingRegardless(), InputManager::LeftSideTouchDownRegardless(),
            InputManager::LeftSideTouchUpRegardless()};
}
SideReadings RightRegardless() {
    return {InputManager::RightSideTouchingRegardless(),
            InputManager::RightSideTouchDownRegardless(),
            InputManager::RightSideTouchUpRegardless()};
}
// The label goes into the failure message, as one test calls this for several phases in a row.
void ExpectSide(const SideReadings& r, SideReadings want, const char* what) {
    EXPECT_EQ(r.touching, want.touching) << what << " touching";
    EXPECT_EQ(r.down, want.down) << what << " down";
    EXPECT_EQ(r.up, want.up) << what << " up";
}

}  // namespace

TEST_F(ControlsTest, TouchPhasesOverFramesGiveDownTouchingUpOnTheirSide) {
    struct Case {
        float x;
        bool right;
    };
    // Exactly half the width is left; one pixel past it is right.
    const Case cases[] = {{10.f, false}, {540.f, false}, {541.f, true}, {1070.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("x = " + std::to_string(c.x));
        // Picks the readings by the expected side, so each row also proves that the opposite side
        // stays silent.
        auto side = [&] { return c.right ? Right() : Left(); };
        auto other = [&] { return c.right ? Left() : Right(); };

        Down({c.x, 500.f});
        ExpectSide(side(), {true, true, false}, "began");
        ExpectSide(other(), {false, false, false}, "other side");
        EXPECT_TRUE(InputManager::ScreenTouchDown());
        // Down is true for one frame only; a held finger leaves just the touching reading.
        world.StepFrames(1);
        ExpectSide(side(), {true, false, false}, "held");
        Move({c.x, 520.f});
        ExpectSide(side(), {true, false, false}, "moved");
        Up({c.x, 520.f});
        // In the frame of the release touching is already false, so up and touching do not
        // overlap.
        ExpectSide(side(), {false, false, true}, "ended");
        EXPECT_TRUE(InputManager::ScreenTouchUp());
        EXPECT_FALSE(InputManager::ScreenTouching());
        // One more frame clears the up reading, which leaves the screen untouched for the next
        // row.
        world.StepFrames(1);
        ExpectSide(side(), {false, false, false}, "after");
    }
}

TEST_F(ControlsTest, CancelledTouchReadsAsUp) {
    Down({100.f, 100.f});
    // Releasing everything must end the touch as if the finger had been lifted, or the side would
    // stay pressed.
    input.ReleaseAll();  // the window lost focus
    world.StepFrames(1);
    ExpectSide(Left(), {false, false, true}, "cancelled");
    ExpectSide(LeftRegardless(), {false, false, true}, "cancelled, regardless");
}

TEST_F(ControlsTest, TouchOnTheInterfaceSetsOnlyTheRegardlessReadings) {
    MakeButton({200.f, 300.f});
    // One frame lets the new button take its place before the finger comes down on it.
    world.StepFrames(1);
    Down({200.f, 300.f});
    ExpectSide(LeftRegardless(), {true, true, false}, "regardless on button");
    ExpectSide(Left(), {false, false, false}, "plain on button");
    ExpectSide(RightRegardless(), {false, false, false}, "other side");
    EXPECT_TRUE(InputManager::ScreenTouchDownRegardless());
    EXPECT_FALSE(InputManager::ScreenTouchDown());
    Move({210.f, 310.f});
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(0.f)) << "no held non-interface touch";
    EXPECT_EQ(InputManager::DragDelta(), glm::vec2(10.f, 10.f)) << "deltas follow any touch";
    Up({210.f, 310.f});
    ExpectSide(LeftRegardless(), {false, false, true}, "regardless released");
    ExpectSide(Left(), {false, false, false}, "plain released");
}

TEST_F(ControlsTest, LaterTouchOnASideDecidesItAndDragsFollowTheFirst) {
    // The number is the finger's id, which keeps the two touches on the same side apart.
    Down({100.f, 100.f}, 0);
    Down({300.f, 400.f}, 1);
    // Finger 1 began this frame, finger 0 is held: the later one writes the left side.
    EXPECT_TRUE(InputManager::LeftSideTouchDown());
    EXPECT_EQ(InputManager::TouchPos(), glm::vec2(100.f, 100.f)) << "first touch in the list";
    // The second touch-down re-centres the drag on the first finger's position.
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(0.f));

    // The first finger lifts while the second stays: the later (held) touch wins the side.
    Inject(TouchPhase::Moved, {320.f, 400.f}, 1);
    // Both fingers are on the left, and the side is written in list order: finger 0 writes up,
    // then finger 1 overwrites it with held.
    Up({100.f, 100.f}, 0);
    ExpectSide(Left(), {true, false, false}, "second finger still down");
    EXPECT_EQ(InputManager::DragDelta(), glm::vec2(0.f)) << "the first touch ended in place";

    // One finger on each side: each side has its own reading.
    Down({900.f, 100.f}, 2);
    // A new finger on the right must not disturb the left side, where finger 1 is still held.
    EXPECT_TRUE(InputManager::LeftSideTouching());
    ExpectSide(Right(), {true, true, false}, "right finger");
}

TEST_F(ControlsTest, DragReadingsMeasureFromTheLastTouchDown) {
    Down({200.f, 200.f});
    EXPECT_EQ(InputManager::TouchPos(), glm::vec2(200.f, 200.f));
    Move({230.f, 260.f});
    // Delta is the movement since the last frame and total the offset from the touch-down; after a
    // single move both are (30, 60).
    EXPECT_EQ(InputManager::DragDelta(), glm::vec2(30.f, 60.f));
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(30.f, 60.f));
    world.StepFrames(1);
    EXPECT_EQ(InputManager::DragDelta(), glm::vec2(0.f)) << "stationary frames add nothing";
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(30.f, 60.f));
    Move({250.f, 250.f});
    EXPECT_EQ(InputManager::DragDelta(), glm::vec2(20.f, -10.f));
    // Measured from the start at (200, 200), not summed from the last position: 250 - 200 on both
    // axes.
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(50.f, 50.f));
    // The position as a fraction of the screen, here 1080 by 1920 pixels.
    EXPECT_EQ(InputManager::TouchPosRate(), glm::vec2(250.f / 1080.f, 250.f / 1920.f));

    // The finger is lifted 10 px beyond its last position, so the release frame carries a movement
    // of its own.
    Up({260.f, 250.f});
    EXPECT_EQ(InputManager::DragDelta(), glm::vec2(10.f, 0.f)) << "the last move still counts";
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(0.f)) << "zero once released";
    world.StepFrames(1);
    // With no touch the position reads zero, while the drag centre below keeps its old value until
    // the next touch-down.
    EXPECT_EQ(InputManager::TouchPos(), glm::vec2(0.f));
    EXPECT_EQ(im().dragTotalCenterReading, glm::vec2(200.f, 200.f)) << "kept between touches";

    Down({800.f, 900.f});
    Move({790.f, 950.f});
    // Taken from the new start at (800, 900); a centre left over from the first touch would give
    // (590, 750).
    EXPECT_EQ(InputManager::DragTotal(), glm::vec2(-10.f, 50.f));
}

TEST_F(ControlsTest, CentimetreReadingsFollowTheScreenDensity) {
    struct Case {
        float dpi;
        float pixels;
        float cm;
    };
    // One inch is 2.54 cm, so 254 dpi makes 100 px one centimetre. At 400 dpi the same 100 px give
    // 0.635 cm, and at 508 dpi it takes 200 px to make one.
    const Case cases[] = {{254.f, 100.f, 1.f}, {400.f, 100.f, 0.635f}, {508.f, 200.f, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dpi " + std::to_string(c.dpi));
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(InputManager::ScreenToCm(), 2.54f / c.dpi);
        Down({100.f, 100.f});
        Move({100.f + c.pixels, 100.f});
        // The whole drag happens in one move, so delta and total must agree.
        EXPECT_NEAR(InputManager::DragDeltaCm().x, c.cm, 1e-5f);
        EXPECT_NEAR(InputManager::DragTotalCm().x, c.cm, 1e-5f);
        EXPECT_FLOAT_EQ(InputManager::DragDeltaCm().y, 0.f);
        Up({100.f + c.pixels, 100.f});
        world.StepFrames(1);
    }
}

TEST_F(ControlsTest, DiagonalFlickIsVerticalAndOneTouchGivesOneFlick) {
    Down({300.f, 300.f});
    // Both axes pass the threshold by the same amount, and on such a tie the vertical direction
    // wins.
    Move({450.f, 450.f});  // 150 up and 150 right in one frame, threshold 100
    EXPECT_TRUE(InputManager::UpFlick());
    EXPECT_FALSE(InputManager::RightFlick());
    world.StepFrames(1);
    EXPECT_FALSE(InputManager::UpFlick()) << "one frame only";
    // 400 px down is far past the threshold, so only the rule of one flick for each touch holds it
    // back.
    Move({450.f, 50.f});  // a big drag down while still holding
    EXPECT_FALSE(InputManager::DownFlick()) << "no second flick before every finger lifts";
    Up({450.f, 50.f});
    world.StepFrames(1);

    struct Case {
        glm::vec2 drag;
        bool up, down, left, right;
    };
    // The rows lie close to the threshold: 101 px is enough, and in the last row the 99 px down
    // are not, so only the sideways part counts.
    const Case cases[] = {
        {{0.f, -101.f}, false, true, false, false},
        {{-120.f, 30.f}, false, false, true, false},
        {{101.f, -99.f}, false, false, false, true},
    };
    for (const Case& c : cases) {
        Down({500.f, 900.f});
        Move(glm::vec2(500.f, 900.f) + c.drag);
        EXPECT_EQ(InputManager::UpFlick(), c.up);
        EXPECT_EQ(InputManager::DownFlick(), c.down);
        EXPECT_EQ(InputManager::LeftFlick(), c.left);
        EXPECT_EQ(InputManager::RightFlick(), c.right);
        Up(glm::vec2(500.f, 900.f) + c.drag);
        world.StepFrames(1);
    }
}

TEST_F(ControlsTest, SlowDragAddsUpToAFlickAndShortDragEndsWithout) {
    Down({500.f, 500.f});
    for (int i = 1; i <= 3; ++i) {
        // The reading adds up over the frames: 40, 80, then 120 px, which is the first sum above
        // 100.
        Move({500.f + 40.f * i, 500.f});
        EXPECT_EQ(InputManager::RightFlick(), i == 3) << "after " << 40 * i << " px";
    }
    Up({620.f, 500.f});
    world.StepFrames(1);

    Down({500.f, 500.f});
    Move({560.f, 500.f});
    Up({560.f, 500.f});
    EXPECT_TRUE(im().isFlickEnded);
    // The unfinished sum is cleared on release and the flick marked as ended.
    EXPECT_EQ(im().flickReading, glm::vec2(0.f));
    // The next touch starts afresh: 60 px from before must not be carried over.
    world.StepFrames(1);
    Down({500.f, 500.f});
    Move({560.f, 500.f});
    EXPECT_FALSE(InputManager::RightFlick());
    // Had the first 60 px been kept, this would read 120 and count as a flick.
    EXPECT_EQ(im().flickReading, glm::vec2(60.f, 0.f));
}

TEST_F(ControlsTest, FlickOnTheInterfaceIsNotAFlick) {
    // Centred at (540, 300) with a size of 1080 by 600, the button covers y from 0 to 600, so the
    // whole drag from 100 to 500 stays on it.
    MakeButton({540.f, 300.f}, {1080.f, 600.f});
    world.StepFrames(1);
    Down({500.f, 100.f});
    Move({500.f, 500.f});
    EXPECT_FALSE(InputManager::UpFlick());
}

// Builds its own world because the finger has to be down before the manager runs its first frame.
TEST(ControlsStart, APressUnderWayAtStartIsNotANewPress) {
    engine::Screen::Reset();
    engine::World world;
    auto& input = world.Service<engine::Input>();
    ControlsAndCameras built = BuildControlsAndCameras(world, *world.activeScene());
    // Injected before any step, so the first frame already finds the touch under way.
    input.InjectTouch(0, TouchPhase::Began, 100.f, 100.f);
    world.StepFrames(1);
    EXPECT_FALSE(InputManager::LeftSideTouchDown());
    EXPECT_FALSE(InputManager::LeftSideTouchDownRegardless());
    EXPECT_TRUE(InputManager::LeftSideTouching()) << "the finger is still down";
    world.StepFrames(1);
    EXPECT_TRUE(InputManager::LeftSideTouching());
    // The down reading must not turn up a frame late either.
    EXPECT_FALSE(InputManager::LeftSideTouchDown());
    (void)built;
}

TEST_F(ControlsTest, KeyboardAxesSteerWithoutAJoystickFingerAndCanBeFrozen) {
    input.InjectKey(engine::KeyCode::D, true);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(InputManager::HorizontalRaw(), 1.f);
    // The raw axis jumps to 1 at once, while the smoothed one is still on its way there after a
    // single frame.
    EXPECT_GT(InputManager::Horizontal(), 0.f);
    EXPECT_LT(InputManager::Horizontal(), 1.f) << "the smoothed axis glides";

    // Frozen before the key is released, so the release cannot reach the axis until it is active
    // again.
    im().IsHorizontalActive = false;
    input.InjectKey(engine::KeyCode::D, false);
    world.StepFrames(5);
    EXPECT_FLOAT_EQ(InputManager::HorizontalRaw(), 1.f) << "a frozen axis keeps its reading";
    im().IsHorizontalActive = true;
    // A single frame after unfreezing is enough for the raw axis to catch up with the released
    // key.
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(InputManager::HorizontalRaw(), 0.f);
}

// The world holds no manager here, so each query has to fall back to zero or false.
TEST(ControlsMissing, QueriesWithoutAManagerReadZeroAndLog) {
    engine::World world;
    engine::LogCapture log;
    EXPECT_EQ(InputManager::DirectionRaw(), glm::vec2(0.f));
    EXPECT_FALSE(InputManager::ScreenTouchingRegardless());
    EXPECT_FALSE(InputManager::OnScreenJoystickEnabled());
    InputManager::SetOnScreenJoystickEnabled(true);  // no joystick: no effect, no crash
    // At least one entry is asked for, so the test does not depend on how many of the calls log.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "Cannot find the instance of InputManager"), 1);
}
