/*
 * Checks the touch hints shown on screen, dots or hands, and the icon that switches between a
 * stick and a cross. MakeHints builds a controller with two dots and two hands and runs one frame,
 * after which simulated touches drive it and the tests read which objects are active and where
 * they are. No real animator is involved: its callbacks are replaced by lambdas that record the
 * last flag or trigger.
 */
#include <gtest/gtest.h>

#include "characters/input/TouchGestureController.h"
#include "characters/input/TouchGestureHandController.h"
#include "characters/input/UiStickController.h"
#include "engine/scene/Transform.h"
#include "support/ControlsFixture.h"

namespace {

class TouchHintsTest : public ControlsTest {
protected:
    // Both kinds of hint are built whatever the type, so a test may index dots and hands 0 and 1.
    // The result belongs to the world.
    TouchGestureController* MakeHints(GestureType type) {
        // Type, dots and hands are all filled in before the batch ends, so the controller does not
        // start with empty lists.
        world.BeginActivationBatch();
        engine::GameObject* root = world.CreateGameObject("Hints");
        auto* hints = root->AddComponent<TouchGestureController>();
        hints->gestureType = type;
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* dot = world.CreateGameObject("Dot", root->transform());
            hints->dots.push_back(dot);
            engine::GameObject* hand = world.CreateGameObject("Hand", root->transform());
            hand->AddComponent<TouchGestureHandController>();
            hints->hands.push_back(hand);
        }
        world.EndActivationBatch();
        input.SetTouchSupported(true);
        // Runs the first update, which brings the hints to their starting state: dots hidden,
        // first hand showing.
        world.StepFrames(1);
        return hints;
    }
    // Drops z, as hints are placed in the screen plane.
    static glm::vec2 Local(const engine::GameObject* hint) {
        return glm::vec2(hint->transform()->localPosition());
    }
};

}  // namespace

TEST_F(TouchHintsTest, DotsFollowUpToTwoFingersFromTheScreenCentre) {
    TouchGestureController* hints = MakeHints(GestureType::Dot);
    engine::GameObject* first = hints->dots[0].get();
    engine::GameObject* second = hints->dots[1].get();
    EXPECT_FALSE(first->activeSelf());
    Down({640.f, 1060.f}, 0);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Positions count from the middle of the 1080 x 1920 screen: (640, 1060) - (540, 960) = (100,
    // 100). The second finger at (40, 60) gives (-500, -900). Whole numbers like these are exact
    // in floats, so no tolerance is needed.
    EXPECT_EQ(Local(first), glm::vec2(100.f, 100.f));
    Down({40.f, 60.f}, 1);
    EXPECT_EQ(hints->touchCount, 2);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(Local(second), glm::vec2(-500.f, -900.f));
    Up({40.f, 60.f}, 1);
    Up({640.f, 1060.f}, 0);
    world.StepFrames(1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(TouchHintsTest, HandsPressOnTouchDownAndClearThemselves) {
    TouchGestureController* hints = MakeHints(GestureType::Hand);
    auto* hand = hints->hands[0]->GetComponent<TouchGestureHandController>();
    EXPECT_TRUE(hints->hands[0]->activeSelf()) << "the first hand shows from the start";
    bool animatorFlag = false;
    // Keeps the latest value of this one flag and ignores other names the hand may set.
    hand->animator.setBool = [&](std::string_view name, bool v) {
        if (name == "isPressed") animatorFlag = v;
    };
    Down({300.f, 300.f});
    EXPECT_TRUE(hand->isPressed());
    EXPECT_TRUE(animatorFlag);
    // Called by hand because no animation plays here to trigger it. The finger is still down, so
    // the flag is cleared by the animation's end and not by the release.
    hand->HandStop();  // the end of the press animation
    EXPECT_FALSE(animatorFlag);
    Up({300.f, 300.f});
    world.StepFrames(1);
    EXPECT_TRUE(hints->hands[0]->activeSelf()) << "hands are never hidden";
}

TEST_F(TouchHintsTest, StickIconTurnsIntoACrossAndBack) {
    auto* icon = world.CreateGameObject("PauseIcon")->AddComponent<UiStickController>();
    std::string fired;
    icon->animator.setTrigger = [&](std::string_view name) { fired = name; };
    icon->ToCross();
    EXPECT_EQ(fired, "ToCross");
    icon->ToStick();
    EXPECT_EQ(fired, "ToStick");
}
