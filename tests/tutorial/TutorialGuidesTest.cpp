// The tutorial's prompt, hands, hand motion and ground arrow, as the game builds them.
#include <cmath>

#include "engine/math/MathUtil.h"
#include "toolkit/math/EaseHelper.h"
#include "tutorial/TutorialFixture.h"
#include "tutorial/UISwipeMotion.h"

namespace {

// Reads the x scale of the text visual: 0 is fully shrunk and 1 is full size.
float PromptScale(const TutorialObjects& g) {
    return g.ui->textVisual->localScale().x;
}

}  // namespace

// Brackets the pop-in from both sides: past half size after 9 frames, and settled at full size
// after 21.
TEST_F(TutorialTest, APromptOnAnEmptyScreenPopsInAtOnce) {
    Frames(1);
    EXPECT_NEAR(PromptScale(guides), 0.f, 1e-6f) << "the prompt starts hidden";
    TutorialUI::ShowText("收集弹药");
    EXPECT_EQ(guides.ui->CurrentText(), "收集弹药");
    Seconds(0.15f);
    EXPECT_GT(PromptScale(guides), 0.5f);
    Seconds(0.2f);
    EXPECT_NEAR(PromptScale(guides), 1.f, 1e-4f);
}

// A second prompt within the pop time stops the first: what is shown shrinks away and only
// the second text comes up.
TEST_F(TutorialTest, TwoPromptsInQuickSuccessionShowOnlyTheSecond) {
    TutorialUI::ShowText("first");
    // Replaces the first prompt while it is still growing, which is the case where two running
    // animations could fight over one scale.
    Seconds(0.1f);
    TutorialUI::ShowText("second");
    bool sawOther = false;
    // Sampled only while the label still reads "first", so the second prompt starting from zero
    // cannot satisfy the check below.
    float smallestWhileFirst = 1.f;
    // Seventeen frames end just before the swap, and the three frames after the loop go past it.
    // Together they pin the text change to frames 18 to 20 after the second call, so a change to
    // the shrink time will show up here.
    for (int i = 0; i < 17; ++i) {
        Frames(1);
        if (guides.ui->CurrentText() == "first")
            smallestWhileFirst = std::min(smallestWhileFirst, PromptScale(guides));
        // Catches any third value, such as a blank label, between the two prompts.
        sawOther |= guides.ui->CurrentText() != "first" && guides.ui->CurrentText() != "second";
    }
    EXPECT_EQ(guides.ui->CurrentText(), "first")
        << "the text changes only once the old one is gone";
    EXPECT_LT(smallestWhileFirst, 0.3f) << "the first text shrinks away";
    Seconds(0.05f);
    EXPECT_EQ(guides.ui->CurrentText(), "second");
    Seconds(0.4f);
    EXPECT_NEAR(PromptScale(guides), 1.f, 1e-4f);
    EXPECT_FALSE(sawOther);
}

TEST_F(TutorialTest, HidingDuringAReplacementKeepsTheNewTextFromShowing) {
    TutorialUI::ShowText("old");
    Seconds(0.5f);
    TutorialUI::ShowText("new");
    // The hide has to land while the old text is still shrinking, before the label changes. That
    // is why the label is expected to read "old" even a second later: the pending swap was
    // dropped, not merely hidden.
    Seconds(0.1f);
    TutorialUI::HideText();
    Seconds(1.f);
    EXPECT_EQ(guides.ui->CurrentText(), "old");
    EXPECT_FALSE(guides.ui->isVisible);
    EXPECT_NEAR(PromptScale(guides), 0.f, 1e-4f);
}

