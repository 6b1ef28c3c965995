// The war drone in flight: how it tracks, parks, picks its zombie, fires from its barrels in
// turn, and what its bullets do.
#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "drones/WarDroneFixture.h"
#include "enemies/BloodParticle.h"
#include "engine/math/MathUtil.h"

namespace {

float WarDroneTestYawOf(const engine::Transform* t) {
    const glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

TEST_F(WarDroneTest, TracksTenUnitsASecondAtMostAndATenthOfTheGapPerHundredthClose) {
    field.Build(false);
    field.Play();
    WarDrone* drone = field.SpawnDrone({0.f, 3.f, 0.f});
    engine::Transform* follow = field.Point({0.f, 3.f, 50.f});
    drone->SetFollowTarget(follow);

    field.world->StepFrames(60);
    const glm::vec3 after = drone->transform()->position();
    EXPECT_NEAR(after.z, 10.f, 1e-3f) << "far away, the drone flies at its top speed";
    EXPECT_NEAR(after.x, 0.f, 1e-4f);
    // Flying straight ahead, the gunship has turned its nose along the flight.
    EXPECT_NEAR(WarDroneTestYawOf(drone->rotationRoot.get()), 0.f, 1.f);

    // Close by, each frame of 1/60 s closes a sixth of the gap.
    follow->SetPosition(after + glm::vec3(0.9f, 0.f, 0.f));
    field.world->StepFrames(1);
    EXPECT_NEAR(follow->position().x - drone->transform()->position().x, 0.9f * 5.f / 6.f, 1e-4f);

    // Sent sideways, the nose swings round to the new horizontal heading.
    follow->SetPosition(drone->transform()->position() + glm::vec3(30.f, 5.f, 0.f));
    field.world->StepFrames(60);
    EXPECT_NEAR(WarDroneTestYawOf(drone->rotationRoot.get()), 90.f, 2.f);
    EXPECT_NEAR(drone->rotationRoot->forward().y, 0.f, 1e-3f) << "following keeps the nose level";
}

// Three muzzles, a zombie in reach: shots every half second, from tips 1, 2, 0, 1.
TEST_F(WarDroneTest, FiresFromItsBarrelsInTurnEveryHalfSecondAtAZombieInReach) {
    field.Build(false);
    field.Play();
    WarDrone* drone = field.SpawnDrone({0.f, 1.f, 0.f});
    drone->swarmMoveIntensity = 0.f;  // muzzles that stay put, to tell them apart exactly
    engine::Transform* root = drone->rotationRoot.get();
    drone->barrelTips.clear();
    for (float x : {-0.4f, 0.f, 0.4f}) {
        engine::GameObject* tip = field.world->CreateGameObject("Tip", root);
        tip->transform()->SetLocalPosition({x, 0.f, 0.5f});
        drone->barrelTips.emplace_back(tip->transform());
    }
    field.SpawnZombie({0.f, 0.f, 7.f});

    struct Shot {
        int frame;
        int tip;
    };
    std::vector<Shot> shots;
    std::set<const DroneBullet*> flying;
    for (int frame = 1; frame <= 125; ++frame) {
        field.world->StepFrames(1);
        std::set<const DroneBullet*> now;
        for (DroneBullet* b : field.FlyingBullets()) {
            now.insert(b);
            if (flying.count(b)) continue;
            // Shot this frame: the first step of 40 units a second has been taken already.
            const glm::vec3 origin =
                b->transform()->position() - b->transform()->forward() * (b->Speed / 60.f);
            int nearest = -1;
            float best = 1e9f;
            for (int i = 0; i < 3; ++i) {
                const float d = glm::distance(origin, drone->barrelTips[i]->position());
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
            EXPECT_LT(best, 1e-3f) << "a bullet leaves from a muzzle";
            shots.push_back({frame, nearest});
        }
        flying = now;
    }
    ASSERT_EQ(shots.size(), 4u);
    const int expectedTips[] = {1, 2, 0, 1};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].tip, expectedTips[i]) << "shot " << i;
        const int expectedFrame = 30 * static_cast<int>(i + 1);
        EXPECT_LE(std::abs(shots[i].frame - expectedFrame), 1 + static_cast<int>(i))
            << "shot " << i << " at frame " << shots[i].frame;
    }
}

