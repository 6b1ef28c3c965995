// The grid and the list of neighbours are kept between steps; every change that alters who
// can meet whom must still be seen at the next step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

class Counter : public Component {
    LW_COMPONENT(Counter)
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class KeptLists : public PhysicsTest {};

}  // namespace

TEST_F(KeptLists, ChangesBetweenStepsAreSeenAtTheNextStep) {
    GameObject* holder = nullptr;  // a far kinematic body some cases make
    struct Case {
        const char* name;
        // What happens between two steps, to the area at the origin or the other object.
        std::function<void(World&, PhysicsWorld&, GameObject* area, GameObject* other)> change;
        bool otherHasBody;
        glm::vec3 otherStart;
        int enters;  // the area's enters after the change and one step
        // Before the first steps, to the other object (none: nothing).
        std::function<void(GameObject* other)> setup;
    } cases[] = {
        {"a body teleported into the area",
         [](World&, PhysicsWorld&, GameObject*, GameObject* o) {
             o->transform()->SetPosition({0, 0, 0});
         },
         true,
         {30, 0, 0},
         1},
        {"a static collider that gains a body",
         [](World&, PhysicsWorld&, GameObject*, GameObject* o) { o->AddComponent<Rigidbody>(); },
         false,
         {0.5f, 0, 0},
         1},
        {"a body that loses its Rigidbody",
         [](World& w, PhysicsWorld&, GameObject*, GameObject* o) {
             w.DestroyImmediate(o->GetComponent<Rigidbody>());
         },
         true,
         {0.5f, 0, 0},
         0},
        {"the area stops being a trigger",
         [](World&, PhysicsWorld&, GameObject* a, GameObject*) {
             a->GetComponent<SphereCollider>()->SetIsTrigger(false);
         },
         true,
         {0.5f, 0, 0},
         0},
        {"the body's layer stops colliding with the area's",
         [](World&, PhysicsWorld& p, GameObject*, GameObject* o) {
             o->SetLayer(9);
             p.IgnoreLayerCollision(0, 9);
         },
         true,
         {0.5f, 0, 0},
         0},
        // The body is there before the steps: only the parent changes between them.
        {"a static collider moved under a far body",
         [&](World&, PhysicsWorld&, GameObject*, GameObject* o) {
             o->transform()->SetParent(holder->transform(), true);
         },
         false,
         {0.5f, 0, 0},
         1,
         [&](GameObject*) {
             holder = CapsuleBody("Holder", {30, 0, 0}, true);
         }},
        {"a collider taken off its body",
         [](World&, PhysicsWorld&, GameObject*, GameObject* o) {
             o->transform()->SetParent(nullptr, true);
         },
         false,
         {0.5f, 0, 0},
         0,
         [&](GameObject* o) {
             holder = CapsuleBody("Holder", {30, 0, 0}, true);
             o->transform()->SetParent(holder->transform(), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        physics().IgnoreLayerCollision(0, 9, false);
        GameObject* area = Sphere("Area", {0, 0, 0}, 1.f, true);
        auto* counter = area->AddComponent<Counter>();
        GameObject* other = c.otherHasBody
                                ? CapsuleBody("Other", c.otherStart)
                                : Sphere("Other", c.otherStart + glm::vec3(0, 1, 0), 0.5f);
        if (c.setup) c.setup(other);
        Step(3);
        int before = counter->enters;
        int exitsBefore = counter->exits;
        c.change(world, physics(), area, other);
        Step();
        EXPECT_EQ(counter->enters - before, c.enters);
        // Whatever was in contact and no longer qualifies has ended.
        if (before > 0 && c.enters == 0) {
            EXPECT_EQ(counter->exits - exitsBefore, 1);
        }
        // `other` goes with the holder while it is the holder's child.
        if (!holder || other->transform()->parent() != holder->transform()) {
            world.DestroyImmediate(other);
        }
        if (holder) world.DestroyImmediate(holder);
        world.DestroyImmediate(area);
        holder = nullptr;
    }
}

TEST_F(KeptLists, RaysSeeBodiesWhereThePushesLeftThem) {
    // Small cells, and a crowd squeezed together so the pushes carry bodies across cells in
    // the step itself: a ray cast right after the step finds each where it now stands.
    physics().SetCellSize(0.25f);
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 12; ++i) {
        crowd.push_back(CapsuleBody(
            "Z", {0.05f * static_cast<float>(i), 0, 0.04f * static_cast<float>(i % 3)}));
    }
    for (int s = 0; s < 4; ++s) {
        Step();
        for (GameObject* z : crowd) {
            glm::vec3 p = z->transform()->position();
            RaycastHit hit;
            Ray down(p + glm::vec3(0, 5, 0), {0, -1, 0});
            ASSERT_TRUE(Physics::Raycast(down, hit, 10.f)) << "step " << s;
            EXPECT_EQ(hit.collider()->gameObject(), z) << "step " << s;
            EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
        }
    }
}

TEST_F(KeptLists, SolidPairsFollowKinematicChanges) {
    // Two bodies overlapping: while both are kinematic nothing moves; once one is dynamic
    // again the kept pair pushes it out.
    GameObject* a = CapsuleBody("A", {-0.3f, 0, 0}, true);
    GameObject* b = CapsuleBody("B", {0.3f, 0, 0}, true);
    Step(2);
    EXPECT_NEAR(b->transform()->position().x, 0.3f, 1e-5f);
    b->GetComponent<Rigidbody>()->SetIsKinematic(false);
    Step();
    EXPECT_NEAR(b->transform()->position().x, 0.7f, 2e-3f);
    EXPECT_NEAR(a->transform()->position().x, -0.3f, 1e-5f);
}
