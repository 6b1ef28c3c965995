// Trigger contacts as the game sees them: OnTriggerEnter / Stay / Exit over fixed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

std::vector<std::string> g_log;

// Logs "<owner>.<Hook>(<other object>)" for every trigger message it gets.
class TriggerLog : public Component {
    LW_COMPONENT(TriggerLog)
public:
    std::function<void(Collider&)> onEnter;
    std::function<void(Collider&)> onStay;
    void OnTriggerEnter(Collider& o) override {
        g_log.push_back(name() + ".Enter(" + o.name() + ")");
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override {
        g_log.push_back(name() + ".Stay(" + o.name() + ")");
        if (onStay) onStay(o);
    }
    void OnTriggerExit(Collider& o) override {
        g_log.push_back(name() + ".Exit(" + o.name() + ")");
    }
};

class Triggers : public PhysicsTest {
protected:
    void SetUp() override { g_log.clear(); }
    // This step's messages. Which side of a pair hears first is not promised, so they are
    // sorted; the order of kinds (exits, enters, stays) is checked where it matters.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_log);
        std::sort(out.begin(), out.end());
        return out;
    }
    using V = std::vector<std::string>;
};

}  // namespace

TEST_F(Triggers, EnterThenStayEachStepThenExit) {
    GameObject* area = Sphere("Area", {0, 0, 0}, 1.f, true);
    area->AddComponent<TriggerLog>();
    GameObject* walker = CapsuleBody("Walker", {-3, 0, 0});
    walker->AddComponent<TriggerLog>();
    walker->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});  // 0.1 m per step

    int steps = 0;
    while (g_log.empty() && steps < 100) {
        Step();
        ++steps;
    }
    EXPECT_EQ(Take(), (V{"Area.Enter(Walker)", "Walker.Enter(Area)"}));
    Step();
    EXPECT_EQ(Take(), (V{"Area.Stay(Walker)", "Walker.Stay(Area)"}));
    // Through and out the other side: stays every step, then one exit each.
    int stays = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        V got = Take();
        if (got == V{"Area.Stay(Walker)", "Walker.Stay(Area)"}) {
            ++stays;
            continue;
        }
        EXPECT_EQ(got, (V{"Area.Exit(Walker)", "Walker.Exit(Area)"}));
        break;
    }
    // 2 m of sphere plus 1 m of capsule at 0.1 m a step, less the two steps above.
    EXPECT_NEAR(stays, 28, 2);
    Step(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, NeedARigidbodyOnOneSide) {
    // Two static colliders, one a trigger: nothing. Add a kinematic body: contact.
    GameObject* area = Sphere("Area", {0, 0, 0}, 1.f, true);
    area->AddComponent<TriggerLog>();
    GameObject* crate = Box("Crate", {0.5f, 0, 0}, glm::vec3(1));
    crate->AddComponent<TriggerLog>();
    Step(3);
    EXPECT_TRUE(Take().empty());
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step();
    EXPECT_EQ(Take(), (V{"Area.Enter(Crate)", "Crate.Enter(Area)"}));
    // Two solid colliders never exchange trigger messages.
    crate->GetComponent<BoxCollider>()->SetIsTrigger(false);
    area->GetComponent<SphereCollider>()->SetIsTrigger(false);
    Step();
    EXPECT_EQ(Take(), (V{"Area.Exit(Crate)", "Crate.Exit(Area)"}));
}

TEST_F(Triggers, ChildColliderMessagesReachTheBodysObjectToo) {
    GameObject* area = Sphere("Area", {0, 0, 0}, 1.f, true);
    area->AddComponent<TriggerLog>();
    GameObject* character = world.CreateGameObject("Character");
    character->AddComponent<Rigidbody>()->SetIsKinematic(true);
    character->AddComponent<TriggerLog>();
    GameObject* sensor = world.CreateGameObject("Sensor", character->transform());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    sensor->AddComponent<TriggerLog>();
    Step();
    EXPECT_EQ(Take(), (V{"Area.Enter(Sensor)", "Character.Enter(Area)", "Sensor.Enter(Area)"}));
    EXPECT_EQ(sensor->GetComponent<SphereCollider>()->attachedRigidbody(),
              character->GetComponent<Rigidbody>());
}

