#include <gtest/gtest.h>

#include "TurretFixture.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/TrailRenderer.h"
#include "turrets/projectiles/ArrowController.h"
#include "turrets/projectiles/BulletController.h"
#include "turrets/projectiles/LaserRayController.h"

namespace {

constexpr float kHealth = 1000.f;

template <class T>
T* Fire(const glm::vec3& from, float speed, float range) {
    T* shot = ObjectPooler::GetPooledObject<T>();
    shot->speed = speed;
    shot->range = range;
    shot->transform()->SetPositionAndRotation(from, glm::quat(1.f, 0.f, 0.f, 0.f));
    return shot;
}

}  // namespace

// Three zombies in a line along +z; the shot may strike `pierce` of them, nearest first.
class PierceTest : public TurretFieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(PierceTest, BulletStrikesTheNearestZombiesUpToItsPenetrationThenVanishes) {
    const int pierce = GetParam();
    EnemyController* z[3] = {SpawnZombie({0.f, 0.f, 6.f}, kHealth),
                             SpawnZombie({0.f, 0.f, 3.f}, kHealth),
                             SpawnZombie({0.f, 0.f, 9.f}, kHealth)};
    world.StepFrames(1);
    auto* bullet = Fire<BulletController>({0.f, 1.f, 0.f}, 20.f, 30.f);
    bullet->Shoot(7.f, pierce);
    world.StepFrames(100);  // 30 units at 20 a second: 90 frames

