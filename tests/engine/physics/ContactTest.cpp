// Solid contacts: push-out, walls that stop bodies at the game's speeds, shared pushes.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {
// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class Contacts : public PhysicsTest {};
}  // namespace

TEST_F(Contacts, CapsuleIsPushedOutOfAWall) {
    // A wall 10 m long, 1 m thick, 2 m high, its near face at z = -0.5.
    Box("Wall", {0, 1, 0}, {10, 2, 1});
    GameObject* c = CapsuleBody("Zombie", {0.3f, 0, -0.8f});  // 0.2 m into the wall
    Step();
    // The wall's face is at -0.5 and the capsule's radius is 0.5, so its centre comes to rest at
    // -1. The push is along z only, so x and y stay.
    EXPECT_NEAR(c->transform()->position().z, -1.f, 2e-3f);
    EXPECT_NEAR(c->transform()->position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(c->transform()->position().y, 0.f, 1e-4f);
}

TEST_F(Contacts, WallStopsABodyAtSpeedWithoutTunnelling) {
    // Zombies 2-6 m/s, the player 5-8 m/s, and well beyond for a thin wall.
    struct Case {
        float speed;
        float wallThickness;
    } cases[] = {{2, 0.5f}, {6, 0.5f}, {8, 0.3f}, {8, 0.1f}, {40, 0.1f}, {200, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s into " << c.wallThickness << " m");
        GameObject* wall = Box("Wall", {0, 1, 0}, {20, 2, c.wallThickness});
        GameObject* body = CapsuleBody("Runner", {0, 0, -6});
        auto* rb = body->GetComponent<Rigidbody>();
        // The slowest case has 6 - 0.25 - 0.5 = 5.25 m to go at 2 m/s, about 2.6 seconds, and the
        // steps must cover that for the body to reach the wall.
        for (int i = 0; i < 150; ++i) {
            rb->SetVelocity({0, 0, c.speed});  // the game sets the velocity every frame
            Step();
        }
        float z = body->transform()->position().z;
        // The centre stops half the wall's thickness plus the radius away: -0.55 for a wall of 0.1
        // m.
        EXPECT_NEAR(z, -c.wallThickness * 0.5f - 0.5f, 0.02f);
        EXPECT_NEAR(rb->velocity().z, 0.f, 1e-3f) << "the velocity into the wall is taken away";
        // Both objects go before the next case, which puts its own in the same places.
        world.DestroyImmediate(wall);
        world.DestroyImmediate(body);
    }
}

TEST_F(Contacts, SlidesAlongAYawedWall) {
    // A wall turned 45 degrees: a body running into it slides along it and never gets in.
    Box("Wall", {0, 1, 0}, {20, 2, 0.5f}, Euler(0.f, 45.f, 0.f));
    GameObject* body = CapsuleBody("Runner", {-3, 0, 0});
    auto* rb = body->GetComponent<Rigidbody>();
    // About (0.71, 0, 0.71). The body starts on the negative side of the wall, at -3 * 0.71 = -2.1
    // along this normal.
    const glm::vec3 n = Euler(0.f, 45.f, 0.f) * glm::vec3(0, 0, 1);  // the wall's face normal
    // (n.z, 0, -n.x) is at right angles to the normal on the ground, so this measures the position
    // along the wall.
    float startAlong = glm::dot(body->transform()->position(), glm::vec3(n.z, 0, -n.x));
    for (int i = 0; i < 100; ++i) {
        // Set again before each step, since contact with the wall takes away the part of the
        // velocity that points into it.
        rb->SetVelocity({5, 0, 0});
        Step();
        float side = glm::dot(body->transform()->position(), n);
        // Half the wall's thickness plus the radius is 0.75, so the centre may not come nearer
        // than that, give or take 1 cm. The loop stops at the first step that breaks this.
        ASSERT_LE(side, -0.25f - 0.5f + 0.01f) << "step " << i;
    }
    float along = glm::dot(body->transform()->position(), glm::vec3(n.z, 0, -n.x));
    EXPECT_GT(std::abs(along - startAlong), 2.f) << "it slid along the wall";
}

TEST_F(Contacts, DynamicBodiesSharePushesKinematicAndStaticDoNot) {
    struct Case {
        const char* name;
        bool aKinematic, bKinematic;
        float massA, massB;
        float expectAx, expectBx;  // after one step, from -0.4 and 0.4 (0.2 m overlap)
    } cases[] = {
        {"equal masses", false, false, 1, 1, -0.5f, 0.5f},
        {"heavier moves less", false, false, 3, 1, -0.45f, 0.55f},
        {"kinematic pushes", true, false, 1, 1, -0.4f, 0.6f},
        {"two kinematic stay", true, true, 1, 1, -0.4f, 0.4f},
    };
    // The 0.2 m overlap is shared in inverse proportion to mass: with 3 against 1, A moves 0.05
    // and B moves 0.15. Against a kinematic body the other one takes all 0.2, and two kinematic
    // bodies keep their overlap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = CapsuleBody("A", {-0.4f, 0, 0}, c.aKinematic);
        GameObject* b = CapsuleBody("B", {0.4f, 0, 0}, c.bKinematic);
        a->GetComponent<Rigidbody>()->SetMass(c.massA);
        b->GetComponent<Rigidbody>()->SetMass(c.massB);
        Step();
        EXPECT_NEAR(a->transform()->position().x, c.expectAx, 2e-3f);
        EXPECT_NEAR(b->transform()->position().x, c.expectBx, 2e-3f);
        world.DestroyImmediate(a);
        world.DestroyImmediate(b);
    }
}

TEST_F(Contacts, CrowdSettlesWithoutOverlap) {
    // Forty zombies dropped on top of each other in a corner between two walls spread out.
    Box("WallZ", {0, 1, 1}, {20, 2, 1});
    Box("WallX", {1, 1, 0}, {1, 2, 20});
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 40; ++i) {
        float f = static_cast<float>(i);
        // Each zombie starts only 5 cm and 3 cm further from the corner than the one before, so
        // with a radius of 0.5 each overlaps many others.
        crowd.push_back(CapsuleBody("Z", {-1.f - 0.05f * f, 0, -1.f - 0.03f * f}));
    }
    for (int s = 0; s < 200; ++s) {
        // Drives the whole crowd into the corner at every step, so the pushes apart have to hold
        // against a steady pressure.
        for (GameObject* z : crowd) z->GetComponent<Rigidbody>()->SetVelocity({3, 0, 3});
        Step();
    }
    float worst = 0.f;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        glm::vec3 p = crowd[i]->transform()->position();
        // The wall's face is at 0.5 and the radius is 0.5, so a centre may reach 0, plus 2 cm of
        // tolerance.
        EXPECT_LE(p.x, 0.5f - 0.5f + 0.02f);
        EXPECT_LE(p.z, 0.5f - 0.5f + 0.02f);
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            glm::vec3 q = crowd[j]->transform()->position();
            // Two radii make 1 m, so 1 minus the distance is the depth of the overlap. Pairs that
            // stand apart give a negative number and leave worst as it is.
            worst = std::max(worst, 1.f - glm::length(glm::vec2(p.x - q.x, p.z - q.z)));
        }
    }
    EXPECT_LT(worst, 0.15f) << "deepest overlap left between two zombies";
}