TEST_F(TutorialTest, HandsFadeInAndOutAndAreInactiveWhileHidden) {
    TutorialHand* hand = guides.dragHand;
    EXPECT_FALSE(hand->gameObject()->activeSelf()) << "hands start hidden";
    TutorialUI::ShowDragHand();
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    Seconds(0.25f);
    // The bounds are wide on purpose, so they check that a fade is under way without fixing its
    // curve.
    EXPECT_GT(hand->Alpha(), 0.2f) << "half way through the fade";
    EXPECT_LT(hand->Alpha(), 0.95f);
    Seconds(0.3f);
    EXPECT_NEAR(hand->Alpha(), 1.f, 1e-4f);
    TutorialUI::HideDragHand();
    Seconds(0.25f);
    // The object must remain active until the fade-out ends, since switching it off early would
    // cut the fade short. It is still on after 15 frames and off after 33.
    EXPECT_TRUE(hand->gameObject()->activeSelf()) << "still fading";
    Seconds(0.3f);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    EXPECT_NEAR(hand->Alpha(), 0.f, 1e-4f);
}

// Shown again while its fade-out runs, a hand stays up: the old fade must not switch it off.
TEST_F(TutorialTest, AHandShownAgainDuringItsFadeOutStaysUp) {
    TutorialHand* hand = guides.swipeDownHand;
    TutorialUI::ShowSwipeDownHand();
    Seconds(0.6f);
    TutorialUI::HideSwipeDownHand();
    // Stops part way through the fade-out. The one-second wait further down then runs well past
    // the moment when the old fade would have switched the object off.
    Seconds(0.2f);
    TutorialUI::ShowSwipeDownHand();
    Seconds(1.f);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_TRUE(hand->isVisible);
    EXPECT_NEAR(hand->Alpha(), 1.f, 1e-4f);
}

TEST_F(TutorialTest, ASceneLoadHidesThePromptAndEveryHand) {
    TutorialUI::ShowText("收集弹药");
    TutorialUI::ShowHandOnStartBattle();
    TutorialUI::ShowDragHand();
    TutorialUI::ShowSwipeDownHand();
    // Longer than the fade-in, so the prompt and the hands are fully up when the event arrives and
    // the hiding is tested from a settled state.
    Seconds(0.6f);
    GameManager::OnGameSceneLoad.Invoke();
    Seconds(0.6f);
    EXPECT_FALSE(guides.ui->isVisible);
    EXPECT_NEAR(PromptScale(guides), 0.f, 1e-4f);
    for (TutorialHand* h : {guides.clickHand, guides.dragHand, guides.swipeDownHand}) {
        EXPECT_FALSE(h->isVisible);
        EXPECT_FALSE(h->gameObject()->activeSelf());
    }
}

namespace {

// One sample of the motion: the mode, the time since the start in seconds, and where the moving
// object should be.
struct SwipeRow {
    bool pingPong;
    float time;
    float expected;  // share of the way from the start mark to the finish
};

}  // namespace

// The hands swing between their marks: there and back, or from the start again each time,
// eased in and out.
TEST_F(TutorialTest, TheHandMotionSwingsBetweenItsMarks) {
    // One leg takes 1 s. At 1.25 s a ping-pong motion is a quarter of the way back, so its share
    // is eased(0.75), while a restarting one is at eased(0.25), about 0.146. On the way back at
    // 1.75 s the ping-pong share is eased(0.25) again.
    auto eased = [](float t) { return EaseHelper::Ease(t, engine::Ease::InOutSine); };
    const SwipeRow rows[] = {
        {true, 0.25f, eased(0.25f)}, {true, 0.5f, 0.5f},           {true, 1.25f, eased(0.75f)},
        {true, 1.75f, eased(0.25f)}, {false, 0.25f, eased(0.25f)}, {false, 1.25f, eased(0.25f)},
    };
    for (const SwipeRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "pingPong " << row.pingPong << " t " << row.time);
        // Each row needs a fresh world, so the scene is rebuilt by hand. The framework's own SetUp
        // is simply discarded by the first row, and its TearDown cleans up after the last.
        TearDown();
        SetUp();
        engine::GameObject* m = nullptr;
        {
            // The marks and the automatic start must be set before the component wakes, so the
            // batch covers them.
            engine::ActivationBatch batch;
            engine::GameObject* a = world->CreateGameObject("A");
            engine::GameObject* b = world->CreateGameObject("B");
            m = world->CreateGameObject("M");
            a->transform()->SetPosition({0.f, 0.f, 0.f});
            b->transform()->SetPosition({10.f, 0.f, -4.f});
            auto* motion = world->CreateGameObject("Motion")->AddComponent<UISwipeMotion>();
            motion->startPoint = a->transform();
            motion->finishPoint = b->transform();
            motion->movingObj = m->transform();
            motion->isPingPong = row.pingPong;
            motion->autoStart = true;
        }
        Frames(static_cast<int>(std::lround(row.time * 60.f)));
        const glm::vec3 at = m->transform()->position();
        // Both tolerances are 1.5 percent of the distance on their axis. At the quarter point one
        // frame moves the object by about 0.18 in x, so starting a frame early or late would fail
        // here.
        EXPECT_NEAR(at.x, 10.f * row.expected, 0.15f);
        EXPECT_NEAR(at.z, -4.f * row.expected, 0.06f);
    }
}

