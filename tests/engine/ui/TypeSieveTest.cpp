/*
 * Compares TypeSieve's walks over an object tree with the look-ups GameObject offers itself, which
 * serve as the reference. The trees mix exact types, derived types, unrelated components, inactive
 * branches and components destroyed in the current frame. CollectInChildren and the exact look-ups
 * are tested apart because they treat a destroyed component differently.
 */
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

// A component that neither sieve may let through; it sits ahead of graphics on the same object, so
// the walk has to step over it and go on.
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
    // Switched off after its child was added, so the image here and the label below it both drop
    // out of the lists.
    off->SetActive(false);
    GameObject* b = world.CreateGameObject("b", root->transform());
    b->AddComponent<NotAGraphic>();
    b->AddComponent<Image>();

    // Made once, outside the loop, so that what a sieve learns about types in the first pass is
    // there for the second.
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
        // Two on a and one on aa. The fixed count guards against both lists being wrong in the
        // same way.
        EXPECT_EQ(gotLabels.size(), 3u);
    }
    EXPECT_EQ(labels.Cast(b->GetComponent<Image>()), nullptr);
    // The component is a FancyLabel, so Cast has to accept classes derived from the one asked for.
    EXPECT_NE(labels.Cast(aa->GetComponent<FancyLabel>()), nullptr);

    // A graphic destroyed this frame is still listed, and not active and enabled.
    Image* doomed = b->GetComponent<Image>();
    // Destroying takes full effect only when the frame ends, so until StepFrames the pointer can
    // still be compared and asked.
    world.Destroy(doomed);
    std::vector<Graphic*> got;
    sieve.CollectInChildren(*root, got);
    // Asserted, because back() on an empty vector is undefined.
    ASSERT_FALSE(got.empty());
    // Object b is the last child of root and this image its last component, so it closes the list.
    EXPECT_EQ(got.back(), doomed);
    EXPECT_FALSE(doomed->isActiveAndEnabled());
    world.StepFrames(1);
    got.clear();
    sieve.CollectInChildren(*root, got);
    EXPECT_EQ(got, root->GetComponentsInChildren<Graphic>());
}

}  // namespace

namespace {

// The exact look-ups must give what the object's own give, also for components switched off,
// under a switched-off object, or destroyed this frame.
TEST(TypeSieve, ExactLookUpsGiveWhatTheObjectsOwnGive) {
    World world;
    GameObject* root = world.CreateGameObject("root");
    root->AddComponent<NotAGraphic>();
    GameObject* off = world.CreateGameObject("off", root->transform());
    Label* underOff = off->AddComponent<Label>();
    off->SetActive(false);
    GameObject* a = world.CreateGameObject("a", root->transform());
    Label* destroyed = a->AddComponent<Label>();
    Label* disabled = a->AddComponent<FancyLabel>();
    Label* plain = a->AddComponent<Label>();
    disabled->SetEnabled(false);
    // No frame is stepped in this test, so the label stays in its destroyed-this-frame state
    // throughout.
    world.Destroy(destroyed);
    GameObject* b = world.CreateGameObject("b", a->transform());
    b->AddComponent<Image>();
    Label* deep = b->AddComponent<Label>();

    const TypeSieve<Label> labels;
    const TypeSieve<Image> images;
    // Starting from off as well covers a walk whose own starting object is inactive.
    for (bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive);
        for (const GameObject* from : {root, off, a, b}) {
            SCOPED_TRACE(from->name());
            EXPECT_EQ(labels.FirstInChildren(*from, includeInactive),
                      from->GetComponentInChildren<Label>(includeInactive));
            EXPECT_EQ(images.FirstInChildren(*from, includeInactive),
                      from->GetComponentInChildren<Image>(includeInactive));
            std::vector<Label*> got;
            labels.AllInChildren(*from, got, includeInactive);
            EXPECT_EQ(got, from->GetComponentsInChildren<Label>(includeInactive));
        }
    }
    // What the cases above went through.
    std::vector<Label*> all;
    // Unlike CollectInChildren, this leaves out the label destroyed this frame, while the disabled
    // one stays in.
    labels.AllInChildren(*root, all, true);
    EXPECT_EQ(all, (std::vector<Label*>{underOff, disabled, plain, deep}));
    EXPECT_EQ(labels.FirstInChildren(*a), disabled) << "switched off, still there";
}

}  // namespace