    // Nearest first: the zombie at z=3, then 6, then 9.
    const EnemyController* byDistance[3] = {z[1], z[0], z[2]};
    for (int i = 0; i < 3; ++i) {
        const float expected = i < pierce ? kHealth - 7.f : kHealth;
        EXPECT_FLOAT_EQ(byDistance[i]->currentHealth, expected) << "zombie " << i;
    }
    EXPECT_EQ(bullet->HitCount(), std::min(pierce, 3));
    EXPECT_FALSE(bullet->IsActive()) << "back in the pool";
    if (pierce < 3) {
        // It stops one step past its last strike, not at its range.
        EXPECT_LT(bullet->Displacement(), 3.f * static_cast<float>(pierce) + 2.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Penetration, PierceTest, ::testing::Values(1, 2, 3, 5));

TEST_F(TurretFieldTest, BulletFliesItsRangeAndIsRemovedWithItsTrailStopped) {
    world.StepFrames(1);
    auto* bullet = Fire<BulletController>({0.f, 1.f, 0.f}, 20.f, 10.f);
    bullet->Shoot(5.f, 1);
    EXPECT_TRUE(bullet->trailRenderer->emitting);
    // 10 units at 20 per second is 30 frames of 1/60 s.
    world.StepFrames(29);
    EXPECT_TRUE(bullet->IsActive());
    world.StepFrames(2);
    EXPECT_FALSE(bullet->IsActive());
    EXPECT_GE(bullet->Displacement(), 10.f - 1e-4f);
    EXPECT_LE(bullet->Displacement(), 10.f + 20.f / 60.f + 1e-4f);
    EXPECT_FALSE(bullet->trailRenderer->emitting);
}

TEST_F(TurretFieldTest, OneArrowNeverStrikesTheSameZombieTwice) {
    // A slow arrow spends many frames inside one zombie's sensor; it counts once.
    EnemyController* zombie = SpawnZombie({0.f, 0.f, 2.f}, kHealth);
    world.StepFrames(1);
    auto* arrow = Fire<ArrowController>({0.f, 1.f, 0.f}, 3.f, 5.f);
    arrow->Shoot(10.f, 4);
    world.StepFrames(120);
    EXPECT_FLOAT_EQ(zombie->currentHealth, kHealth - 10.f);
    EXPECT_EQ(arrow->HitCount(), 1);
}

TEST_F(TurretFieldTest, ReusedBulletStartsWithFreshDamageAndHits) {
    EnemyController* zombie = SpawnZombie({0.f, 0.f, 3.f}, kHealth);
    world.StepFrames(1);
    auto* first = Fire<BulletController>({0.f, 1.f, 0.f}, 30.f, 10.f);
    first->Shoot(10.f, 1);
    world.StepFrames(40);
    ASSERT_FALSE(first->IsActive());
    auto* second = Fire<BulletController>({0.f, 1.f, 0.f}, 30.f, 10.f);
    EXPECT_EQ(second, first) << "the idle bullet is handed out again";
    second->Shoot(3.f, 1);
    world.StepFrames(40);
    EXPECT_FLOAT_EQ(zombie->currentHealth, kHealth - 13.f);
}

TEST_F(TurretFieldTest, LaserStrikesInTheFrameOfTheShotAndEndsAtItsLastZombie) {
    EnemyController* near = SpawnZombie({0.f, 0.f, 3.f}, kHealth);
    EnemyController* mid = SpawnZombie({0.f, 0.f, 6.f}, kHealth);
    EnemyController* far = SpawnZombie({0.f, 0.f, 9.f}, kHealth);
    world.StepFrames(1);
    auto* ray = ObjectPooler::GetPooledObject<LaserRayController>();
    ray->range = 20.f;
    ray->fadeTime = 0.5f;
    ray->transform()->SetPositionAndRotation({0.f, 1.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ray->Shoot(12.f, 2);

    // All damage at once, before any frame has passed.
    EXPECT_FLOAT_EQ(near->currentHealth, kHealth - 12.f);
    EXPECT_FLOAT_EQ(mid->currentHealth, kHealth - 12.f);
    EXPECT_FLOAT_EQ(far->currentHealth, kHealth);
    EXPECT_EQ(ray->HitCount(), 2);
    // The line runs in the ray's own space to the second zombie's sensor.
    const engine::LineRenderer* line = ray->rayLine.get();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_NEAR(line->positions[1].z, ray->DrawnLength(), 1e-5f);
    EXPECT_GT(ray->DrawnLength(), 4.5f);
    EXPECT_LT(ray->DrawnLength(), 6.f);
    // The fade's first step runs with the shot.
    EXPECT_GT(line->color.a, 0.99f);
}

TEST_F(TurretFieldTest, LaserWithNothingInRangeDrawsFullLengthAndFadesOutInFadeTime) {
    EnemyController* beyond = SpawnZombie({0.f, 0.f, 15.f}, kHealth);
    world.StepFrames(1);
    auto* ray = ObjectPooler::GetPooledObject<LaserRayController>();
    ray->range = 10.f;
    ray->fadeTime = 0.5f;
    ray->transform()->SetPositionAndRotation({0.f, 1.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ray->Shoot(12.f, 3);
    EXPECT_FLOAT_EQ(beyond->currentHealth, kHealth);
    EXPECT_FLOAT_EQ(ray->DrawnLength(), 10.f);
    EXPECT_FLOAT_EQ(ray->rayLine->positions[1].z, 10.f);

    // In-sine fade: a quarter of the way in, the alpha is still high; half way it is lower.
    world.StepFrames(8);
    const float early = ray->rayLine->color.a;
    world.StepFrames(8);
    const float later = ray->rayLine->color.a;
    EXPECT_GT(early, later);
    EXPECT_GT(early, 0.8f);
    // 0.5 s is 30 frames; the ray is back in the pool on the frame after the fade ends.
    world.StepFrames(14);
    EXPECT_NEAR(ray->rayLine->color.a, 0.f, 1e-4f);
    world.StepFrames(1);
    EXPECT_FALSE(ray->IsActive());
}

TEST_F(TurretFieldTest, SteadyShootingReusesPooledProjectiles) {
    world.StepFrames(1);
    for (int i = 0; i < 200; ++i) {
        auto* bullet = Fire<BulletController>({0.f, 1.f, 0.f}, 60.f, 5.f);
        bullet->Shoot(1.f, 1);
        world.StepFrames(1);
    }
    world.StepFrames(10);
    const std::size_t grown = pool->PooledCount();
    for (int i = 0; i < 200; ++i) {
        auto* bullet = Fire<BulletController>({0.f, 1.f, 0.f}, 60.f, 5.f);
        bullet->Shoot(1.f, 1);
        world.StepFrames(1);
    }
    EXPECT_EQ(pool->PooledCount(), grown) << "no new bullets once the pool has grown";
}