TEST_F(TutorialTest, TheHandMotionWaitsUntilStartedWhenNotAutomatic) {
    engine::GameObject* a = world->CreateGameObject("A");
    engine::GameObject* b = world->CreateGameObject("B");
    engine::GameObject* m = world->CreateGameObject("M");
    b->transform()->SetPosition({4.f, 0.f, 0.f});
    // Placed outside the stretch from 0 to 4, so any movement before StartMoving would be visible
    // as a jump from -7.
    m->transform()->SetPosition({-7.f, 0.f, 0.f});
    auto* motion = world->CreateGameObject("Motion")->AddComponent<UISwipeMotion>();
    motion->startPoint = a->transform();
    motion->finishPoint = b->transform();
    motion->movingObj = m->transform();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(m->transform()->position().x, -7.f);
    motion->StartMoving();
    Seconds(0.5f);
    // Half a second is half a leg, which puts the object near 2; the limit of 1.5 leaves room for
    // a few frames.
    EXPECT_GT(m->transform()->position().x, 1.5f);
}

// The interface hands move on the canvas: the drag hand's fingertip travels from one mark
// to the other.
TEST_F(TutorialTest, TheDragHandsFingertipTravelsBetweenItsMarksOnTheCanvas) {
    TutorialUI::ShowDragHand();
    auto* motion = guides.dragHand->GetComponent<UISwipeMotion>();
    ASSERT_NE(motion, nullptr);
    // Compares centres in canvas coordinates, so marks and fingertip can sit under different
    // parents.
    auto centre = [](engine::Transform* t) {
        return t->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect().center();
    };
    // One leg ends at the finish mark, and the second below ends back at the start, so this hand
    // must use the ping-pong mode. The easing is flat at the ends: a frame of error there moves
    // the fingertip by under 0.1 percent of the way.
    Seconds(1.f);
    EXPECT_NEAR(glm::distance(centre(motion->movingObj.get()), centre(motion->finishPoint.get())),
                0.f, 2.f);
    Seconds(1.f);
    EXPECT_NEAR(glm::distance(centre(motion->movingObj.get()), centre(motion->startPoint.get())),
                0.f, 2.f);
    // Keeps the two checks above meaningful, since marks lying almost together would pass both
    // without any travel.
    EXPECT_GT(glm::distance(centre(motion->startPoint.get()), centre(motion->finishPoint.get())),
              300.f);
}

// --- the ground arrow ----------------------------------------------------------------------

class TutorialPointerTest : public TutorialTest {
protected:
    // Builds the whole base scene first, because the pointer comes from its guides, then gives the
    // arrow a player to follow but no target.
    void SetUp() override {
        TutorialTest::SetUp();
        engine::ActivationBatch batch;
        player = world->CreateGameObject("Player")->transform();
        target = world->CreateGameObject("Target")->transform();
        pointer = guides.pointer;
        pointer->followTarget = player;
    }
    // Read from the pointer's root, which shrinks and grows. The arrow itself is a separate
    // transform below, placed around the player.
    float Scale() const { return pointer->transform()->localScale().x; }
    engine::Transform* Arrow() const { return pointer->tutorialPointer.get(); }

    engine::Transform* player = nullptr;
    engine::Transform* target = nullptr;
    TutorialPointer* pointer = nullptr;
};

