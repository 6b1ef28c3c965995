// Trigger messages reach the components an object has at the time of the message, although
// each collider keeps its list of listeners between steps: components added or removed,
// between steps or inside a callback, are heard (or not) exactly as the object's own list says.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

std::vector<std::string> g_heard;

// Notes "<tag>.<Hook>" and may run a hook of the test from inside the message.
class Ear : public Component {
    LW_COMPONENT(Ear)
public:
    std::string tag;
    std::function<void(Ear&)> onStay;
    void OnTriggerEnter(Collider&) override { g_heard.push_back(tag + ".Enter"); }
    void OnTriggerStay(Collider&) override {
        g_heard.push_back(tag + ".Stay");
        if (onStay) {
            auto hook = onStay;  // the hook may destroy this component
            hook(*this);
        }
    }
    void OnTriggerExit(Collider&) override { g_heard.push_back(tag + ".Exit"); }
};

class Listeners : public PhysicsTest {
protected:
    void SetUp() override { g_heard.clear(); }
    // A body standing inside a trigger that no one listens to, so every message heard is the
    // body's.
    GameObject* BodyInTrigger() {
        Sphere("Area", {0, 0, 0}, 2.f, true);
        GameObject* body = CapsuleBody("Body", {0, 0, 0}, true);
        return body;
    }
    Ear* AddEar(GameObject* go, std::string tag) {
        Ear* e = go->AddComponent<Ear>();
        e->tag = std::move(tag);
        return e;
    }
    std::vector<std::string> StepAndTake() {
        g_heard.clear();
        Step();
        return g_heard;
    }
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(Listeners, ComponentsAddedAndRemovedBetweenStepsAreHeardAtOnce) {
    GameObject* body = BodyInTrigger();
    Ear* a = AddEar(body, "a");
    EXPECT_EQ(StepAndTake(), (V{"a.Enter"}));
    EXPECT_EQ(StepAndTake(), (V{"a.Stay"}));
    AddEar(body, "b");
    EXPECT_EQ(StepAndTake(), (V{"a.Stay", "b.Stay"}));
    world.DestroyImmediate(a);
    EXPECT_EQ(StepAndTake(), (V{"b.Stay"}));
    world.Destroy(body->GetComponent<Ear>());
    Step();  // destroyed at the end of this frame
    EXPECT_EQ(StepAndTake(), V{});
}

TEST_F(Listeners, ManyListenersAllHearInTheirOrder) {
    GameObject* body = BodyInTrigger();
    V want;
    for (int i = 0; i < 12; ++i) {
        AddEar(body, "e" + std::to_string(i));
        want.push_back("e" + std::to_string(i) + ".Stay");
    }
    Step();
    EXPECT_EQ(StepAndTake(), want);
    EXPECT_EQ(StepAndTake(), want);
}

// Changes made by a listener inside its message, and what the rest of that walk hears. The
// walk goes on by place in the object's component list, as it always has: removing a
// component before that place moves the rest down one, so the one after it is passed over.
TEST_F(Listeners, ChangesInsideAMessageApplyToTheRestOfTheWalk) {
    struct Case {
        const char* what;
        std::function<void(GameObject*, Ear&, GameObject* area)> change;
        V heard;  // in the step of the change
        V after;  // the step after
    };
    const std::vector<Case> cases = {
        {"adds a listener: it hears this walk too",
         [this](GameObject* go, Ear&, GameObject*) { AddEar(go, "new"); },
         {"first.Stay", "second.Stay", "new.Stay"},
         {"first.Stay", "second.Stay", "new.Stay"}},
        {"destroys the next listener at once: it hears nothing more",
         [](GameObject* go, Ear&, GameObject*) {
             go->world()->DestroyImmediate(go->GetComponents<Ear>()[1]);
         },
         {"first.Stay"},
         {"first.Stay"}},
        {"destroys itself at once: the next moves into its place",
         [](GameObject* go, Ear& self, GameObject*) { go->world()->DestroyImmediate(&self); },
         {"first.Stay"},
         {"second.Stay"}},
        {"destroys the area at once: its exit is heard, then nothing more from it",
         [](GameObject* go, Ear&, GameObject* area) { go->world()->DestroyImmediate(area); },
         {"first.Stay", "first.Exit", "second.Exit"},
         {}},
        {"destroys its own object at once: the next listener hears nothing",
         [](GameObject* go, Ear&, GameObject*) { go->world()->DestroyImmediate(go); },
         {"first.Stay"},
         {}},
        {"adds a collider elsewhere: the rest of the walk goes on",
         [this](GameObject*, Ear&, GameObject*) {
             Sphere("Far", {500, 0, 0}, 1.f, true);
         },
         {"first.Stay", "second.Stay"},
         {"first.Stay", "second.Stay"}},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 100.f;
        GameObject* area = Sphere("Area", {x, 0, 0}, 2.f, true);
        GameObject* body = CapsuleBody("Body", {x, 0, 0}, true);
        Ear* first = AddEar(body, "first");
        AddEar(body, "second");
        EXPECT_EQ(StepAndTake(), (V{"first.Enter", "second.Enter"}));
        EXPECT_EQ(StepAndTake(), (V{"first.Stay", "second.Stay"}));
        bool done = false;
        Ref<GameObject> bodyRef(body), areaRef(area);
        first->onStay = [&, body, area](Ear& self) {
            if (done) return;
            done = true;
            c.change(body, self, area);
        };
        EXPECT_EQ(StepAndTake(), c.heard);
        EXPECT_TRUE(done);
        EXPECT_EQ(StepAndTake(), c.after);
        if (bodyRef) world.DestroyImmediate(bodyRef.get());
        if (areaRef) world.DestroyImmediate(areaRef.get());
        EXPECT_EQ(StepAndTake(), V{});
    }
}

// A collider on a child hears with its own object's listeners and its body's, each list
// kept on its own.
TEST_F(Listeners, ChildColliderKeepsItsObjectsAndItsBodysListeners) {
    Sphere("Area", {0, 0, 0}, 2.f, true);
    GameObject* body = CapsuleBody("Body", {0, 0, 0}, true);
    GameObject* child = world.CreateGameObject("Child");
    child->transform()->SetParent(body->transform(), false);
    child->AddComponent<SphereCollider>()->SetRadius(0.5f);
    // The body's own capsule also touches the area: its messages are "b.*" only. Which
    // contact goes first is not promised, so the messages are sorted.
    AddEar(body, "b");
    AddEar(child, "c");
    Step();
    auto sorted = [](V v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(StepAndTake()), (V{"b.Stay", "b.Stay", "c.Stay"}));
    AddEar(body, "b2");
    EXPECT_EQ(sorted(StepAndTake()), (V{"b.Stay", "b.Stay", "b2.Stay", "b2.Stay", "c.Stay"}));
}

namespace {

// Hears only the start and the end of a contact, as most of the game's parts do: a contact
// between two of these has nobody to hear its stays.
class Deaf : public Component {
    LW_COMPONENT(Deaf)
public:
    std::function<void()> onEnter;
    void OnTriggerEnter(Collider&) override {
        g_heard.push_back("deaf.Enter");
        if (onEnter) onEnter();
    }
    void OnTriggerExit(Collider&) override { g_heard.push_back("deaf.Exit"); }
};

}  // namespace

// Stays between colliders whose sides nobody hears are skipped; whatever makes someone hear
// them again (a listener added between steps or by another contact's message earlier in the
// same step, the collider moved under a body that has one) is heard at once.
TEST_F(Listeners, StaysNobodyHearsAreHeardAgainOnceSomeoneListens) {
    struct Case {
        const char* what;
        // Makes someone hear the stays of the contact of `area` and `body`, with `gate` and
        // `walker` (a second contact that begins in this step) to use if it wants.
        std::function<void(GameObject* area, GameObject* body, Deaf& walker)> change;
        V heard;  // in the step of the change, sorted
    };
    const std::vector<Case> cases = {
        {"a listener added between steps",
         [this](GameObject*, GameObject* body, Deaf&) { AddEar(body, "ear"); },
         {"deaf.Enter", "ear.Stay"}},
        {"a listener added by an enter earlier in the same step",
         [this](GameObject*, GameObject* body, Deaf& walker) {
             walker.onEnter = [this, body] { AddEar(body, "ear"); };
         },
         {"deaf.Enter", "ear.Stay"}},
        {"the area moved under a body that listens",
         [this](GameObject* area, GameObject*, Deaf&) {
             GameObject* holder = CapsuleBody("Holder", area->transform()->position(), true);
             holder->GetComponent<CapsuleCollider>()->SetCenter({0.f, 50.f, 0.f});  // clear
             AddEar(holder, "holder");
             area->transform()->SetParent(holder->transform(), true);
         },
         {"deaf.Enter", "holder.Stay"}},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 100.f;
        GameObject* area = Sphere("Area", {x, 0, 0}, 2.f, true);
        area->AddComponent<Deaf>();
        GameObject* body = CapsuleBody("Body", {x, 0, 0}, true);
        body->AddComponent<Deaf>();
        // A second contact, made to begin in the step of the change.
        Sphere("Gate", {x, 0, 30}, 1.f, true);
        GameObject* walker = CapsuleBody("Walker", {x, 0, 20}, true);
        Deaf* walkerDeaf = walker->AddComponent<Deaf>();
        EXPECT_EQ(StepAndTake(), (V{"deaf.Enter", "deaf.Enter"}));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(StepAndTake(), V{});  // stays: nobody hears
        c.change(area, body, *walkerDeaf);
        walker->transform()->SetPosition({x, 0, 30});
        V heard = StepAndTake();
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, c.heard);
        for (const char* name : {"Area", "Body", "Gate", "Walker", "Holder"}) {
            while (GameObject* go = world.Find(name)) world.DestroyImmediate(go);
        }
        g_heard.clear();
    }
}
