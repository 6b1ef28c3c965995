// Ray casts and overlap queries: distances, normals, masks, triggers and caller buffers.
#include <gtest/gtest.h>

#include <array>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        LayerMask::SetLayerName(8, "Enemy");
        LayerMask::SetLayerName(9, "Wall");
        LayerMask::SetLayerName(10, "EnemySensor");
    }
    // A row of zombies along +z at 5, 10, 15 ... with a trigger sensor each.
    std::vector<GameObject*> Row(int n) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) {
            GameObject* z =
                CapsuleBody("Z" + std::to_string(i), {0, 0, 5.f * static_cast<float>(i + 1)}, true);
            z->SetLayer(8);
            GameObject* sensor = world.CreateGameObject("Sensor", z->transform());
            sensor->SetLayer(10);
            auto* s = sensor->AddComponent<SphereCollider>();
            s->SetRadius(0.7f);
            s->SetCenter({0, 1, 0});
            s->SetIsTrigger(true);
            out.push_back(z);
        }
        return out;
    }
};

}  // namespace

TEST_F(Queries, RaycastFindsTheNearestWithPointNormalAndBody) {
    auto row = Row(3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.f - 0.7f, 1e-4f) << "the sensor sphere is hit first";
    EXPECT_EQ(hit.collider()->gameObject()->name(), "Sensor");
    EXPECT_EQ(hit.rigidbody(), row[0]->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.3f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "without triggers the capsule is hit";
    EXPECT_EQ(hit.transform(), row[0]->transform());

    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 4.2f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, -1})) << "wrong way";
    physics().queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "the global switch applies to UseGlobal";
}

TEST_F(Queries, LayerMaskSelectsWhatIsSeen) {
    Row(2);
    GameObject* wall = Box("Wall", {0, 1, 2}, {4, 2, 0.5f});
    wall->SetLayer(LayerMask::NameToLayer("Wall"));
    struct Case {
        int mask;
        float distance;  // -1: no hit
    } cases[] = {
        {Physics::AllLayers, 1.75f},
        {LayerMask::GetMask("Wall"), 1.75f},
        {LayerMask::GetMask("Enemy"), 4.5f},
        {LayerMask::GetMask("EnemySensor"), 4.3f},
        {LayerMask::GetMask("Enemy", "EnemySensor"), 4.3f},
        {1 << 0, -1.f},
        {0, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.f, c.mask);
        ASSERT_EQ(got, c.distance >= 0.f);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
    }
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Nope"), 1 << 8);
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Wall");
    EXPECT_FALSE(LayerMask::SetLayerName(11, "Wall")) << "a name names one layer";
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
}

TEST_F(Queries, RaycastNonAllocKeepsTheNearestInASmallBuffer) {
    Row(6);
    std::array<RaycastHit, 4> buf;
    int n = Physics::RaycastNonAlloc(Ray({0, 1, 0}, {0, 0, 1}), buf, 100.f,
                                     LayerMask::GetMask("EnemySensor"));
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(buf[static_cast<std::size_t>(i)].distance,
                    5.f * static_cast<float>(i + 1) - 0.7f, 1e-4f);
    }
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 12u) << "six capsules and six sensors";
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 1, 0}, {0, 0, 1}), std::span<RaycastHit>()), 0);
    // A ray from far outside the crowd, and one that runs diagonally across cells.
    EXPECT_EQ(Physics::RaycastAll({0, 1, -500}, {0, 0, 1}).size(), 12u);
    GameObject* far = Sphere("Far", {30, 1, 40}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, glm::vec3(30, 0, 40), hit, 100.f, Physics::AllLayers));
    EXPECT_EQ(hit.collider()->gameObject(), far);
    EXPECT_NEAR(hit.distance, 49.5f, 1e-3f);
}

