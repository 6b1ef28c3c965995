/*
 * Checks when a UiElement's Activate and Deactivate reach the virtual Appear and Disappear, and
 * with which arguments. A probe component overrides both and writes to a vector that the fixture
 * owns, so the record can still be read after a test destroys the probe. Each test makes its
 * requests, lets game time run on, and then looks at which calls came and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Time.h"
#include "hud/UiElement.h"

namespace {

// Notes every Appear and Disappear with its arguments and the game time it came at.
class ProbeElement : public UiElement {
    LW_COMPONENT(ProbeElement)
    struct Call {
        std::string what;
        bool isInstant;
        float duration;
        float time;
    };
    std::vector<Call>* calls = nullptr;
    void Appear(bool isInstant, float duration) override {
        calls->push_back({"Appear", isInstant, duration, engine::Time::time()});
    }
    void Disappear(bool isInstant, float duration) override {
        calls->push_back({"Disappear", isInstant, duration, engine::Time::time()});
    }
};

class UiElements : public WaitWorldTest {
protected:
    // The probe uses its `calls` pointer unchecked, so it is set before anything can activate the
    // element. `start` is read after the first frame, and delays are measured from there.
    UiElements() {
        element = world.CreateGameObject("Counter")->AddComponent<ProbeElement>();
        element->calls = &calls;
        world.StepFrames(1);
        start = engine::Time::time();
    }
    ProbeElement* element;
    std::vector<ProbeElement::Call> calls;
    float start = 0.f;
};

}  // namespace

TEST_F(UiElements, InstantChangesIgnoreDelayAndDuration) {
    element->Activate(true, 0.5f, 2.f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "Appear");
    EXPECT_TRUE(calls[0].isInstant);
    EXPECT_FLOAT_EQ(calls[0].duration, 0.f);
    EXPECT_TRUE(element->isActive);
    element->Deactivate(true, 0.5f, 2.f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "Disappear");
    EXPECT_TRUE(calls[1].isInstant);
    EXPECT_FALSE(element->isActive);
    // Waits past the 2 s delay passed above, so a call wrongly put off until then would show up as
    // a third entry.
    Seconds(3.f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UiElements, DelayedActivationMarksAtOnceAndAppearsAfterTheDelay) {
    element->Activate(false, 0.5f, 2.f);
    EXPECT_TRUE(element->isActive);
    EXPECT_TRUE(calls.empty());
    // 1.9 s falls just short of the 2 s delay and the next wait ends at 2.1 s, so the call has to
    // land between them.
    Seconds(1.9f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.2f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "Appear");
    EXPECT_FALSE(calls[0].isInstant);
    EXPECT_FLOAT_EQ(calls[0].duration, 0.5f);
    EXPECT_NEAR(calls[0].time - start, 2.f, 1.f / 30.f);
}

// The two delays run side by side: Appear is due at 1 s, Disappear at 0.2 + 0.5 = 0.7 s. The flag
// follows the latest request at once, while the last call to arrive is the older Appear.
TEST_F(UiElements, DeactivateDuringTheDelayDoesNotCancelThePendingAppear) {
    element->Activate(false, 0.3f, 1.f);
    Seconds(0.2f);
    element->Deactivate(false, 0.4f, 0.5f);
    EXPECT_FALSE(element->isActive);
    Seconds(2.f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "Disappear");  // its delay ended first (0.7 s)
    EXPECT_FLOAT_EQ(calls[0].duration, 0.4f);
    EXPECT_EQ(calls[1].what, "Appear");  // then this one (1 s)
    EXPECT_LT(calls[0].time, calls[1].time);
}

TEST_F(UiElements, ElementDestroyedDuringTheDelayIsSkipped) {
    element->Activate(false, 0.5f, 1.f);
    world.Destroy(element->gameObject());
    Seconds(1.5f);
    EXPECT_TRUE(calls.empty());
}
