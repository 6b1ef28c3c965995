/*
 * Takes zombies through their states, from Intro to Run, Attack, Die and Win, and checks what each
 * change does to targets, colliders, the manager's lists, coins and walls. A body or wall that
 * meets the zombie sets currTarget, the target leads to Attack, and the "Hit" event of the attack
 * clip deals the damage. The state machine switches on a tick after the request, so the tests step
 * frames between a cause and its check. Killing goes through GetHit or Die, and the way a zombie
 * dies decides how its coins are paid.
 */
#include "EnemyFixture.h"
#include "bases/BasesBuilder.h"
#include "bases/WallController.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyHitDustParticle.h"
#include "enemies/EnemyHitWallParticle.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/settings/SettingsManager.h"

using engine::GameObject;
using States = EnemyController::States;

namespace {

// A body the zombie's sensor meets as the player: tagged "Character" on the "Player" layer.
GameObject* PlayerBody(engine::World& world, const glm::vec3& at) {
    GameObject* go = world.CreateGameObject("PlayerBody");
    go->SetTag("Character");
    go->SetLayer(engine::LayerMask::NameToLayer("Player"));
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // The body is kinematic so that it stays where a test puts it, and its box is a trigger so
    // that it is noticed without pushing the zombie away.
    rb->SetIsKinematic(true);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1.f, 2.f, 1.f});
    // The box is 2 high and centred at 1, so it stands on the given position and reaches from 0 to
    // 2 above it.
    box->SetCenter({0.f, 1.f, 0.f});
    return go;
}

}  // namespace

// Time alone does not end the Intro: three frames pass and the zombie still waits, at full health,
// until Play.
TEST_F(EnemyTest, WaitsInIntroUntilPlayThenRuns) {
    EnemyController* z = SpawnZombie(EnemyType::ZombieA);
    world->StepFrames(3);
    EXPECT_EQ(z->CurrentState(), States::Intro);
    EXPECT_FLOAT_EQ(z->currentHealth, z->maxHealth);
    Play();
    world->StepFrames(2);  // asks for Run in one frame, enters it in the next
    EXPECT_EQ(z->korvelStateMachine.CurrentState(), States::Run);
    EXPECT_TRUE(z->animationController->isWalking());
}

// From A to B to C health and size grow while speed falls. Only the order is checked, so the
// figures can be tuned as long as it holds.
TEST_F(EnemyTest, TemplatesDifferInHealthSpeedAndSize) {
    EnemyController* a = BuildZombieTemplate(*world, EnemyType::ZombieA);
    EnemyController* b = BuildZombieTemplate(*world, EnemyType::ZombieB);
    EnemyController* c = BuildZombieTemplate(*world, EnemyType::ZombieC);
    EXPECT_LT(a->maxHealth, b->maxHealth);
    EXPECT_LT(b->maxHealth, c->maxHealth);
    EXPECT_GT(a->moveSpeed, b->moveSpeed);
    EXPECT_GT(b->moveSpeed, c->moveSpeed);
    // The size is set on the visual root and not on the zombie's own transform, so it has to be
    // read there.
    const auto scaleOf = [](EnemyController* e) {
        return e->animationController->visualRoot->localScale().x;
    };
    EXPECT_LT(scaleOf(a), scaleOf(b));
    EXPECT_LT(scaleOf(b), scaleOf(c));
    EXPECT_FALSE(a->gameObject()->activeSelf());  // templates wait inactive
}

// At level 0 the curve gives 10, halved to 5. Level 10 lies halfway between 10 and 40 and gives
// the full 25, and level 20 gives 40, so the halving must depend on the level being 0.
TEST_F(EnemyTest, BlowDamageIsHalvedOnTheFirstLevelOnly) {
    struct Case {
        int level;
        float expected;
    };
    // ZombieA's curve runs from 10 at level 0 to 40 at level 20.
    for (const Case& c : {Case{0, 5.f}, Case{10, 25.f}, Case{20, 40.f}}) {
        // The level is set before the zombie is spawned, because the damage is settled by the end
        // of its first frame.
        SaveData::SetCurrentLevel(c.level);
        EnemyController* z = SpawnZombie(EnemyType::ZombieA);
        world->StepFrames(1);
        EXPECT_NEAR(z->enemyDamage, c.expected, 0.01f) << "level " << c.level;
    }
}

