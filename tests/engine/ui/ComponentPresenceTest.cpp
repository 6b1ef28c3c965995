#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentPresence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// A component the table is told about by hand.
class Plain : public Component {
    LW_COMPONENT(Plain)
};

class ComponentPresenceTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::Reset(); }
    World world;
};

TEST_F(ComponentPresenceTest, RulesOutOnlyObjectsWithoutTheComponent) {
    ComponentPresence table;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    auto loose = std::make_unique<Plain>();  // not on an object yet
    table.Made(loose.get());
    EXPECT_FALSE(table.MayHave(a));
    EXPECT_EQ(table.size(), 1u) << "an unattached component waits for its object";

    Plain* first = a->AddComponent<Plain>();
    Plain* second = a->AddComponent<Plain>();
    table.Made(first);
    table.Made(second);
    EXPECT_TRUE(table.MayHave(a));
    EXPECT_FALSE(table.MayHave(b));

    table.Freed(first);
    EXPECT_TRUE(table.MayHave(a)) << "one of two gone, the other still there";
    table.Freed(second);
    EXPECT_FALSE(table.MayHave(a));
    table.Freed(loose.get());  // freed before it was ever on an object
    EXPECT_EQ(table.size(), 0u);
}

// The walks up the hierarchy must see every group and canvas however it came to be: added
// after a walk already asked, copied with Instantiate, switched off, destroyed.
TEST_F(ComponentPresenceTest, WalksUpTheHierarchySeeEveryGroupAndCanvas) {
    GameObject* root = world.CreateGameObject("root");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    GameObject* panel = world.CreateGameObject("panel", root->transform());
    panel->AddComponent<RectTransform>();
    GameObject* leaf = world.CreateGameObject("leaf", panel->transform());
    leaf->AddComponent<RectTransform>();
    Image* image = leaf->AddComponent<Image>();

    EXPECT_FLOAT_EQ(image->drawColor().a, 1.f);
    auto* group = panel->AddComponent<CanvasGroup>();  // after the walk above asked
    group->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f);
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(*leaf));
    group->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(*leaf));
    group->SetInteractable(true);

    // A canvas put on the panel makes it a nested one: the leaf's root canvas stays the top.
    auto* nested = panel->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root->GetComponent<Canvas>());
    EXPECT_EQ(leaf->GetComponent<RectTransform>()->rootCanvas(), root->GetComponent<Canvas>());

    // A copy carries its own group and canvas, and the walks from its leaf find them.
    GameObject* copy = world.Instantiate(panel, root->transform());
    GameObject* copyLeaf = copy->transform()->children().front()->gameObject();
    copy->GetComponent<CanvasGroup>()->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(copyLeaf->GetComponent<Image>()->drawColor().a, 0.25f);
    EXPECT_FALSE(copy->GetComponent<Canvas>()->isRootCanvas());
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f) << "the original keeps its own";

    // Destroyed: gone from the walk at once (as a look-up of the object says), and after the
    // frame's end; the table does not answer for a freed group.
    world.Destroy(group);
    EXPECT_FLOAT_EQ(image->drawColor().a, 1.f);
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(image->drawColor().a, 1.f);
    EXPECT_EQ(panel->GetComponent<CanvasGroup>(), nullptr);

    // A group on the root, switched off and on.
    auto* top = root->AddComponent<CanvasGroup>();
    top->SetAlpha(0.5f);
    top->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->drawColor().a, 1.f);
    top->SetEnabled(true);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.5f);
    EXPECT_FLOAT_EQ(copyLeaf->GetComponent<Image>()->drawColor().a, 0.125f);

    // The whole copy destroyed: its canvas and group leave the tables with it.
    const std::size_t canvases = Canvas::presence().size();
    const std::size_t groups = CanvasGroup::presence().size();
    world.Destroy(copy);
    world.StepFrames(1);
    EXPECT_EQ(Canvas::presence().size(), canvases - 1);
    EXPECT_EQ(CanvasGroup::presence().size(), groups - 1);
}

}  // namespace

namespace {

// RectTransform::Of and the groups' walk take a component by its type when it is active and
// enabled, and leave the rest to the object's own look-up: they must give what it gives.
TEST_F(ComponentPresenceTest, LookUpsByTypeGiveWhatTheObjectsOwnGives) {
    enum class State { Plain, Disabled, Destroyed, Inactive, DestroyedThenAnother, None };
    for (State state : {State::Plain, State::Disabled, State::Destroyed, State::Inactive,
                        State::DestroyedThenAnother, State::None}) {
        SCOPED_TRACE(static_cast<int>(state));
        GameObject* go = world.CreateGameObject("element");
        go->AddComponent<Plain>();
        RectTransform* rt = state == State::None ? nullptr : go->AddComponent<RectTransform>();
        auto* group = go->AddComponent<CanvasGroup>();
        group->SetAlpha(0.5f);
        auto* second = go->AddComponent<CanvasGroup>();
        second->SetAlpha(0.25f);
        if (state == State::Disabled) {
            rt->SetEnabled(false);
        } else if (state == State::Destroyed) {
            world.Destroy(rt);
            world.Destroy(group);
        } else if (state == State::Inactive) {
            go->SetActive(false);
        } else if (state == State::DestroyedThenAnother) {
            world.Destroy(rt);
            go->AddComponent<RectTransform>();
        }
        EXPECT_EQ(RectTransform::Of(*go), go->GetComponent<RectTransform>());
        const float alpha = state == State::Destroyed ? 0.25f : 0.125f;
        EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*go), alpha);
        world.StepFrames(1);
        EXPECT_EQ(RectTransform::Of(*go), go->GetComponent<RectTransform>()) << "after the frame";
    }
}

}  // namespace