TEST_F(Triggers, CollidersOfOneBodyDoNotMeet) {
    GameObject* character = CapsuleBody("Character", {0, 0, 0});
    character->AddComponent<SphereCollider>()->SetIsTrigger(true);
    character->AddComponent<TriggerLog>();
    Step(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, LayerMatrixKeepsPairsApart) {
    LayerMask::SetLayerName(8, "Player");
    LayerMask::SetLayerName(9, "Coin");
    GameObject* coin = Sphere("Coin", {0, 0, 0}, 0.5f, true);
    coin->SetLayer(LayerMask::NameToLayer("Coin"));
    coin->AddComponent<TriggerLog>();
    GameObject* player = CapsuleBody("Player", {0, 0, 0}, true);
    player->SetLayer(LayerMask::NameToLayer("Player"));
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(2);
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Step();
    EXPECT_EQ(Take(), (V{"Coin.Enter(Player)"}));
}

TEST_F(Triggers, DisablingOrDestroyingInsideATriggerEndsTheContact) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject*)> leave;
        int stepsToGo;  // Destroy waits for the end of the frame
        V expect;
    } cases[] = {
        {"collider disabled",
         [](World&, GameObject* go) { go->GetComponent<CapsuleCollider>()->SetEnabled(false); },
         0,
         {"Area.Exit(Zombie)"}},
        {"object deactivated",
         [](World&, GameObject* go) { go->SetActive(false); },
         0,
         {"Area.Exit(Zombie)"}},
        // Still there for the frame's step; gone at its end.
        {"object destroyed",
         [](World& w, GameObject* go) { w.Destroy(go); },
         1,
         {"Area.Exit(Zombie)", "Area.Stay(Zombie)", "Zombie.Stay(Area)"}},
        {"object destroyed at once",
         [](World& w, GameObject* go) { w.DestroyImmediate(go); },
         0,
         {"Area.Exit(Zombie)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* area = Sphere("Area", {0, 0, 0}, 1.f, true);
        area->AddComponent<TriggerLog>();
        GameObject* zombie = CapsuleBody("Zombie", {0, 0, 0});
        zombie->AddComponent<TriggerLog>();
        Ref<GameObject> zombieRef(zombie);
        Step(2);
        Take();
        c.leave(world, zombie);
        Step(c.stepsToGo);
        // The area hears of it once; the one that left gets nothing.
        EXPECT_EQ(Take(), c.expect);
        Step(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(physics().triggerContactCount(), 0u);
        world.DestroyImmediate(area);
        if (zombieRef) world.DestroyImmediate(zombieRef.get());
    }
}

TEST_F(Triggers, ReenabledColliderEntersAgain) {
    GameObject* area = Sphere("Area", {0, 0, 0}, 1.f, true);
    area->AddComponent<TriggerLog>();
    GameObject* zombie = CapsuleBody("Zombie", {0, 0, 0});
    zombie->AddComponent<TriggerLog>();
    Step();
    Take();
    zombie->SetActive(false);
    EXPECT_EQ(Take(), (V{"Area.Exit(Zombie)"}));
    zombie->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (V{"Area.Enter(Zombie)", "Zombie.Enter(Area)"}));
}

TEST_F(Triggers, DestroyingDuringACallbackNeverBreaksTheWalk) {
    // A coin picked up on contact destroys itself; a second area disables the next coin; the
    // walk over the remaining messages carries on.
    GameObject* player = CapsuleBody("Player", {0, 0, 0}, true);
    auto* log = player->AddComponent<TriggerLog>();
    std::vector<GameObject*> coins;
    for (int i = 0; i < 5; ++i) {
        GameObject* coin =
            Sphere("Coin" + std::to_string(i), {0.1f * static_cast<float>(i), 1, 0}, 0.3f, true);
        coin->AddComponent<TriggerLog>();
        coins.push_back(coin);
    }
    Ref<GameObject> coin3(coins[3]);
    log->onEnter = [&](Collider& other) {
        GameObject* go = other.gameObject();
        if (go->name() == "Coin1") {
            world.DestroyImmediate(go);  // `other` is gone from here on
        } else if (go->name() == "Coin2") {
            world.DestroyImmediate(player->GetComponent<Rigidbody>());
        } else if (go->name() == "Coin0" && coin3) {
            coin3->SetActive(false);
        }
    };
    Step();
    V got = Take();
    // Every coin is entered at most once, and nothing crashes.
    for (int i = 0; i < 5; ++i) {
        std::string enter = "Player.Enter(Coin" + std::to_string(i) + ")";
        EXPECT_LE(std::count(got.begin(), got.end(), enter), 1) << enter;
    }
    EXPECT_FALSE(coin3->activeSelf());
    Step(3);  // the body went: the remaining contacts end
    got = Take();
    for (const std::string& s : got) EXPECT_EQ(s.find("Stay"), std::string::npos) << s;
    EXPECT_EQ(physics().triggerContactCount(), 0u);
}

TEST_F(Triggers, DestroyWholeWorldInContactIsQuiet) {
    auto* w = new World();
    GameObject* area = w->CreateGameObject("Area");
    area->AddComponent<SphereCollider>()->SetIsTrigger(true);
    area->AddComponent<TriggerLog>();
    GameObject* body = w->CreateGameObject("Body");
    body->AddComponent<SphereCollider>();
    body->AddComponent<Rigidbody>();
    w->Frame(0.02f);
    Take();
    delete w;
    EXPECT_TRUE(Take().empty());
}

// A world destroyed with its contacts standing: nobody hears an exit, whatever order its
// objects go in, and a collider removed while it still runs is heard leaving.
TEST(TriggerTeardown, AWorldGoingSendsNoExitsWhileOneLeavingInPlayDoes) {
    g_log.clear();
    {
        World w;
        auto trigger = [&](const std::string& name, glm::vec3 pos) {
            GameObject* go = w.CreateGameObject(name);
            go->transform()->SetPosition(pos);
            auto* c = go->AddComponent<SphereCollider>();
            c->SetRadius(1.f);
            c->SetIsTrigger(true);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            go->AddComponent<TriggerLog>();
            return go;
        };
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 6; ++i)
            crowd.push_back(trigger("T" + std::to_string(i), {i * 1.5f, 0, 0}));
        for (int i = 0; i < 3; ++i) w.Frame(0.02f);
        ASSERT_EQ(w.Service<PhysicsWorld>().triggerContactCount(), 5u);
        g_log.clear();
        w.DestroyImmediate(crowd[5]);  // in play: its neighbour hears it go
        w.Frame(0.02f);
        EXPECT_NE(std::find(g_log.begin(), g_log.end(), "T4.Exit(T5)"), g_log.end());
        EXPECT_EQ(w.Service<PhysicsWorld>().triggerContactCount(), 4u);
        g_log.clear();
    }
    EXPECT_TRUE(g_log.empty());
}