// One meeting is followed both ways. Contact sets the target, starts the attack and makes the
// rigidbody kinematic; when the player is gone all three must be undone, or the zombie could not
// run on.
TEST_F(EnemyTest, MeetingThePlayerAttacksAndLeavingRunsAgain) {
    Play();
    EnemyController* z = SpawnZombie(EnemyType::ZombieA, {0.f, 0.f, 10.f});
    world->StepFrames(3);
    ASSERT_EQ(z->korvelStateMachine.CurrentState(), States::Run);
    GameObject* player = PlayerBody(*world, {0.f, 0.f, 10.f});
    world->StepFrames(3);
    EXPECT_EQ(z->currTarget, Target::Player);
    EXPECT_EQ(z->korvelStateMachine.CurrentState(), States::Attack);
    EXPECT_TRUE(z->rb->isKinematic());
    EXPECT_TRUE(z->animationController->isAttacking());
    // Moving the body 30 units away ends the contact without destroying the object, so it is the
    // leaving itself that clears the target.
    player->transform()->SetPosition({0.f, 0.f, -20.f});
    world->StepFrames(3);
    EXPECT_EQ(z->currTarget, Target::None);
    EXPECT_EQ(z->korvelStateMachine.CurrentState(), States::Run);
    EXPECT_FALSE(z->rb->isKinematic());
}

// ZombieB has 15 health, so a hit of 5 leaves the bar at 10/15. Two deadly hits then arrive before
// the machine can switch to Die. The second meets a zombie with no health left and must not
// announce another death, or listeners would count the same zombie twice.
TEST_F(EnemyTest, TwoKillingShotsInOneFrameKillOnce) {
    Play();
    EnemyController* z = SpawnZombie(EnemyType::ZombieB);
    world->StepFrames(2);
    int dieEvents = 0;
    engine::Subscription sub = z->OnEnemyDie.Subscribe([&] { ++dieEvents; });
    z->GetHit(5.f);
    EXPECT_TRUE(z->canvas->gameObject()->activeSelf());  // the bar shows from the first hit
    EXPECT_NEAR(z->healthImage->fillAmount(), 10.f / 15.f, 1e-5f);
    z->GetHit(100.f);
    z->GetHit(100.f);
    EXPECT_EQ(dieEvents, 0);  // the machine switches at its next tick
    world->StepFrames(1);
    EXPECT_EQ(dieEvents, 1);
    EXPECT_EQ(z->korvelStateMachine.CurrentState(), States::Die);
    EXPECT_FALSE(z->canvas->gameObject()->activeSelf());
    // Both colliders go off with the death, so the body neither finds targets nor stands in the
    // way while it lies there.
    EXPECT_FALSE(z->sensorCollider->enabled());
    EXPECT_FALSE(z->physicsCollider->enabled());
    EXPECT_TRUE(manager->aliveEnemies.empty());
    // A dead zombie moves from one list to the other and is still tracked until it is removed.
    ASSERT_EQ(manager->deadEnemies.size(), 1u);
    world->StepFrames(10);
    EXPECT_EQ(dieEvents, 1);
}

TEST_F(EnemyTest, ADeadZombieIsRemovedAfterItsDeathTime) {
    Play();
    // A Ref turns false once its object is destroyed, where a plain pointer would be left dangling
    // and could not be tested.
    engine::Ref<EnemyController> z = SpawnZombie(EnemyType::ZombieA);
    world->StepFrames(2);
    z->GetHit(100.f);
    // The zombie is still there after 4.8 s and gone after 5.2 s, so its removal falls about 5 s
    // after the hit.
    world->StepSeconds(4.8f);
    EXPECT_TRUE(z);
    world->StepSeconds(0.4f);
    EXPECT_FALSE(z);
}