TEST_F(WarDroneTest, TakesTheNearestZombieInReachAndLetsGoOnceNoneIsLeft) {
    field.Build(false);
    field.Play();
    // The drone at the height of the zombies' sensor spheres (radius 0.75 round y = 0.9), so
    // the nearest part of a zombie is 0.75 short of its centre.
    WarDrone* drone = field.SpawnDrone({0.f, 0.9f, 0.f});
    EnemyController* beyond = field.SpawnZombie({0.f, 0.f, 10.5f + 0.75f});
    field.world->StepFrames(31);
    EXPECT_EQ(drone->AttackTarget(), nullptr) << "a zombie 10.5 units off is out of reach";
    EXPECT_TRUE(field.FlyingBullets().empty());
    EXPECT_EQ(field.ActiveBullets(), 0);

    EnemyController* far = field.SpawnZombie({-6.f, 0.f, 6.f});
    EnemyController* near = field.SpawnZombie({5.f, 0.f, 3.f});
    drone->Sense();
    EXPECT_EQ(drone->AttackTarget(), near->shootTargetPoint.get());

    // All three walk out of reach: the drone keeps facing the last one until it looks again.
    for (EnemyController* z : {beyond, far, near}) {
        z->transform()->SetPosition(z->transform()->position() + glm::vec3(0.f, 0.f, 40.f));
    }
    engine::Physics::SyncTransforms();
    field.world->StepFrames(1);
    EXPECT_EQ(drone->AttackTarget(), near->shootTargetPoint.get());
    field.world->StepFrames(31);
    EXPECT_EQ(drone->AttackTarget(), nullptr);
    const int before = field.ActiveBullets();
    field.world->StepFrames(60);
    EXPECT_EQ(field.ActiveBullets(), before) << "no shots without a zombie in reach";

    // A target that is destroyed reads as none, and the drone flies on.
    EnemyController* last = field.SpawnZombie({0.f, 0.f, 4.f});
    drone->Sense();
    ASSERT_EQ(drone->AttackTarget(), last->shootTargetPoint.get());
    field.world->Destroy(last->gameObject());
    field.world->StepFrames(1);
    EXPECT_EQ(drone->AttackTarget(), nullptr);
    field.world->StepFrames(40);
}

TEST_F(WarDroneTest, ABulletDamagesTheFirstZombieItMeetsOnceBleedsAndReturnsToThePool) {
    field.Build(false);
    field.Play();
    WarDrone* drone = field.SpawnDrone({0.f, 1.1f, 0.f});
    EnemyController* zombie = field.SpawnZombie({0.f, 0.f, 6.f});
    EnemyController* behind = field.SpawnZombie({0.f, 0.f, 9.f});
    GameManager::SetCurrentState(GameStates::MainMenu);  // no shots of the drone's own
    drone->SetAttackTarget(zombie->shootTargetPoint.get());
    drone->Shoot();
    ASSERT_EQ(field.FlyingBullets().size(), 1u);
    DroneBullet* bullet = field.FlyingBullets().front();

    int frames = 0;
    while (bullet->IsFlying() && frames < 60) {
        field.world->StepFrames(1);
        ++frames;
    }
    EXPECT_TRUE(bullet->HasHit());
    EXPECT_LT(frames, 20) << "40 units a second covers 6 units in about nine frames";
    EXPECT_FLOAT_EQ(zombie->currentHealth, 1000.f - WarDroneField::kBulletDamage);
    EXPECT_FLOAT_EQ(behind->currentHealth, 1000.f) << "the bullet stops at its first zombie";
    EXPECT_FALSE(bullet->bulletVisual->activeSelf());
    int blood = 0;
    for (BloodParticle* p : field.world->FindObjectsOfType<BloodParticle>())
        blood += p->IsActive() ? 1 : 0;
    EXPECT_EQ(blood, 1);

    // The trail fades for two seconds, then the bullet is back in the pool.
    field.world->StepSeconds(1.9f);
    EXPECT_TRUE(bullet->IsActive());
    field.world->StepSeconds(0.2f);
    EXPECT_FALSE(bullet->IsActive());
    EXPECT_EQ(bullet->transform()->parent(), field.pool->transform());
    EXPECT_FLOAT_EQ(zombie->currentHealth, 1000.f - WarDroneField::kBulletDamage);
}

