// The recording of a run's input: what is fed into the input service (fingers, the mouse as a
// finger, keys) and the taps by name come back from the written script exactly as they went in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/CommandLine.h"
#include "app/InputRecorder.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(InputRecorder, TheWrittenScriptGivesBackEveryInputExactly) {
    engine::World world;
    engine::Input& input = world.Service<engine::Input>();
    std::vector<app::ScriptStep> steps;
    {
        app::InputRecorder recorder;
        recorder.SetTime(0.25);
        input.InjectTouch(8, engine::TouchPhase::Began, 300.f, 500.f);
        recorder.SetTime(static_cast<double>(36001) * (1.f / 60.f));  // ten minutes in
        input.InjectTouch(8, engine::TouchPhase::Moved, 261.686951f, 1.f / 3.f);
        input.InjectTouch(8, engine::TouchPhase::Canceled, 1e-7f, 1919.99f);
        recorder.NoteTap("WaveButton");
        world.StepFrames(2);  // the finger is gone before the mouse acts as one
        // The mouse finger is recorded as finger 0; moves with the button up are not input.
        input.InjectMouseMove(12.5f, 40.f);
        input.InjectMouseButton(0, true);
        input.InjectMouseMove(20.f, 40.f);
        input.InjectMouseButton(0, false);
        input.InjectKey(engine::KeyCode::Escape, true);
        input.InjectKey(engine::KeyCode::Escape, false);
        steps = recorder.steps();
        std::vector<app::ScriptStep> parsed;
        auto err = app::ParseScript(recorder.ScriptText(), parsed);
        ASSERT_FALSE(err) << *err << "\n" << recorder.ScriptText();
        ASSERT_EQ(parsed.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(parsed[i].action, steps[i].action);
            EXPECT_EQ(parsed[i].target, steps[i].target);
            EXPECT_EQ(parsed[i].finger, steps[i].finger);
            EXPECT_TRUE(SameBits(parsed[i].x, steps[i].x)) << parsed[i].x << " vs " << steps[i].x;
            EXPECT_TRUE(SameBits(parsed[i].y, steps[i].y)) << parsed[i].y << " vs " << steps[i].y;
            // Within the player's tolerance of the frame's own time, and never the next frame.
            EXPECT_NEAR(parsed[i].at, steps[i].at, 1e-6);
        }
    }
    using A = app::ScriptAction;
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].action, A::TouchDown);
    EXPECT_EQ(steps[2].action, A::TouchUp);  // a cancel replays as a lift
    EXPECT_EQ(steps[3].action, A::Tap);
    EXPECT_EQ(steps[3].target, "WaveButton");
    EXPECT_EQ(steps[4].action, A::TouchDown);
    EXPECT_EQ(steps[4].finger, 0);
    EXPECT_FLOAT_EQ(steps[4].x, 12.5f);
    EXPECT_EQ(steps[5].action, A::TouchMove);
    EXPECT_EQ(steps[6].action, A::TouchUp);
    EXPECT_EQ(steps[7].action, A::Key);
    EXPECT_EQ(steps[7].target, "Escape");
}