// Win overrides even Die, which otherwise ends in removal. The dying zombie is checked to be in
// Die first, so that the switch out of that state is what gets tested.
TEST_F(EnemyTest, GameOverMakesEvenTheDyingDanceAndStay) {
    Play();
    engine::Ref<EnemyController> runner = SpawnZombie(EnemyType::ZombieA);
    engine::Ref<EnemyController> dying = SpawnZombie(EnemyType::ZombieC, {5.f, 0.f, 30.f});
    world->StepFrames(2);
    dying->GetHit(1000.f);
    world->StepFrames(2);
    ASSERT_EQ(dying->korvelStateMachine.CurrentState(), States::Die);
    GameManager::SetCurrentState(GameStates::GameOver);
    world->StepFrames(2);
    EXPECT_EQ(runner->korvelStateMachine.CurrentState(), States::Win);
    EXPECT_EQ(dying->korvelStateMachine.CurrentState(), States::Win);
    EXPECT_TRUE(runner->rb->isKinematic());
    // 8 s is well past the 5 s or so after which a dead zombie is removed, so the change to Win
    // must also have called off the removal.
    world->StepSeconds(8.f);
    EXPECT_TRUE(dying);  // never removed
    EXPECT_TRUE(runner);
}

// The game state alone sends the zombies to Die, with no hit given, and they leave the alive list
// as after an ordinary kill.
TEST_F(EnemyTest, LevelCompletionFellsEveryZombieStanding) {
    Play();
    EnemyController* a = SpawnZombie(EnemyType::ZombieA);
    EnemyController* b = SpawnZombie(EnemyType::ZombieB, {4.f, 0.f, 30.f});
    world->StepFrames(2);
    GameManager::SetCurrentState(GameStates::LevelCompleted);
    world->StepFrames(2);
    EXPECT_EQ(a->korvelStateMachine.CurrentState(), States::Die);
    EXPECT_EQ(b->korvelStateMachine.CurrentState(), States::Die);
    EXPECT_TRUE(manager->aliveEnemies.empty());
}

TEST_F(EnemyTest, AttackAnimationRaisesHitOnlyWhileAttacking) {
    // The animator raises "Hit" at each blow of the attack clip and never in the walk.
    Play();
    EnemyController* z = SpawnZombie(EnemyType::ZombieA, {0.f, 0.f, 10.f});
    int hits = 0;
    engine::Animator* animator = z->animationController->animator.get();
    ASSERT_NE(animator, nullptr);
    engine::Subscription sub = animator->OnEvent.Subscribe(
        [&](const engine::AnimationEvent& e) { hits += e.name == "Hit"; });
    world->StepSeconds(3.f);  // running
    EXPECT_EQ(hits, 0);
    PlayerBody(*world, {0.f, 0.f, 10.f});
    // 3 × 1.2 s = 3.6 s with one blow in each cycle makes 3 hits.
    world->StepSeconds(3.6f);  // three 1.2 s attack cycles
    EXPECT_EQ(hits, 3);
}

TEST_F(EnemyTest, NoPlayerNoTargetMeansAHitDoesNothing) {
    Play();
    EnemyController* z = SpawnZombie(EnemyType::ZombieA);
    world->StepFrames(2);
    // The pooler's count is taken before and after the blow. With no target it must not change, so
    // the blow leaves the pool as it was.
    const std::size_t pooled = pooler->PooledCount();
    z->Hit();  // currTarget None
    EXPECT_EQ(pooler->PooledCount(), pooled);
}