TEST_F(Queries, OverlapsCountAndNeverOverflow) {
    Row(6);  // zombies at z = 5..30
    std::array<Collider*, 3> buf{};
    int n = Physics::OverlapSphereNonAlloc({0, 1, 15}, 6.f, buf, LayerMask::GetMask("Enemy"));
    EXPECT_EQ(n, 3) << "the zombies at 10, 15 and 20";
    std::array<Collider*, 20> big{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 15}, 6.f, big, LayerMask::GetMask("Enemy")), 3);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 15}, 10.6f, buf), 3) << "buffer full";
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 15}, 10.6f, big), 10);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 15}, 10.6f, big, Physics::AllLayers,
                                             QueryTriggerInteraction::Ignore),
              5);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 15}, 100.f).size(), 12u);

    // The base's zombie search: a rotated box.
    glm::quat yaw = Euler(0.f, 90.f, 0.f);
    // 1 m wide along x after the turn, 12 m long along z: the zombies at 10, 15, 20.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 1, 15}, {6, 1, 0.5f}, big, yaw,
                                          LayerMask::GetMask("Enemy")),
              3);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 1, 15}, {6, 1, 0.5f}, big, kIdentity,
                                          LayerMask::GetMask("Enemy")),
              1);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 1, 15}, {6, 1, 0.5f}, std::span<Collider*>(), yaw),
              0);
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 5}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({3, 1, 5}, 0.1f));
}

TEST_F(Queries, NewAndRemovedCollidersCountAtOnce) {
    RaycastHit hit;
    GameObject* box = Box("Crate", {0, 0, 3}, glm::vec3(1));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->SetActive(true);
    // Moved by the game between steps: seen after the step or a sync.
    box->transform()->SetPosition({0, 0, 6});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // A hit kept after its collider is gone reads as none.
    world.DestroyImmediate(box);
    EXPECT_EQ(hit.collider(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(Queries, SphereCastAndBadInput) {
    Box("Wall", {0, 1, 10}, {20, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);

    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit)) << "no direction";
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, std::nanf("")));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, -1.f)) << "negative length";
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, -1.f, {0, 0, 1}, hit));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 10}, std::nanf(""), std::span<Collider*>()), 0);
    EXPECT_GE(log.Count(LogLevel::Warning), 4);
}

TEST_F(Queries, RaysSeeCollidersWhereTheStepLeftThem) {
    // Two bodies spawned on one spot are pushed apart in the step, and a trigger is turned
    // into a solid between steps: rays right after see the pushed places and the new flag.
    GameObject* a = CapsuleBody("A", {0, 0, 0});
    GameObject* b = CapsuleBody("B", {0.2f, 0, 0});
    for (GameObject* go : {a, b}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* coin = Sphere("Coin", {0, 1, 20}, 0.5f, true);
    Step();
    const float ax = a->transform()->position().x, bx = b->transform()->position().x;
    ASSERT_LT(ax, -0.05f);  // pushed a good way out of where they were
    ASSERT_GT(bx, 0.25f);
    struct Case {
        const char* what;
        float x;
        GameObject* hit;
    };
    const Case cases[] = {
        // Near the far sides: outside the boxes the colliders had before the push.
        {"A's far side", ax - 0.45f, a},
        {"B's far side", bx + 0.45f, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({c.x, 1, -10}, {0, 0, 1}), hit, 20.f));
        EXPECT_EQ(hit.collider()->gameObject(), c.hit);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 10}, {0, 0, 1}), hit, 20.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
    coin->GetComponent<SphereCollider>()->SetIsTrigger(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, 10}, {0, 0, 1}), hit, 20.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider()->gameObject(), coin);
}