TEST_F(TutorialPointerTest, WithoutATargetTheArrowStaysHidden) {
    Seconds(1.f);
    EXPECT_FALSE(pointer->isVisible);
    EXPECT_NEAR(Scale(), 0.f, 1e-5f);
}

// From the centre towards the target over the ground, 2 units out, whatever the heights.
TEST_F(TutorialPointerTest, TheArrowPointsOverTheGroundFromThePlayerToTheTarget) {
    player->SetPosition({1.f, 0.f, 2.f});
    // The offset is (6, 3, 8). Without the height it is 10 long, so the direction is (0.6, 0, 0.8)
    // and the arrow belongs at (2.2, 0, 3.6).
    target->SetPosition({1.f + 6.f, 3.f, 2.f + 8.f});
    pointer->SetTargetPoint(target);
    Frames(1);
    EXPECT_TRUE(pointer->isVisible);
    // Placed while still shrunk: nothing may turn into NaN.
    EXPECT_FALSE(std::isnan(Arrow()->localPosition().x));
    Seconds(0.5f);
    EXPECT_NEAR(Scale(), 1.f, 1e-4f);
    const glm::vec3 d = glm::normalize(glm::vec3(6.f, 0.f, 8.f));
    const glm::vec3 at = Arrow()->position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(1.f, 0.f, 2.f) + 2.f * d), 0.f, 1e-3f);
    EXPECT_NEAR(glm::dot(Arrow()->forward(), d), 1.f, 1e-4f);
    // Forward alone would allow the arrow to roll about its own axis; this also keeps it lying
    // flat.
    EXPECT_NEAR(glm::dot(Arrow()->up(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-4f);

    // The player walks; the arrow goes along and turns.
    player->SetPosition({7.f, 0.f, 2.f});
    Frames(1);
    EXPECT_NEAR(pointer->transform()->position().x, 7.f, 1e-4f);
    EXPECT_NEAR(glm::dot(Arrow()->forward(), glm::vec3(0.f, 0.f, 1.f)), 1.f, 1e-4f);
}

TEST_F(TutorialPointerTest, TheArrowHidesNearTheTargetAndComesBackWhenThePlayerWalksAway) {
    target->SetPosition({0.f, 0.f, 10.f});
    pointer->SetTargetPoint(target);
    Seconds(0.5f);
    ASSERT_TRUE(pointer->isVisible);
    player->SetPosition({0.f, 0.f, 8.5f});  // 1.5 from the target
    Seconds(0.5f);
    EXPECT_FALSE(pointer->isVisible);
    EXPECT_NEAR(Scale(), 0.f, 1e-4f);
    // With the hide at 1.5 and the return at 2.1, the switching distance has to lie between the
    // two.
    player->SetPosition({0.f, 0.f, 7.9f});  // 2.1 away
    Seconds(0.5f);
    EXPECT_TRUE(pointer->isVisible);
    EXPECT_NEAR(Scale(), 1.f, 1e-4f);

    // The player is still 2.1 away, so this hiding comes from the cleared target and not from
    // being close.
    pointer->ClearTargetPoint();
    Seconds(0.5f);
    EXPECT_FALSE(pointer->isVisible);
    EXPECT_NEAR(Scale(), 0.f, 1e-4f);
}

// A target straight overhead has no direction on the ground: the arrow keeps its last one.
TEST_F(TutorialPointerTest, ATargetStraightAboveLeavesTheArrowAsItWas) {
    target->SetPosition({3.f, 0.f, 0.f});
    pointer->SetTargetPoint(target);
    Seconds(0.5f);
    const glm::vec3 before = Arrow()->position();
    // The ground offset is now (0, 0, 0), and normalising that would give NaN. The height of 6
    // must not count as a direction either.
    target->SetPosition({0.f, 6.f, 0.f});
    Frames(2);
    const glm::vec3 after = Arrow()->position();
    EXPECT_FALSE(std::isnan(after.x) || std::isnan(after.y) || std::isnan(after.z));
    EXPECT_NEAR(glm::distance(before, after), 0.f, 1e-4f);
}