TEST_F(Contacts, BodiesMoveByVelocityGravityDragAndConstraints) {
    GameObject* coin = Sphere("Coin", {0, 2, 0}, 0.25f);
    auto* rb = coin->AddComponent<Rigidbody>();
    EXPECT_FALSE(rb->useGravity()) << "ground game: gravity is opt-in";
    rb->SetUseGravity(true);
    // VelocityChange adds to the velocity directly, without regard to mass, so the coin leaves at
    // 3 m/s sideways and 3 m/s up.
    rb->AddForce({3, 3, 0}, ForceMode::VelocityChange);
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    Step(150);
    glm::vec3 p = coin->transform()->position();
    // The ground box is 1 m high around y = -0.5, so its top is at 0 and the coin's centre rests
    // one radius above it.
    EXPECT_NEAR(p.y, 0.25f, 0.01f) << "it lands on the ground";
    EXPECT_GT(p.x, 1.f);

    GameObject* slider = CapsuleBody("Slider", {0, 5, 10});
    auto* srb = slider->GetComponent<Rigidbody>();
    srb->SetConstraints(RigidbodyConstraints::FreezePositionY |
                        RigidbodyConstraints::FreezeRotation);
    srb->SetDrag(1.f);
    srb->SetVelocity({0, 4, 2});
    // The frozen axis is dropped as soon as the velocity is set, before any step runs.
    EXPECT_EQ(srb->velocity(), glm::vec3(0, 0, 2));
    Step(50);
    EXPECT_FLOAT_EQ(slider->transform()->position().y, 5.f);
    EXPECT_LT(srb->velocity().z, 2.f * 0.5f) << "drag slowed it";

    // Bad settings are refused with a message.
    LogCapture log;
    srb->SetMass(-1.f);
    srb->SetDrag(std::nanf(""));
    srb->SetVelocity({std::nanf(""), 0, 0});
    // Refused values leave the old ones in place: the mass was not set before, so 1 is its
    // default, while the drag of 1 was set above.
    EXPECT_FLOAT_EQ(srb->mass(), 1.f);
    EXPECT_FLOAT_EQ(srb->drag(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(Contacts, KinematicMovePositionAppliesAtTheStep) {
    GameObject* door = Box("Door", {0, 1, 0}, {2, 2, 0.2f});
    auto* rb = door->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // The door's half thickness and the radius make 0.6, so at -0.7 the player stands 0.1 m clear.
    // Moving the door by 0.3 closes that gap and pushes the player the other 0.2, to -0.9.
    GameObject* body = CapsuleBody("Player", {0, 0, -0.7f});
    rb->MovePosition({0, 1, -0.3f});
    EXPECT_FLOAT_EQ(door->transform()->position().z, 0.f) << "not before the step";
    Step();
    EXPECT_FLOAT_EQ(door->transform()->position().z, -0.3f);
    EXPECT_NEAR(body->transform()->position().z, -0.3f - 0.1f - 0.5f, 2e-3f)
        << "the moved door pushed the player";
}

TEST_F(Contacts, ScaledCollidersUseLossyScale) {
    GameObject* parent = world.CreateGameObject("Parent");
    // The parent's scale of 2 reaches the child's offset as well as its colliders: local x = 1
    // becomes 2 in the world, and a box of 1 x 1 x 3 measures 2 x 2 x 6.
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateGameObject("Child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* box = child->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 3});
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 2.f, 1e-5f);
    EXPECT_NEAR(b.size().x, 2.f, 1e-5f);
    EXPECT_NEAR(b.size().z, 6.f, 1e-5f);
    auto* cap = child->AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along z, so its height gives 3 * 2 = 6 there, and its diameter
    // across is 2 * 0.25 * 2 = 1.
    cap->SetDirection(2);
    cap->SetHeight(3);
    cap->SetRadius(0.25f);
    EXPECT_NEAR(cap->bounds().size().z, 6.f, 1e-5f);
    EXPECT_NEAR(cap->bounds().size().x, 1.f, 1e-5f);
    LogCapture log;
    // Only 0 to 2 name an axis, so 3 is logged and the old direction stays.
    cap->SetDirection(3);
    EXPECT_EQ(cap->direction(), 2);
    EXPECT_TRUE(log.Contains("direction"));
}