// A ZombieC is worth three coins. Shot through GetHit it drops three objects and the bank stays as
// it was; killed through Die(false) it pays at once and drops none. The expected values add up
// from step to step, so the order of the kills matters.
TEST_F(EnemyTest, CoinsDropAsObjectsOrAreCreditedAtOnceAndNukeZombiesGiveNothing) {
    Play();
    const auto activeCoins = [] {
        int n = 0;
        for (auto* c : engine::FindObjectsOfType<CurrencyFlowObject>()) n += c->IsActive() ? 1 : 0;
        return n;
    };
    const double bankBefore = CurrencyManager::GetAmount(CurrencyType::Coin);
    EnemyController* shot = SpawnZombie(EnemyType::ZombieC);
    world->StepFrames(2);
    shot->GetHit(1000.f);
    world->StepFrames(1);
    EXPECT_EQ(activeCoins(), 3);
    EXPECT_EQ(CoinManager::Instance()->coins.size(), 3u);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), bankBefore);

    EnemyController* struck = SpawnZombie(EnemyType::ZombieC, {3.f, 0.f, 30.f});
    world->StepFrames(2);
    struck->Die(false);
    world->StepFrames(1);
    // One coin is worth the income upgrade's power plus the bonus from the settings, so the bank
    // must grow by three times this sum.
    const double value = PermaUpgradeManager::GetPower(UpgradeType::PlayerIncome) +
                         SettingsManager::GameSettings().BonusCoinAmount;
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), bankBefore + 3.0 * value);
    EXPECT_EQ(activeCoins(), 3);

    EnemyController* nukeShot = SpawnZombie(EnemyType::ZombieB, {6.f, 0.f, 30.f});
    EnemyController* nukeStruck = SpawnZombie(EnemyType::ZombieB, {9.f, 0.f, 30.f});
    // Both nuke zombies are marked before they die, one by each way of dying. The three coins on
    // the ground and the bank must stay as the earlier kills left them.
    nukeShot->SetNukeSettings(5.f);
    nukeStruck->SetNukeSettings(5.f);
    world->StepFrames(2);
    nukeShot->GetHit(1000.f);
    nukeStruck->Die(false);
    world->StepFrames(1);
    EXPECT_EQ(activeCoins(), 3);
    EXPECT_DOUBLE_EQ(CurrencyManager::GetAmount(CurrencyType::Coin), bankBefore + 3.0 * value);
}

// On level 0 a ZombieA's blow is 10 halved to 5, so one attack cycle takes exactly 5 from the
// wall. A fallen wall must be dropped as target, or the zombie would go on attacking and never run
// again.
TEST_F(EnemyTest, ZombieAtAWallBeatsItOnEachHitAndRunsWhenItFalls) {
    SaveData::SetCurrentLevel(0);
    engine::Prefs::SetInt("IsTutorialFinished", 1);  // the tutorial guards the first wall
    Play();
    WallSettings settings;
    WallController* wall = BuildWallTemplate(nullptr, settings);
    world->StepFrames(2);
    // The health is read after two frames and checked to be above zero, so the later comparisons
    // start from a wall that is really standing.
    const float full = wall->currHealth;
    ASSERT_GT(full, 0.f);
    EnemyController* z =
        SpawnZombie(EnemyType::ZombieA, settings.position + glm::vec3(0.f, 0.f, 1.5f));
    world->StepFrames(3);
    ASSERT_EQ(z->korvelStateMachine.CurrentState(), States::Attack);
    EXPECT_EQ(z->currTarget, Target::Wall);
    EXPECT_EQ(wall->currHealth, full);                 // no blow before the clip's "Hit"
    world->StepSeconds(1.2f);                          // one attack cycle
    EXPECT_NEAR(wall->currHealth, full - 5.f, 1e-3f);  // half of 10 on the first level
    // The damage is far more than the wall has, so it falls whatever its settings give it.
    wall->TakeDamage(1e6f);
    world->StepFrames(2);
    EXPECT_EQ(z->currTarget, Target::None);
    EXPECT_EQ(z->korvelStateMachine.CurrentState(), States::Run);
}
