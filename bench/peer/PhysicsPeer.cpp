// The physics step of bench_Physics against a peer in the same run: the same crowd at the wall
// (bench/support/CrowdAtWall.h) in the engine's physics and in Bullet (btDiscreteDynamicsWorld
// over a btDbvtBroadphase, capsule bodies, each trigger a btPairCachingGhostObject, rays by
// rayTest into a fixed buffer), one fixed step of 0.02 s plus a hundred rays each. Both run in
// one process on one core, one after the other, and the run ends with the ratio of their
// median CPU times.
//
// Bullet's side is set up not to allocate per step: no sleeping (every body stays awake, as the
// crowd is always pushing), the manifold and algorithm pools raised above the crowd's need, and
// a ray callback that writes into a fixed array. Its allocations are counted through
// btAlignedAllocSetCustom; the engine's through the counting operator new.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/AllocCounter.h"
#include "support/CrowdAtWall.h"

namespace {

constexpr int kBodies = 1000;
constexpr int kSettleSteps = 100;

// --- Bullet's allocations -------------------------------------------------------------------

std::atomic<uint64_t> g_bulletAllocations{0};

void* CountedAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedFree(void* p) {
    std::free(p);
}

// --- the engine ------------------------------------------------------------------------------

class Sensor : public engine::Component {
    LW_COMPONENT(Sensor)
public:
    static inline long messages = 0;
    void OnTriggerEnter(engine::Collider&) override { ++messages; }
    void OnTriggerStay(engine::Collider&) override { ++messages; }
    void OnTriggerExit(engine::Collider&) override { ++messages; }
};

void BM_Engine_CrowdAtWallStep(benchmark::State& state) {
    engine::SetLogToStderr(false);
    bench::EngineCrowd<Sensor> crowd(kBodies, 1.5f);
    for (int i = 0; i < kSettleSteps; ++i) crowd.Step(i);
    int frame = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(crowd.Step(frame++));
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["triggerContacts"] = static_cast<double>(crowd.physics.triggerContactCount());
}
BENCHMARK(BM_Engine_CrowdAtWallStep)->Unit(benchmark::kMicrosecond);

// --- Bullet ----------------------------------------------------------------------------------

// Every hit of a ray, nearest first once sorted, into a fixed buffer (AllHitsRayResultCallback
// would grow arrays per ray).
struct FixedHitsCallback : btCollisionWorld::RayResultCallback {
    static constexpr int kMax = 100;
    btScalar fractions[kMax];
    const btCollisionObject* objects[kMax];
    int count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        if (count < kMax) {
            fractions[count] = r.m_hitFraction;
            objects[count] = r.m_collisionObject;
            ++count;
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: all hits, not the nearest
    }
};

struct BulletCrowd {
    btDefaultCollisionConfiguration* config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostCallback;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btCapsuleShape capsule{0.4f, 1.0f};  // radius, distance between the caps' centres
    btSphereShape sensorShape{0.5f};
    btBoxShape wallShape{btVector3(30.f, 1.f, 0.5f)};
    btSphereShape wallSensorShape{0.5f};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> sensors;
    std::unique_ptr<btRigidBody> wall;
    std::unique_ptr<btPairCachingGhostObject> wallSensor;
    FixedHitsCallback hits;

    static btDefaultCollisionConfiguration* MakeConfig() {
        btDefaultCollisionConstructionInfo info;
        // Pools above what the crowd needs, so the step never falls back to the heap.
        info.m_defaultMaxPersistentManifoldPoolSize = 65536;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 65536;
        return new btDefaultCollisionConfiguration(info);
    }

