// The engine side of the visuals: trails and particle systems step in the frame loop, so
// these run headless without any renderer.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/TrailRenderer.h"

using namespace engine;

namespace {

// Checks trails, particle systems and the visual registry by stepping a World by hand and reading
// back their points, particles and lists. The trail tests share one helper that builds the moving
// object, then set its position before a frame so that frame records it. The particle tests either
// let the system start by itself on the first frame or turn playOnAwake off and drive it with
// Play, Emit and Stop. Time passes only through the Frame and Step calls, so expected counts and
// ages follow from how many frames were run.
constexpr float kFrame = 1.f / 60.f;

// GoogleTest builds a new fixture for each test, so the World and its registry start empty and
// nothing carries over between tests.
class Visuals : public ::testing::Test {
protected:
    World world;
    VisualRegistry& registry() { return world.Service<VisualRegistry>(); }
};

// A trail on a child object that moves 1 m forward per frame under a parent 10 m to the right.
struct MovingTrail {
    GameObject* parent;
    GameObject* mover;
    TrailRenderer* trail;
};

MovingTrail MakeMovingTrail(World& world, float time) {
    MovingTrail m;
    m.parent = world.CreateGameObject("Parent");
    // The offset tells world space from local space: the mover keeps local x at 0, so a recorded x
    // of 10 can only come from the parent.
    m.parent->transform()->SetPosition({10.f, 0.f, 0.f});
    m.mover = world.CreateGameObject("Bullet", m.parent->transform());
    m.trail = m.mover->AddComponent<TrailRenderer>();
    m.trail->time = time;
    // With no minimum distance a point is recorded on every emitting frame, so tests can equate
    // points with frames. A test about spacing must set its own value afterwards.
    m.trail->minVertexDistance = 0.f;
    return m;
}

}  // namespace

TEST_F(Visuals, TrailRecordsWorldPositionsOldestFirstWithTheirAges) {
    MovingTrail m = MakeMovingTrail(world, 1.f);
    for (int i = 0; i < 5; ++i) {
        m.mover->transform()->SetLocalPosition({0.f, 0.f, static_cast<float>(i)});
        world.Frame(kFrame);
    }
    const auto& pts = m.trail->points();
    ASSERT_EQ(pts.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(glm::distance(pts[i].position, glm::vec3(10.f, 0.f, float(i))), 0.f, 1e-5f);
        // A point has age 0 at the end of the frame that records it. After five frames point 0 is
        // 4 frames old and point 4 is new.
        EXPECT_NEAR(pts[i].age, (4 - i) * kFrame, 1e-5f) << "point " << i;
    }
}

TEST_F(Visuals, TrailPointsFallOffAfterTheirTimeAndStopWhenNotEmitting) {
    MovingTrail m = MakeMovingTrail(world, 0.1f);  // 6 frames of life
    for (int i = 0; i < 20; ++i) {
        m.mover->transform()->SetLocalPosition({0.f, 0.f, static_cast<float>(i)});
        world.Frame(kFrame);
        for (const TrailPoint& p : m.trail->points()) ASSERT_LT(p.age, 0.1f);
    }
    // The survivors have ages of 0 to 5 frames, the oldest about 0.083 s. At 6 frames a point
    // reaches 0.1 s and is dropped.
    EXPECT_EQ(m.trail->points().size(), 6u);
    EXPECT_NEAR(m.trail->points().back().position.z, 19.f, 1e-5f);

    m.trail->emitting = false;
    // The ages were 0 to 5 frames; three more make them 3 to 8, and only 3, 4 and 5 are still
    // under the limit.
    world.StepFrames(3);
    EXPECT_EQ(m.trail->points().size(), 3u) << "old points keep ageing out, no new ones";
    world.StepFrames(3);
    EXPECT_TRUE(m.trail->points().empty());
}

TEST_F(Visuals, TrailSkipsPointsCloserThanMinVertexDistance) {
    MovingTrail m = MakeMovingTrail(world, 10.f);
    m.trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        m.mover->transform()->SetLocalPosition({0.f, 0.f, 0.2f * static_cast<float>(i)});
        world.Frame(kFrame);
    }
    // z = 0, 0.6, 1.2, 1.8 are at least 0.5 m apart; the steps between are not.
    ASSERT_EQ(m.trail->points().size(), 4u);
    // Distance is measured from the last kept point, not from the previous frame, or steps of 0.2
    // m would never reach 0.5. The point sits where the object was, at 0.6, not at exactly 0.5.
    EXPECT_NEAR(m.trail->points()[1].position.z, 0.6f, 1e-5f);
}

TEST_F(Visuals, BurstParticlesLiveTheirLifetimeAndThenTheSystemStops) {
    GameObject* go = world.CreateGameObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.25f;
    ps->burstCount = 12;
    ps->rateOverTime = 0.f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 3.f;
    world.Frame(kFrame);
    ASSERT_TRUE(ps->isPlaying()) << "playOnAwake";
    EXPECT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 3.f, 1e-4f);
        EXPECT_GT(p.velocity.z, 0.f) << "a 25 degree cone around forward";
    }
    // With the first frame this makes about 0.32 s, past the 0.25 s cycle but short of the 0.5 s
    // lifetime, so emitting and playing give different answers.
    world.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 12) << "still alive at 0.3 s of 0.5 s";
    EXPECT_FALSE(ps->isEmitting()) << "the 0.25 s cycle is over and does not loop";
    EXPECT_TRUE(ps->isPlaying()) << "playing until the last particle dies";
    world.StepSeconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Visuals, ParticlesFadeAndFallUnderGravity) {
    GameObject* go = world.CreateGameObject("Blood");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.f;
    ps->startLifetime = 1.f;
    ps->gravityModifier = 1.f;
    // Emit works without Play, and the particle is still simulated in the frames that follow.
    ps->Emit(1);
    world.StepSeconds(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::kGravity * 0.5f, 0.1f);
    // A fall from rest for 0.5 s covers about kGravity / 8.
    EXPECT_LT(p.position.y, -1.f);
    // Alpha follows the share of life left: 0.5 s of 1 s gives about 0.5.
    EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
}

