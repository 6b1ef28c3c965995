// A frame of battle: a crowd of zombies made from the game's templates beating on a wall,
// a stream of shots landing on them. Game logic (state machines, animators with the attack's
// "Hit", health) and physics (bodies, sensors, the wall's trigger) in one world frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "enemies/EnemyBuilder.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/GameManager.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

void BM_BattleFrame(benchmark::State& state) {
    SetLogToStderr(false);
    Prefs::UseMemoryBackend();
    const int count = static_cast<int>(state.range(0));
    World world;
    world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    auto* manager = world.CreateGameObject("EnemyManager")->AddComponent<EnemyManager>();
    // The wall: a solid bound with the "Wall" sensor in front of it, face at z = 0.
    GameObject* wall = world.CreateGameObject("Wall");
    wall->SetTag("Wall");
    wall->transform()->SetPosition({0.f, 1.f, -0.5f});
    wall->AddComponent<BoxCollider>()->SetSize({80.f, 2.f, 1.f});
    auto* sensor = wall->AddComponent<BoxCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetSize({80.f, 2.f, 3.f});
    wall->AddComponent<Rigidbody>()->SetIsKinematic(true);

    EnemyController* tpl[3] = {BuildZombieTemplate(world, EnemyType::ZombieA),
                               BuildZombieTemplate(world, EnemyType::ZombieB),
                               BuildZombieTemplate(world, EnemyType::ZombieC)};
    std::vector<EnemyController*> zombies;
    for (int i = 0; i < count; ++i) {
        GameObject* z = world.Instantiate(tpl[i % 7 == 0 ? 2 : (i % 3 == 0 ? 1 : 0)]->gameObject());
        z->transform()->SetPosition({static_cast<float>(i % 80) * 0.95f - 38.f, 0.f,
                                     0.6f + static_cast<float>(i / 80) * 1.2f});
        z->SetActive(true);
        auto* e = z->GetComponent<EnemyController>();
        e->maxHealth = 1e9f;  // under fire for the whole run
        manager->AddEnemy(e);
        zombies.push_back(e);
    }
    world.StepFrames(3);
    GameManager::SetCurrentState(GameStates::Gameplay);
    world.StepFrames(120);  // warm up: states, contacts and pools settle

    std::size_t shot = 0;
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Fifty hits a frame, as a busy turret line would land.
        for (int k = 0; k < 50; ++k) zombies[(shot++) % zombies.size()]->GetHit(1.f);
        const uint64_t before = bench::AllocationCount();
        world.Frame(1.f / 60.f);
        allocs += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / frames : 0.0;
    state.counters["zombies"] = count;
    // Seconds per zombie per frame (shown in the unit the table uses: 1e-6 = 1 us).
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int attacking = 0;
    for (auto* e : zombies)
        attacking += e->korvelStateMachine.CurrentState() == EnemyController::States::Attack;
    state.counters["attacking"] = attacking;
}
BENCHMARK(BM_BattleFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
