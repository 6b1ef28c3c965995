#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TypeSieve.h"

using namespace engine;

namespace {

class NotAGraphic : public Component {
    LW_COMPONENT(NotAGraphic)
};

// A class below a graphic class: still a graphic.
class FancyLabel : public Label {
    LW_COMPONENT(FancyLabel)
};

TEST(TypeSieve, ListsWhatGetComponentsInChildrenLists) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    root->AddComponent<RectTransform>();
    root->AddComponent<Image>();
    GameObject* a = world.CreateGameObject("a", root->transform());
    a->AddComponent<NotAGraphic>();
    a->AddComponent<Label>();
    a->AddComponent<FancyLabel>();
    a->AddComponent<Image>();
    GameObject* aa = world.CreateGameObject("aa", a->transform());
    aa->AddComponent<FancyLabel>();
    GameObject* off = world.CreateGameObject("off", root->transform());
    off->AddComponent<Image>();
    world.CreateGameObject("under off", off->transform())->AddComponent<Label>();
    off->SetActive(false);
    GameObject* b = world.CreateGameObject("b", root->transform());
    b->AddComponent<NotAGraphic>();
    b->AddComponent<Image>();

    const TypeSieve<Graphic> sieve;
    const TypeSieve<Label> labels;
    // Asked twice: the second walk answers from what the first learnt.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Graphic*> got;
        sieve.CollectInChildren(*root, got);
        EXPECT_EQ(got, root->GetComponentsInChildren<Graphic>()) << "pass " << pass;
        std::vector<Label*> gotLabels;
        labels.CollectInChildren(*root, gotLabels);
        EXPECT_EQ(gotLabels, root->GetComponentsInChildren<Label>()) << "pass " << pass;
        EXPECT_EQ(gotLabels.size(), 3u);
    }
    EXPECT_EQ(labels.Cast(b->GetComponent<Image>()), nullptr);
    EXPECT_NE(labels.Cast(aa->GetComponent<FancyLabel>()), nullptr);

    // A graphic destroyed this frame is still listed, and not active and enabled.
    Image* doomed = b->GetComponent<Image>();
    world.Destroy(doomed);
    std::vector<Graphic*> got;
    sieve.CollectInChildren(*root, got);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), doomed);
    EXPECT_FALSE(doomed->isActiveAndEnabled());
    world.StepFrames(1);
    got.clear();
    sieve.CollectInChildren(*root, got);
    EXPECT_EQ(got, root->GetComponentsInChildren<Graphic>());
}

}  // namespace