// The nearest hit of a ray through a packed crowd of mixed shapes is the one every collider
// tested in turn gives, whatever order the cells' colliders are tested in; of two colliders
// hit at exactly the same distance the one made first wins.
TEST_F(Queries, RaycastFindsWhatTestingEveryColliderFinds) {
    std::vector<Collider*> all;
    for (int i = 0; i < 120; ++i) {
        const glm::vec3 at{static_cast<float>(i % 12) * 0.7f, 0.f,
                           static_cast<float>(i / 12) * 0.8f + 0.13f * static_cast<float>(i % 5)};
        GameObject* go = world.CreateGameObject("C" + std::to_string(i));
        go->transform()->SetPosition(at);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->SetRadius(0.3f + 0.02f * static_cast<float>(i % 4));
                cap->SetHeight(1.8f);
                cap->SetCenter({0, 0.9f, 0});
                c = cap;
                break;
            }
            case 1: {
                auto* s = go->AddComponent<SphereCollider>();
                s->SetRadius(0.35f);
                s->SetCenter({0, 1.f, 0});
                c = s;
                break;
            }
            default: {
                go->transform()->SetRotation(
                    glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 1, 0)));
                auto* b = go->AddComponent<BoxCollider>();
                b->SetSize({0.5f, 1.5f, 0.4f});
                b->SetCenter({0, 0.75f, 0});
                c = b;
            }
        }
        all.push_back(c);
    }
    // Twins: the same sphere twice, made one after the other.
    for (int k = 0; k < 2; ++k) {
        GameObject* go = world.CreateGameObject(k == 0 ? "TwinA" : "TwinB");
        go->transform()->SetPosition({-3.f, 1.f, 4.f});
        all.push_back(go->AddComponent<SphereCollider>());
    }
    physics().SyncTransforms();
    int hits = 0;
    for (int r = 0; r < 200; ++r) {
        SCOPED_TRACE(r);
        const float a = 0.0314f * static_cast<float>(r);
        const glm::vec3 origin{3.8f + 12.f * std::cos(a), 0.2f + 0.009f * static_cast<float>(r),
                               4.f + 12.f * std::sin(a)};
        const glm::vec3 towards{3.8f + 0.05f * static_cast<float>(r % 17), 1.f,
                                4.f + 0.04f * static_cast<float>(r % 23)};
        const Ray ray(origin, towards - origin);
        const glm::vec3 dir = ray.direction;
        float best = 100.f;
        Collider* want = nullptr;
        for (Collider* c : all) {
            geometry::CastHit h;
            if (geometry::Raycast(c->WorldShape(), origin, dir, best, h) &&
                (!want || h.distance < best)) {
                best = h.distance;
                want = c;
            }
        }
        RaycastHit got;
        const bool hit = physics().Raycast(ray, got, 100.f, Physics::AllLayers,
                                           QueryTriggerInteraction::UseGlobal);
        ASSERT_EQ(hit, want != nullptr);
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(got.collider(), want)
            << got.collider()->gameObject()->name() << " against " << want->gameObject()->name();
        EXPECT_EQ(got.distance, best);
    }
    EXPECT_GT(hits, 150);
    RaycastHit twin;
    ASSERT_TRUE(Physics::Raycast({-3.f, 1.f, -10.f}, {0, 0, 1}, twin));
    EXPECT_EQ(twin.collider()->gameObject()->name(), "TwinA");
}