    BulletCrowd()
        : config(MakeConfig()),
          dispatcher(config),
          world(&dispatcher, &broadphase, &solver, config) {
        world.setGravity(btVector3(0, 0, 0));  // the engine's bodies are held at their height
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(0.f, 1.f, 0.5f));
        wall = std::make_unique<btRigidBody>(0.f, nullptr, &wallShape);
        wall->setWorldTransform(t);
        world.addRigidBody(wall.get());
        wallSensor = std::make_unique<btPairCachingGhostObject>();
        wallSensor->setCollisionShape(&wallSensorShape);
        wallSensor->setWorldTransform(t);
        wallSensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(wallSensor.get(), btBroadphaseProxy::SensorTrigger,
                                 btBroadphaseProxy::AllFilter);
        btVector3 inertia(0, 0, 0);
        capsule.calculateLocalInertia(1.f, inertia);
        for (int i = 0; i < kBodies; ++i) {
            const glm::vec3 p = bench::ZombieStart(i);
            t.setOrigin(btVector3(p.x, p.y + 0.9f, p.z));
            motions.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(1.f, motions.back().get(), &capsule,
                                                          inertia);
            info.m_friction = 0.f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* b = bodies.back().get();
            b->setActivationState(DISABLE_DEACTIVATION);  // no sleeping
            b->setLinearFactor(btVector3(1, 0, 1));       // held at its height
            b->setAngularFactor(btVector3(0, 0, 0));      // upright
            world.addRigidBody(b);
            sensors.push_back(std::make_unique<btPairCachingGhostObject>());
            btPairCachingGhostObject* g = sensors.back().get();
            g->setCollisionShape(&sensorShape);
            g->setWorldTransform(t);
            g->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(g, btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter);
        }
    }
    ~BulletCrowd() {
        for (auto& g : sensors) world.removeCollisionObject(g.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(wallSensor.get());
        world.removeRigidBody(wall.get());
    }

    // Sensor contacts that touch (a manifold with a point), as the engine's trigger pass finds.
    int TouchingSensorPairs() {
        btManifoldArray manifolds;
        int touching = 0;
        auto count = [&](btPairCachingGhostObject* g) {
            btBroadphasePairArray& pairs = g->getOverlappingPairCache()->getOverlappingPairArray();
            for (int i = 0; i < pairs.size(); ++i) {
                manifolds.clear();
                btBroadphasePair* pair =
                    world.getPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
                if (pair && pair->m_algorithm) pair->m_algorithm->getAllContactManifolds(manifolds);
                for (int m = 0; m < manifolds.size(); ++m) {
                    if (manifolds[m]->getNumContacts() > 0) {
                        ++touching;
                        break;
                    }
                }
            }
        };
        for (auto& g : sensors) count(g.get());
        count(wallSensor.get());
        return touching;
    }

    int Step(int frame) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody* b = bodies[i].get();
            b->setLinearVelocity(btVector3(0, 0, 4));  // run at the wall
            // The sensor rides with its body, as a child collider does.
            sensors[i]->setWorldTransform(b->getWorldTransform());
        }
        world.stepSimulation(0.02f, 0);  // exactly one step of 0.02 s
        int found = 0;
        for (int r = 0; r < bench::kRaysPerStep; ++r) {
            glm::vec3 o, d;
            bench::StepRay(r, frame, o, d);
            const btVector3 from(o.x, o.y, o.z);
            const btVector3 to = from + btVector3(d.x, d.y, d.z) * bench::kRayLength;
            hits.count = 0;
            hits.m_closestHitFraction = 1.f;
            hits.m_collisionObject = nullptr;
            world.rayTest(from, to, hits);
            found += hits.count;
        }
        return found;
    }
};

void BM_Bullet_CrowdAtWallStep(benchmark::State& state) {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    auto crowd = std::make_unique<BulletCrowd>();
    for (int i = 0; i < kSettleSteps; ++i) crowd->Step(i);
    int frame = 0;
    const uint64_t before = g_bulletAllocations.load() + bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(crowd->Step(frame++));
    state.counters["allocs/step"] = benchmark::Counter(
        static_cast<double>(g_bulletAllocations.load() + bench::AllocationCount() - before) /
        static_cast<double>(state.iterations()));
    state.counters["triggerContacts"] = crowd->TouchingSensorPairs();
}
BENCHMARK(BM_Bullet_CrowdAtWallStep)->Unit(benchmark::kMicrosecond);

// Prints what the console shows and keeps each benchmark's CPU times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                cpu[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
            }
        }
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = Median(reporter.cpu["BM_Engine_CrowdAtWallStep"]);
    const double peer = Median(reporter.cpu["BM_Bullet_CrowdAtWallStep"]);
    if (ours > 0.0 && peer > 0.0) {
        std::printf(
            "\nmedian CPU time per step: engine %.1f us, Bullet %.1f us; "
            "Bullet / engine = %.2f (%zu and %zu runs)\n",
            ours, peer, peer / ours, reporter.cpu["BM_Engine_CrowdAtWallStep"].size(),
            reporter.cpu["BM_Bullet_CrowdAtWallStep"].size());
    }
    benchmark::Shutdown();
    return 0;
}
