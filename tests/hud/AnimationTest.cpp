/*
 * Drives two animation components: UiAnimation, which pulses the scale or shakes the rotation
 * while it is enabled, and UiButtonAnimation, which shows a button's pressed and disabled states
 * through its sprite, its scale and the position of its label. The button tests inject touches
 * into Input and step a frame, so a press travels the same way as a player's finger. Much of the
 * checking is about the way back: an element that is released, disabled or hidden has to return to
 * the look it had at rest.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "WidgetFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "hud/UiAnimation.h"
#include "hud/UiButtonAnimation.h"

namespace {

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. The limit lets through rotations up to about half a degree apart.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

struct ButtonAnimationTest : WidgetFixture {
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::RectTransform* label = nullptr;
    UiButtonAnimation* anim = nullptr;
    const glm::vec2 centre{540.f, 960.f};  // the button sits in the middle of the screen

    // Builds the button in one activation batch so that the animation wakes with all its fields
    // set. The image has its sprite by then too, and the tests expect that sprite to be picked up
    // as normalSprite, which nothing here assigns. The label starts at y = 10, the rest position
    // that the press tests compare against.
    void Make(UiButtonAnimation::AnimationType type) {
        world->Service<engine::UiEventSystem>();
        world->BeginActivationBatch();
        engine::RectTransform* rt = Rect("Button", nullptr, glm::vec2(0.f), {300.f, 120.f});
        image = rt->gameObject()->AddComponent<engine::Image>();
        image->SetSprite("button_green");
        button = rt->gameObject()->AddComponent<engine::Button>();
        label = Rect("Label", rt->transform(), {0.f, 10.f});
        anim = rt->gameObject()->AddComponent<UiButtonAnimation>();
        anim->animationType = type;
        anim->pressedSprite = "button_green_down";
        anim->disableSprite = "button_grey";
        anim->useText = true;
        anim->text = label;
        anim->targetScale = 1.2f;
        world->EndActivationBatch();
        world->StepFrames(1);  // Start
    }
    // The frame step lets the injected touch be handled before the caller checks anything. Began
    // and Ended share touch id 0, so they form one press.
    void Finger(engine::TouchPhase phase) {
        world->Service<engine::Input>().InjectTouch(0, phase, centre.x, centre.y);
        world->StepFrames(1);
    }
};

}  // namespace

TEST_F(WidgetFixture, AScalePulseRunsWhileEnabledAndDisablingRestoresTheElement) {
    engine::RectTransform* rt = Rect("Badge");
    // Set before the component is added, because startScale is taken as soon as it starts, with no
    // frame in between.
    rt->transform()->SetLocalScale(glm::vec3(0.8f));
    auto* anim = rt->gameObject()->AddComponent<UiAnimation>();
    anim->duration = 1.f;
    EXPECT_EQ(anim->startScale, 0.8f);
    ASSERT_TRUE(anim->currentTween.IsActive());
    float largest = 0.f;
    for (int i = 0; i < 150; ++i) {  // two and a half loops
        world->StepFrames(1);
        // Keeps the peak over all frames, since the scale in any single frame may be anywhere in
        // the swing.
        largest = std::max(largest, rt->transform()->localScale().x);
    }
    EXPECT_GT(largest, 0.85f);  // pulsed towards targetScale
    EXPECT_LE(largest, 1.1f + 1e-4f);
    EXPECT_TRUE(anim->currentTween.IsActive());  // loops for ever

    anim->SetEnabled(false);
    EXPECT_FALSE(anim->currentTween.IsActive());
    EXPECT_EQ(rt->transform()->localScale(), glm::vec3(0.8f));
    // Waits on to show that the stopped tween no longer writes to the scale after it was restored.
    Seconds(0.5f);
    EXPECT_EQ(rt->transform()->localScale(), glm::vec3(0.8f));

    // Without loop it plays once.
    anim->loop = false;
    // `loop` was changed while the component was off, so the tween started here is the first to
    // use it. 1.2 s is enough for one run of 1 s to end.
    anim->SetEnabled(true);
    Seconds(1.2f);
    EXPECT_FALSE(anim->currentTween.IsActive());
    EXPECT_NEAR(rt->transform()->localScale().x, 0.8f, 1e-4f);
}

TEST_F(WidgetFixture, AShakeWobblesTheRotationAndDisablingPutsItBack) {
    engine::RectTransform* rt = Rect("Badge");
    const glm::quat rest = glm::quat(glm::radians(glm::vec3(0.f, 0.f, 15.f)));
    rt->transform()->SetLocalRotation(rest);
    // Without the batch the component would start at once with its default type, which is the
    // scale pulse that the test above relies on. CheckAnimationType turns the chosen type into the
    // isShake and isScale flags before that start.
    world->BeginActivationBatch();
    auto* anim = rt->gameObject()->AddComponent<UiAnimation>();
    anim->animationType = UiAnimation::AnimationType::Shake;
    anim->CheckAnimationType();
    world->EndActivationBatch();
    EXPECT_TRUE(anim->isShake);
    EXPECT_FALSE(anim->isScale);
    bool moved = false;
    // Stops at the first frame that differs from rest. One check at a fixed time could catch the
    // shake just as it crosses its rest position.
    for (int i = 0; i < 60 && !moved; ++i) {
        world->StepFrames(1);
        moved = !SameRotation(rt->transform()->localRotation(), rest);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(rt->transform()->localScale(), glm::vec3(1.f));  // a shake leaves the size alone
    // Hiding the whole object has to restore the rotation, just as switching off the component
    // restores the scale in the pulse test.
    rt->gameObject()->SetActive(false);
    EXPECT_TRUE(SameRotation(rt->transform()->localRotation(), rest));
}

TEST_F(ButtonAnimationTest, APressedButtonShowsItsPressAndLetsGo) {
    Make(UiButtonAnimation::AnimationType::Pressed);
    EXPECT_TRUE(anim->isInitialized);
    EXPECT_EQ(anim->normalSprite, "button_green");
    Finger(engine::TouchPhase::Began);
    EXPECT_EQ(image->sprite(), "button_green_down");
    // The press sinks the label by 20 units, from 10 to -10, and the release has to add back
    // exactly that.
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, -10.f));
    Finger(engine::TouchPhase::Ended);
    EXPECT_EQ(image->sprite(), "button_green");
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, 10.f));
    // A second press sinks it by the same amount, not further.
    Finger(engine::TouchPhase::Began);
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, -10.f));
    Finger(engine::TouchPhase::Ended);
}

TEST_F(ButtonAnimationTest, ADisabledButtonShowsItsDisabledSpriteAndIgnoresPresses) {
    Make(UiButtonAnimation::AnimationType::Pressed);
    button->SetInteractable(false);
    world->StepFrames(1);
    EXPECT_EQ(image->sprite(), "button_grey");
    Finger(engine::TouchPhase::Began);
    EXPECT_EQ(image->sprite(), "button_grey");
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, 10.f));
    Finger(engine::TouchPhase::Ended);
    button->SetInteractable(true);
    world->StepFrames(1);
    EXPECT_EQ(image->sprite(), "button_green");
}

TEST_F(ButtonAnimationTest, AButtonDisabledWhileHeldLetsGoOfItsPress) {
    Make(UiButtonAnimation::AnimationType::Pressed);
    Finger(engine::TouchPhase::Began);
    ASSERT_EQ(label->anchoredPosition(), glm::vec2(0.f, -10.f));
    button->SetInteractable(false);
    world->StepFrames(1);
    // The finger lifts from a button that is already disabled, and the label still has to come
    // back up. The check follows both steps, so it does not tell which of them restores the label.
    Finger(engine::TouchPhase::Ended);
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, 10.f));
    EXPECT_EQ(image->sprite(), "button_grey");
}

TEST_F(ButtonAnimationTest, AScaleButtonGrowsWhileHeldAndKeepsItsSpriteWhenEnabledAgain) {
    Make(UiButtonAnimation::AnimationType::Scale);
    EXPECT_TRUE(anim->isScale());
    Finger(engine::TouchPhase::Began);
    // Compared exactly after a single frame, so the press sets the scale to targetScale in one
    // step and does not ease towards it.
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(1.2f));
    EXPECT_EQ(image->sprite(), "button_green");  // a scale button keeps its look
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, -10.f));
    Finger(engine::TouchPhase::Ended);
    EXPECT_EQ(button->transform()->localScale(), glm::vec3(1.f));
    EXPECT_EQ(label->anchoredPosition(), glm::vec2(0.f, 10.f));

    button->SetInteractable(false);
    world->StepFrames(1);
    EXPECT_EQ(image->sprite(), "button_grey");
    button->SetInteractable(true);
    world->StepFrames(1);
    EXPECT_EQ(image->sprite(), "button_green");
}

TEST_F(ButtonAnimationTest, ResetOnEnableBringsBackTheNormalSprite) {
    Make(UiButtonAnimation::AnimationType::Pressed);
    anim->resetSpriteOnEnable = true;
    Finger(engine::TouchPhase::Began);
    // This press never gets its Ended touch, so no release can put the sprite back.
    button->gameObject()->SetActive(false);  // hidden mid-press
    world->StepFrames(1);
    button->gameObject()->SetActive(true);
    // Read with no frame in between, so the reset has to happen during the enabling itself.
    EXPECT_EQ(image->sprite(), "button_green");
}