// The nearest cast for every way a shot, a sweep or a look-up asks (triggers seen or not, a
// ray or a sphere, a layer left out), at cell sizes a power of two and not: the collider and
// distance are those that testing every collider the cast may see gives, nearest first and
// the one made first at the same distance. A crowd of capsules, each with a trigger sphere,
// spheres and turned boxes, some on a layer of their own; then some triggers turned solid and
// some solids turned triggers, which the grid's lists of solid colliders must follow.
TEST_F(Queries, NearestCastsFindWhatTestingEverySeenColliderFinds) {
    struct Entry {
        Collider* collider;
        bool trigger;
        int layer;
    };
    const float cellSizes[] = {2.f, 1.5f, 0.5f};
    for (const float cell : cellSizes) {
        SCOPED_TRACE(cell);
        World local;
        PhysicsWorld& physics = local.Service<PhysicsWorld>();
        physics.SetCellSize(cell);
        std::vector<Entry> all;
        for (int i = 0; i < 150; ++i) {
            const glm::vec3 at{
                static_cast<float>(i % 15) * 0.75f, 0.f,
                static_cast<float>(i / 15) * 0.85f + 0.11f * static_cast<float>(i % 7)};
            GameObject* go = local.CreateGameObject("C" + std::to_string(i));
            go->transform()->SetPosition(at);
            const int layer = i % 11 == 4 ? 9 : 0;
            go->SetLayer(layer);
            switch (i % 3) {
                case 0: {
                    auto* cap = go->AddComponent<CapsuleCollider>();
                    cap->SetRadius(0.3f + 0.03f * static_cast<float>(i % 4));
                    cap->SetHeight(1.8f);
                    cap->SetCenter({0, 0.9f, 0});
                    all.push_back({cap, false, layer});
                    auto* sensor = go->AddComponent<SphereCollider>();
                    sensor->SetIsTrigger(true);
                    sensor->SetRadius(0.55f);
                    sensor->SetCenter({0, 0.9f, 0});
                    all.push_back({sensor, true, layer});
                    break;
                }
                case 1: {
                    auto* s = go->AddComponent<SphereCollider>();
                    s->SetRadius(0.35f);
                    s->SetCenter({0, 1.f, 0});
                    all.push_back({s, false, layer});
                    break;
                }
                default: {
                    go->transform()->SetRotation(
                        glm::angleAxis(0.37f * static_cast<float>(i), glm::vec3(0, 1, 0)));
                    auto* b = go->AddComponent<BoxCollider>();
                    b->SetSize({0.5f, 1.5f, 0.4f});
                    b->SetCenter({0, 0.75f, 0});
                    all.push_back({b, false, layer});
                }
            }
        }
        struct Cast {
            const char* what;
            QueryTriggerInteraction triggers;
            float radius;
            int mask;
        };
        const Cast casts[] = {
            {"ray, triggers ignored", QueryTriggerInteraction::Ignore, 0.f, Physics::AllLayers},
            {"ray, triggers hit", QueryTriggerInteraction::Collide, 0.f, Physics::AllLayers},
            {"ray, one layer left out", QueryTriggerInteraction::Ignore, 0.f, ~(1 << 9)},
            {"ray, only that layer", QueryTriggerInteraction::Collide, 0.f, 1 << 9},
            {"sphere, triggers ignored", QueryTriggerInteraction::Ignore, 0.25f,
             Physics::AllLayers},
            {"sphere, triggers hit", QueryTriggerInteraction::Collide, 0.25f, ~(1 << 9)},
        };
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // Flags change between steps; the next query must see the new ones.
                for (std::size_t k = 0; k < all.size(); k += 7) {
                    all[k].trigger = !all[k].trigger;
                    all[k].collider->SetIsTrigger(all[k].trigger);
                }
            }
            physics.SyncTransforms();
            for (const Cast& c : casts) {
                SCOPED_TRACE(c.what);
                int hits = 0;
                for (int r = 0; r < 120; ++r) {
                    SCOPED_TRACE(r);
                    const float a = 0.0523f * static_cast<float>(r);
                    const glm::vec3 origin{5.2f + 13.f * std::cos(a),
                                           0.3f + 0.012f * static_cast<float>(r % 100),
                                           4.8f + 13.f * std::sin(a)};
                    // Every fifth ray runs level, every seventh along a grid axis.
                    glm::vec3 towards{5.2f + 0.07f * static_cast<float>(r % 13), 1.f,
                                      4.8f + 0.05f * static_cast<float>(r % 19)};
                    if (r % 5 == 0) towards.y = origin.y;
                    if (r % 7 == 0) towards.x = origin.x;
                    const Ray ray(origin, towards - origin);
                    float best = 40.f;
                    Collider* want = nullptr;
                    for (const Entry& e : all) {
                        if (e.trigger && c.triggers == QueryTriggerInteraction::Ignore) continue;
                        if (!(c.mask & (1 << e.layer))) continue;
                        geometry::CastHit h;
                        const geometry::Shape shape = e.collider->WorldShape();
                        const bool got =
                            c.radius > 0.f
                                ? geometry::SphereCast(shape, ray.origin, c.radius, ray.direction,
                                                       best, h)
                                : geometry::Raycast(shape, ray.origin, ray.direction, best, h);
                        if (got && (!want || h.distance < best)) {
                            best = h.distance;
                            want = e.collider;
                        }
                    }
                    RaycastHit got;
                    const bool hit =
                        c.radius > 0.f
                            ? physics.SphereCast(ray, c.radius, got, 40.f, c.mask, c.triggers)
                            : physics.Raycast(ray, got, 40.f, c.mask, c.triggers);
                    ASSERT_EQ(hit, want != nullptr);
                    if (!hit) continue;
                    ++hits;
                    EXPECT_EQ(got.collider(), want) << got.collider()->gameObject()->name()
                                                    << " against " << want->gameObject()->name();
                    EXPECT_EQ(got.distance, best);
                }
                EXPECT_GT(hits, 60) << "most casts must hit for the comparison to mean much";
            }
        }
    }
}

// Every query marks the colliders it has visited with a stamp of its own, counted up. When
// the count wraps, a query must not take colliders never visited (stamp 0) for visited ones.
TEST_F(Queries, QueriesFindEveryColliderAcrossTheStampWrap) {
    Sphere("a", {-1.f, 1.f, 5.f}, 0.5f);
    Sphere("b", {0.f, 1.f, 5.f}, 0.5f);
    Sphere("c", {1.f, 1.f, 5.f}, 0.5f);
    Step();
    // Colliders no query has visited yet; the next query's stamp wraps to 0.
    physics().SetQueryStampForTesting(UINT32_MAX);
    for (int query = 0; query < 4; ++query) {
        SCOPED_TRACE(query);
        EXPECT_EQ(Physics::OverlapSphere({0.f, 1.f, 5.f}, 3.f).size(), 3u);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, hit));
        EXPECT_EQ(hit.collider()->gameObject()->name(), "b");
    }
}
