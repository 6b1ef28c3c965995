/*
 * Drives the interface through injected touches and mouse events and checks which element is hit,
 * when a button clicks and what counts as being over the interface. Helpers build canvases, images
 * and buttons at offsets from the screen centre. Injected input is acted on when the world steps a
 * frame, so most tests inject, step and then look at counters or button state. Raycasts and clicks
 * by name are asked directly and need no frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;

namespace {

// Reads IsPointerOverGameObject for finger 0 from Update, as the game's input manager does.
class OverUiProbe : public Component {
    LW_COMPONENT(OverUiProbe)
    bool over = false;
    // Runs inside StepFrames, so the field holds what game code saw during the last frame.
    void Update() override { over = UiEventSystem::Instance()->IsPointerOverGameObject(0); }
};

class UiEventSystemTest : public ::testing::Test {
protected:
    // Resets before the test, so a resolution left by another one cannot move the centre the
    // helpers count from.
    void SetUp() override { Screen::Reset(); }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        go->AddComponent<RectTransform>();
        return go;
    }
    // A centred image of the given size at an offset from the canvas centre (540, 960).
    Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 offset,
                     glm::vec2 size) {
        GameObject* go = world.CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(offset);
        rt->SetSizeDelta(size);
        return go->AddComponent<Image>();
    }
    // The counter is held by address and must outlive the frames stepped in the test.
    Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 offset, int* clicks) {
        Image* img = MakeImage(parent, name, offset, {200.f, 100.f});
        auto* b = img->gameObject()->AddComponent<Button>();
        subs.push_back(b->onClick.Subscribe([clicks] { ++*clicks; }));
        return b;
    }
    // Only queues the event; several calls before one StepFrames land in the same frame.
    void Touch(TouchPhase phase, glm::vec2 p, int finger = 0) {
        input.InjectTouch(finger, phase, p.x, p.y);
    }
    // Press and release fall in separate frames. The extra frame at the end lets the finger
    // disappear, so the next tap starts afresh.
    void Tap(glm::vec2 p) {
        Touch(TouchPhase::Began, p);
        world.StepFrames(1);
        Touch(TouchPhase::Ended, p);
        world.StepFrames(2);
    }
    // Gives a name even when nothing is hit, so a failed check prints what was there instead.
    const char* HitName(glm::vec2 p) {
        Graphic* g = ui.Raycast(p);
        return g ? g->name().c_str() : "none";
    }

    World world;
    Input& input = world.Service<Input>();
    UiEventSystem& ui = world.Service<UiEventSystem>();
    // Declared after world and so destroyed before it, while the buttons it refers to still exist.
    std::vector<Subscription> subs;
    const glm::vec2 centre{540.f, 960.f};
};

}  // namespace

TEST_F(UiEventSystemTest, TheLastDrawnElementTakesTheTouch) {
    GameObject* low = MakeCanvas("low", 0);
    GameObject* high = MakeCanvas("high", 5);  // created later but sorted by order anyway
    GameObject* hud = MakeCanvas("hud", 0);    // same order as "low", later in the hierarchy
    Image* back = MakeImage(low, "back", {0, 0}, {600, 600});
    Image* front = MakeImage(low, "front", {0, 0}, {100, 100});
    MakeImage(front->gameObject(), "child", {0, 0}, {50, 50});
    EXPECT_STREQ(HitName(centre), "child") << "children draw over their parent";
    // The child reaches 25 from the centre and front 50, so 40 is off the child but still on
    // front.
    EXPECT_STREQ(HitName(centre + glm::vec2(40, 0)), "front") << "later sibling over earlier";
    EXPECT_STREQ(HitName(centre + glm::vec2(200, 0)), "back");
    EXPECT_STREQ(HitName({5.f, 5.f}), "none");

    MakeImage(hud, "hud", {200, 0}, {50, 50});
    EXPECT_STREQ(HitName(centre + glm::vec2(200, 0)), "hud");
    MakeImage(high, "top", {200, 0}, {50, 50});
    EXPECT_STREQ(HitName(centre + glm::vec2(200, 0)), "top");

    std::vector<Graphic*> all;
    ui.RaycastAll(centre + glm::vec2(200, 0), all);
    // At this point lie top, hud and back. The list runs from the last drawn to the first, which
    // puts back at the end.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2], back);

    high->GetComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    EXPECT_STREQ(HitName(centre + glm::vec2(200, 0)), "hud") << "world canvases take no touches";
    back->SetRaycastTarget(false);
    // 250 is outside the hud image, which ends at 225, but inside back, which reaches 300, so only
    // back could have answered.
    EXPECT_STREQ(HitName(centre + glm::vec2(250, 0)), "none");
    // Takes the child along with it; back no longer receives touches, so nothing is left at the
    // centre.
    front->gameObject()->SetActive(false);
    EXPECT_STREQ(HitName(centre), "none");
}

TEST_F(UiEventSystemTest, FadeGroupsDecideWhatBlocksTouches) {
    GameObject* canvas = MakeCanvas("canvas");
    MakeImage(canvas, "behind", {0, 0}, {600, 600});
    Image* panel = MakeImage(canvas, "panel", {0, 0}, {400, 400});
    Image* inner = MakeImage(panel->gameObject(), "inner", {0, 0}, {100, 100});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();

    group->SetAlpha(0.f);
    EXPECT_STREQ(HitName(centre), "inner") << "an invisible panel still blocks until told not to";
    group->SetBlocksRaycasts(false);
    EXPECT_STREQ(HitName(centre), "behind") << "the whole subtree lets touches through";

    auto* own = inner->gameObject()->AddComponent<CanvasGroup>();
    // The inner image now listens to its own group alone, which still blocks, and the panel's
    // setting no longer reaches it.
    own->SetIgnoreParentGroups(true);
    EXPECT_STREQ(HitName(centre), "inner");
    own->SetIgnoreParentGroups(false);
    // The group still says not to block, so a hit on inner shows that a disabled group is skipped.
    group->SetEnabled(false);
    EXPECT_STREQ(HitName(centre), "inner") << "a disabled group has no say";

    // Alphas multiply down the hierarchy.
    group->SetEnabled(true);
    group->SetAlpha(0.5f);
    own->SetAlpha(0.5f);
    inner->SetColor(Color(1.f, 1.f, 1.f, 0.8f));
    // 0.8 from the colour times 0.5 from each of the two groups. The panel gets only its own
    // group's 0.5, as a group below it has no effect upwards.
    EXPECT_FLOAT_EQ(inner->drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(panel->drawColor().a, 0.5f);
}

TEST_F(UiEventSystemTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    GameObject* canvas = MakeCanvas("canvas");
    int clicks = 0, other = 0;
    Button* b = MakeButton(canvas, "Start", {0, 0}, &clicks);
    MakeButton(canvas, "Other", {0, 300}, &other);
    int downs = 0, ups = 0;
    // Captured by reference, so the counters have to stay in scope while frames are stepped.
    subs.push_back(b->onPointerDown.Subscribe([&] { ++downs; }));
    subs.push_back(b->onPointerUp.Subscribe([&] { ++ups; }));

    Touch(TouchPhase::Began, centre);
    world.StepFrames(1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(clicks, 0) << "nothing happens until the finger lifts";
    // The button reaches 100 sideways and 50 up, so this release is off the pressed point but
    // still on it.
    Touch(TouchPhase::Ended, centre + glm::vec2(50, 10));
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // Slid off before lifting: no click.
    Touch(TouchPhase::Began, centre);
    world.StepFrames(1);
    // 300 up is the middle of the other button, so the release does land on a button, only not the
    // pressed one.
    Touch(TouchPhase::Moved, centre + glm::vec2(0, 300));
    Touch(TouchPhase::Ended, centre + glm::vec2(0, 300));
    world.StepFrames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0) << "a release alone does not click the button under it";

    // Began somewhere else and lifted on the button: no click.
    Touch(TouchPhase::Began, {10.f, 10.f});
    world.StepFrames(1);
    Touch(TouchPhase::Ended, centre);
    world.StepFrames(2);
    EXPECT_EQ(clicks, 1);

    // A tap inside one frame still clicks, once.
    Touch(TouchPhase::Began, centre);
    Touch(TouchPhase::Ended, centre);
    // Both events were queued before a single step, and the further frames would show a second
    // click if one followed.
    world.StepFrames(3);
    EXPECT_EQ(clicks, 2);

    // A cancelled touch does not click.
    Touch(TouchPhase::Began, centre);
    world.StepFrames(1);
    // Lifted right over the button, so only the phase tells this from a click.
    Touch(TouchPhase::Canceled, centre);
    world.StepFrames(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UiEventSystemTest, ButtonsThatCannotBeUsedDoNotClick) {
    GameObject* canvas = MakeCanvas("canvas");
    int clicks = 0;
    Button* b = MakeButton(canvas, "Start", {0, 0}, &clicks);

    // Each switch is put back before the next is tried, so each tap is stopped by one cause.
    b->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);

    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(centre);
    EXPECT_EQ(clicks, 0) << "a group above can switch the button off";
    group->SetInteractable(true);

    // Switched off while held: the release does not click.
    Touch(TouchPhase::Began, centre);
    world.StepFrames(1);
    // The press itself was valid, so whether the button may be used has to be checked again at the
    // release.
    b->SetInteractable(false);
    Touch(TouchPhase::Ended, centre);
    world.StepFrames(2);
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);

    // Shows that the button works once nothing holds it back; otherwise the zeros above would
    // prove little.
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, MouseClicksButtonsOnceWithOrWithoutSimulation) {
    GameObject* canvas = MakeCanvas("canvas");
    int clicks = 0;
    MakeButton(canvas, "Start", {0, 0}, &clicks);
    // The move comes first so that the press lands on the button rather than wherever the mouse
    // was.
    auto click = [&] {
        input.InjectMouseMove(centre.x, centre.y);
        input.InjectMouseButton(0, true);
        world.StepFrames(1);
        input.InjectMouseButton(0, false);
        world.StepFrames(2);
    };
    click();  // as finger 0
    // Exactly one: the mouse must not count both as a finger and as itself.
    EXPECT_EQ(clicks, 1);
    Input::SetSimulateMouseWithTouches(false);
    click();  // as the mouse pointer
    EXPECT_EQ(clicks, 2);
    // The button is up by now, but a mouse stays where it is, unlike a finger that is gone after
    // lifting.
    EXPECT_TRUE(ui.IsPointerOverGameObject(UiEventSystem::kMousePointerId));
}

TEST_F(UiEventSystemTest, PointerOverPanelButNotOverEmptyScreen) {
    GameObject* canvas = MakeCanvas("canvas");
    // Centred at y 960 - 660 = 300 and 600 high, it covers y 0 to 600 over the full width, so
    // finger 0 is on it and finger 1, at 1500, is not.
    MakeImage(canvas, "panel", {0, -660}, {1080, 600});  // the lower part of the screen
    Touch(TouchPhase::Began, {540.f, 300.f}, 0);
    Touch(TouchPhase::Began, {540.f, 1500.f}, 1);
    world.StepFrames(1);
    EXPECT_TRUE(ui.IsPointerOverGameObject(0));
    EXPECT_FALSE(ui.IsPointerOverGameObject(1));
    EXPECT_FALSE(ui.IsPointerOverGameObject(7)) << "no such finger";
    // Asks about a point and not a finger, so no touch has to be there.
    EXPECT_TRUE(ui.IsPointerOverUi({540.f, 300.f}));
    EXPECT_FALSE(ui.IsPointerOverUi({540.f, 1500.f}));
    Touch(TouchPhase::Ended, {540.f, 300.f}, 0);
    world.StepFrames(1);
    EXPECT_TRUE(ui.IsPointerOverGameObject(0)) << "still over it on the frame it lifts";
    world.StepFrames(1);
    EXPECT_FALSE(ui.IsPointerOverGameObject(0)) << "gone once the finger is gone";
}

TEST_F(UiEventSystemTest, TapThatClosesItsPanelStillCountsAsOnTheInterface) {
    GameObject* canvas = MakeCanvas("canvas");
    int clicks = 0;
    Button* close = MakeButton(canvas, "Close", {0, 0}, &clicks);
    // Hides the button from within its own click, in the same frame in which the probe asks.
    subs.push_back(close->onClick.Subscribe([&] { close->gameObject()->SetActive(false); }));
    auto* probe = world.CreateGameObject("probe")->AddComponent<OverUiProbe>();

    Touch(TouchPhase::Began, centre);
    world.StepFrames(1);
    EXPECT_TRUE(probe->over);
    Touch(TouchPhase::Ended, centre);
    world.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(close->gameObject()->activeSelf());
    EXPECT_TRUE(probe->over) << "the game must not see the release as a tap on the field";
    // A fresh look at the point finds nothing, so the probe's answer has to come from where the
    // finger was before the button was hidden.
    EXPECT_FALSE(ui.IsPointerOverUi(centre));
}

TEST_F(UiEventSystemTest, ClickButtonByNameFindsOnlyUsableButtons) {
    GameObject* canvas = MakeCanvas("canvas");
    int start = 0, pause = 0, shop = 0;
    MakeButton(canvas, "StartButton", {0, 0}, &start);
    Button* p = MakeButton(canvas, "PauseButton", {0, 300}, &pause);
    Button* s = MakeButton(canvas, "ShopButton", {0, -300}, &shop);

    EXPECT_TRUE(ui.ClickButtonByName("StartButton"));
    // Counted without a frame step: the click has run by the time the call returns.
    EXPECT_EQ(start, 1);

    p->gameObject()->SetActive(false);
    EXPECT_FALSE(ui.ClickButtonByName("PauseButton")) << "inactive";
    p->gameObject()->SetActive(true);
    p->SetInteractable(false);
    EXPECT_FALSE(ui.ClickButtonByName("PauseButton")) << "not interactable";
    EXPECT_EQ(pause, 0);

    auto* group = s->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    EXPECT_FALSE(ui.ClickButtonByName("ShopButton")) << "its group is not interactable";
    // Disabled before the group is allowed again, so the next refusal can only come from the
    // component itself.
    s->SetEnabled(false);
    group->SetInteractable(true);
    EXPECT_FALSE(ui.ClickButtonByName("ShopButton")) << "button component disabled";
    EXPECT_EQ(shop, 0);

    EXPECT_FALSE(ui.ClickButtonByName("NoSuchButton"));
    EXPECT_FALSE(ui.ClickButtonByName(""));
}

TEST_F(UiEventSystemTest, ImageFillIsClampedForBars) {
    GameObject* canvas = MakeCanvas("canvas");
    Image* bar = MakeImage(canvas, "bar", {0, 0}, {300, 20});
    bar->SetType(Image::Type::Filled);
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-1.f, 0.f}, {1.5f, 1.f}, {std::nanf(""), 0.f}};
    for (const auto& c : cases) {
        // NaN needs a case of its own: it fails each comparison, so a plain clamp would let it
        // through, and it has to end as an empty bar.
        bar->SetFillAmount(c.in);
        EXPECT_EQ(bar->fillAmount(), c.out) << c.in;
    }
}