TEST_F(WarDroneTest, ABulletThatMeetsNothingEndsAfterThreeSecondsAndReturnsTwoLater) {
    field.Build(false);
    field.Play();
    WarDrone* drone = field.SpawnDrone({0.f, 1.f, 0.f});
    GameManager::SetCurrentState(GameStates::MainMenu);
    drone->SetAttackTarget(field.Point({0.f, 1.f, 10.f}));
    drone->Shoot();
    ASSERT_EQ(field.FlyingBullets().size(), 1u);
    DroneBullet* bullet = field.FlyingBullets().front();
    const float step = 40.f / 60.f;
    const float startZ = bullet->transform()->position().z - step;  // its first step is taken

    field.world->StepSeconds(2.9f);
    EXPECT_TRUE(bullet->IsFlying());
    field.world->StepSeconds(0.2f);
    EXPECT_FALSE(bullet->IsFlying());
    EXPECT_FALSE(bullet->HasHit());
    EXPECT_NEAR(bullet->transform()->position().z - startZ, 3.f * 40.f, 1.5f * step);
    EXPECT_FALSE(bullet->bulletVisual->activeSelf());
    EXPECT_TRUE(bullet->IsActive());
    field.world->StepSeconds(2.f);
    EXPECT_FALSE(bullet->IsActive());
}

// Parking: no fighting, the wobble and rotors die down near the point, and at rest the drone
// takes the park point's rotation exactly. Told to follow again, it wakes up.
TEST_F(WarDroneTest, ParksWithoutFightingSettlesNearItsPointAndWakesWhenToldToFollow) {
    field.Build(false);
    field.Play();
    WarDrone* drone = field.SpawnDrone({0.f, 4.f, -20.f});
    engine::Transform* park = field.Point({0.f, 4.f, 0.f});
    park->SetEulerAngles({0.f, 90.f, 0.f});
    drone->SetParkTarget(park);
    drone->SetFollowTarget(field.Point({0.f, 3.f, -20.f}));
    field.SpawnZombie({2.f, 0.f, -18.f});

    // Far from the point: flying at full swarm.
    field.world->StepSeconds(1.f);
    EXPECT_FLOAT_EQ(drone->swarmRateTarget, 1.f);
    EXPECT_GT(drone->swarmRate, 0.99f);
    // 14.5 units to go after 0.5 s more: still far, still wobbling.
    field.world->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(drone->swarmRateTarget, 1.f);

    // k passes 0.1 at about 4.74 units.
    bool settled = false;
    for (int i = 0; i < 120 && !settled; ++i) {
        field.world->StepFrames(1);
        settled = drone->swarmRateTarget == 0.f;
    }
    ASSERT_TRUE(settled);
    const float gap = glm::distance(drone->transform()->position(), park->position());
    EXPECT_LT(gap, 4.75f);
    EXPECT_GT(gap, 4.5f);

    field.world->StepSeconds(3.f);
    EXPECT_LT(glm::distance(drone->transform()->position(), park->position()), 0.1f);
    EXPECT_LT(engine::Angle(drone->rotationRoot->rotation(), park->rotation()), 0.05f);
    EXPECT_LT(drone->swarmRate, 0.01f);
    EXPECT_LT(glm::length(drone->swarmMovementRoot->localPosition()), 0.02f);
    const glm::quat rotor = drone->blades[0]->localRotation();
    field.world->StepFrames(1);
    EXPECT_LT(engine::Angle(rotor, drone->blades[0]->localRotation()), 0.5f) << "rotors at rest";
    EXPECT_EQ(field.ActiveBullets(), 0) << "a parked drone does not fight";
    EXPECT_EQ(drone->AttackTarget(), nullptr);

    drone->SetParkTarget(nullptr);
    field.world->StepSeconds(1.5f);
    EXPECT_GT(drone->swarmRate, 0.99f);
    EXPECT_GT(field.ActiveBullets(), 0) << "following again, it fights the zombie close by";
}