TEST_F(Visuals, LoopingSystemBurstsEveryCycleAndEmitsAtItsRate) {
    struct Case {
        const char* what;
        int burst;
        float rate;
        float seconds;
        int expected;  // emitted, with lifetimes longer than the run
    };
    const Case cases[] = {
        {"one burst per 0.5 s cycle", 5, 0.f, 1.2f, 15},
        {"rate only", 0, 30.f, 1.f, 30},
        {"burst and rate", 4, 10.f, 1.f, 4 * 2 + 10},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps the particles of one case out of the next count.
        World w;
        GameObject* go = w.CreateGameObject("Smoke");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = true;
        ps->duration = 0.5f;
        ps->burstCount = c.burst;
        ps->rateOverTime = c.rate;
        ps->startLifetime = 100.f;
        ps->Play();
        w.StepSeconds(c.seconds);
        // The slack of 1 allows for rounding of the rate at the last frame. It is too small to
        // hide a missing or extra burst of 4 or 5.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << c.what;
        EXPECT_TRUE(ps->isEmitting()) << c.what;
    }
}

TEST_F(Visuals, EmissionBeyondCapacityIsDroppedAndStopClearEndsPlay) {
    GameObject* go = world.CreateGameObject("Nuke");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->maxParticles = 64;
    ps->startLifetime = 10.f;
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), 64);
    EXPECT_TRUE(ps->isPlaying()) << "emitted particles are simulated";
    // The system is still full, so these are dropped too; the excess is not queued for later.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 64);

    ps->Stop();
    world.StepFrames(2);
    EXPECT_EQ(ps->particleCount(), 64) << "Stop lets the live ones finish";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// A trail with its sparks on a child (inactive at first, as a pooled effect is) is one effect.
TEST_F(Visuals, AnEffectWithChildSystemsStartsAndStopsAsOne) {
    GameObject* go = world.CreateGameObject("Trail");
    auto* trail = go->AddComponent<ParticleSystem>();
    GameObject* child = world.CreateGameObject("Sparks", go->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {trail, sparks}) {
        p->playOnAwake = false;
        p->startLifetime = 10.f;
    }
    child->SetActive(false);
    // Gives the restart something to clear, otherwise the count of 0 below would prove nothing.
    sparks->Emit(5);
    PlayWithChildren(*trail, true);
    EXPECT_TRUE(trail->isPlaying());
    EXPECT_TRUE(sparks->isPlaying()) << "inactive children count";
    EXPECT_EQ(sparks->particleCount(), 0) << "a restart starts from empty";

    // No frame is stepped in this test, so the counts change only through Emit and clearing.
    trail->Emit(3);
    StopWithChildren(*trail);
    EXPECT_FALSE(trail->isEmitting());
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_EQ(trail->particleCount(), 3) << "a plain stop lets the live ones finish";
    StopWithChildren(*trail, true);
    EXPECT_EQ(trail->particleCount(), 0);
}

TEST_F(Visuals, SameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        // The generator is global, so it must be seeded before the world is built and stepped, as
        // any draw in between shifts the later ones.
        Random::InitState(seed);
        World w;
        GameObject* go = w.CreateGameObject("Sparks");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->shape = ParticleShape::Sphere;
        ps->shapeRadius = 0.5f;
        ps->burstCount = 8;
        w.StepFrames(10);
        std::vector<glm::vec3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    const auto a = run(7);
    const auto b = run(7);
    const auto c = run(8);
    // Two empty lists would compare equal, so this must hold before the comparison means anything.
    ASSERT_FALSE(a.empty());
    // Compared exactly, without tolerance: the same seed must give the same draws in the same
    // order.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Visuals, RegistryListsExactlyTheEnabledComponentsOnActiveObjects) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    auto* ma = a->AddComponent<MeshRenderer>();
    auto* mb = b->AddComponent<MeshRenderer>();
    b->AddComponent<LineRenderer>();
    EXPECT_EQ(registry().meshes().size(), 2u);
    EXPECT_EQ(registry().lines().size(), 1u);

    b->SetActive(false);
    // Switching an object or component on or off updates the lists at once, with no frame in
    // between.
    ASSERT_EQ(registry().meshes().size(), 1u);
    EXPECT_EQ(registry().meshes().items()[0], ma);
    EXPECT_EQ(registry().lines().size(), 0u);
    b->SetActive(true);
    ma->SetEnabled(false);
    ASSERT_EQ(registry().meshes().size(), 1u);
    EXPECT_EQ(registry().meshes().items()[0], mb);

    GameObject* copy = world.Instantiate(b);
    EXPECT_EQ(registry().meshes().size(), 2u) << "a copy joins on its own";
    world.Destroy(copy);
    world.Destroy(b);
    // Destroyed objects are checked only after a frame has run. The renderer on A still exists but
    // is disabled, so the mesh list must be empty.
    world.StepFrames(1);
    EXPECT_EQ(registry().meshes().size(), 0u);
    EXPECT_EQ(registry().lines().size(), 0u);
}
