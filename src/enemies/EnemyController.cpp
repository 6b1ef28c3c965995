/*
 * Drives one zombie through a state machine whose states are Intro, Run, Attack, Die and Win.
 * Three sources ask for a change through SetCurrentState: the game's state polled in Update,
 * trigger contacts with the player or a wall, and damage. Each request updates currentState at
 * once, while the state's start and end methods run on a later machine tick. Contacts also choose
 * currTarget, which Hit reads when a blow lands. DieStart gathers the consequences of a death,
 * from coins to telling the manager and the nest.
 */
#include "enemies/EnemyController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "enemies/EnemyAnimationController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyHitDustParticle.h"
#include "enemies/EnemyHitWallParticle.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "toolkit/pool/ObjectPooler.h"

const char* ToString(Target v) {
    switch (v) {
        case Target::None:
            return "None";
        case Target::Player:
            return "Player";
        case Target::Wall:
            return "Wall";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "?";
}

// The machine and the wall subscription are the copy's own (built at its start).
EnemyController::EnemyController(const EnemyController& o)
    : engine::Component(o),
      moveSpeed(o.moveSpeed),
      maxSpeed(o.maxSpeed),
      currentState(o.currentState),
      isSpeedIncreaseable(o.isSpeedIncreaseable),
      maxHealth(o.maxHealth),
      enemyDamageCurve(o.enemyDamageCurve),
      animationController(o.animationController),
      enemyType(o.enemyType),
      canvas(o.canvas),
      healthImage(o.healthImage),
      sensorCollider(o.sensorCollider),
      physicsCollider(o.physicsCollider),
      shootTargetPoint(o.shootTargetPoint),
      rb(o.rb),
      rotationRoot(o.rotationRoot),
      hand(o.hand),
      currTarget(o.currTarget),
      enemyDamage(o.enemyDamage),
      currWall(o.currWall),
      forest(o.forest),
      OnEnemyDie(o.OnEnemyDie),
      currentHealth(o.currentHealth),
      canGiveCoin(o.canGiveCoin),
      deathCounter(o.deathCounter),
      deathTime(o.deathTime),
      isDeathTimerGoing(o.isDeathTimerGoing),
      canDropCoin(o.canDropCoin) {}

CharacterHandler* EnemyController::player() const {
    return EnemyLinks::Player();
}

// Since currentState changes before the machine does, guards that test it already see Die while
// DieStart has yet to run.
void EnemyController::SetCurrentState(States state) {
    currentState = state;
    korvelStateMachine.ChangeState(state);
}

// ZombieA and None both fall to the default of one coin.
int EnemyController::CoinCount(EnemyType type) {
    switch (type) {
        case EnemyType::ZombieB:
            return 2;
        case EnemyType::ZombieC:
            return 3;
        default:
            return 1;
    }
}

// --- lifecycle ---------------------------------------------------------------------------

void EnemyController::BuildStateMachine() {
    // The callbacks capture this, so a machine belongs to a single zombie. Copied from a template,
    // it would call back into the template, which is why each copy builds its own here.
    korvelStateMachine = KorvelStateMachine<States>::CreateStateMachine(5);
    korvelStateMachine.CreateKorvelState(
        States::Intro, [this] { IntroStart(); }, [this] { IntroLoop(); }, [this] { IntroEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Run, [this] { RunStart(); }, [this] { RunLoop(); }, [this] { RunEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Attack, [this] { AttackStart(); }, [this] { AttackLoop(); },
        [this] { AttackEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Die, [this] { DieStart(); }, [this] { DieLoop(); }, [this] { DieEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Win, [this] { WinStart(); }, [this] { WinLoop(); }, [this] { WinEnd(); });
}

// The machine must have its states before Init enters currentState. The damage is worked out once,
// so a level change later does not alter a living zombie's blow.
void EnemyController::Start() {
    BuildStateMachine();
    korvelStateMachine.Init(currentState);
    SetCanvasVisible(false);
    const int level = SaveData::CurrentLevel();
    enemyDamage = enemyDamageCurve.Evaluate(static_cast<float>(level));
    // Level 0 halves the blow: a curve value of 4 becomes 2.
    if (level == 0) enemyDamage *= 0.5f;
}

void EnemyController::Update() {
    // Runs before the checks below, so a state they request is entered on the next frame's tick.
    korvelStateMachine.RunMachine();
    const GameStates game = GameManager::CurrentState();
    if (game == GameStates::GameOver) SetCurrentState(States::Win);
    if (game == GameStates::LevelCompleted) {
        SetCanvasVisible(false);
        SetCurrentState(States::Die);
    }
    if (game == GameStates::Gameplay && currentState != States::Die &&
        currentState != States::Win && isSpeedIncreaseable) {
        // Recomputed each frame because the player's speed may change. The ceiling stays 1 above
        // it, which lets such a zombie catch a fleeing player in time.
        maxSpeed = EnemyLinks::PlayerSpeed() + 1.f;
        // Held at the ceiling rather than passing it by a frame's step.
        if (moveSpeed < maxSpeed) {
            // Gains 0.1 per second: going from 5 to 6 takes ten seconds. A zombie already above
            // the ceiling is not slowed down.
            moveSpeed = std::min(moveSpeed + 0.1f * engine::Time::deltaTime(), maxSpeed);
        }
    }
    // Only an attack has a cycle to run without an animator (PlayAttack came from AttackStart).
    if (currentState == States::Attack) {
        if (EnemyAnimationController* anim = animationController.get()) anim->TickAttackTimer();
    }
}

// --- states ------------------------------------------------------------------------------

void EnemyController::IntroStart() {
    // Health is filled on entering Intro and not in Start, so the template only has to carry
    // maxHealth.
    currentHealth = maxHealth;
    if (healthImage) healthImage->SetFillAmount(1.f);
}

void EnemyController::IntroLoop() {
    if (GameManager::CurrentState() == GameStates::Gameplay) SetCurrentState(States::Run);
}

void EnemyController::RunStart() {
    if (animationController) animationController->PlayWalk();
}

void EnemyController::RunLoop() {
    RunHandleVelocity();
}

// Attack sets no velocity of its own, so the last running speed must be cleared here or it would
// be left on the body.
void EnemyController::RunEnd() {
    if (rb) rb->SetVelocity(glm::vec3(0.f));
}

void EnemyController::AttackStart() {
    if (animationController) animationController->PlayAttack();
    // Keeps the zombie from being shoved around while it strikes. AttackEnd lifts this, and
    // DieStart and WinStart set it again for their own states.
    if (rb) rb->SetIsKinematic(true);
}

void EnemyController::AttackEnd() {
    if (rb) rb->SetIsKinematic(false);
}

// Colliders go off first so that the falling body blocks nothing and reports no more contacts.
// Coins are handed out before the manager, the listeners and finally the nest hear of the death.
void EnemyController::DieStart() {
    if (rb) rb->SetIsKinematic(true);
    if (sensorCollider) sensorCollider->SetEnabled(false);
    if (physicsCollider) physicsCollider->SetEnabled(false);
    if (animationController) animationController->PlayDeath();
    deathCounter = 0.f;
    isDeathTimerGoing = true;
    if (rb) rb->SetVelocity(glm::vec3(0.f));
    EnemyLinks::PlaySound(Sounds::ZombieDie);
    DropCoin();
    if (EnemyManager* manager = EnemyManager::Instance()) manager->RemoveEnemy(this);
    OnEnemyDie.Invoke();
    if (EnemyForest* nest = forest.get()) nest->RemoveEnemy(this);
}

// The flag is cleared before CleanSelf, so removal is requested once per death even if the loop
// ticks again.
void EnemyController::DieLoop() {
    if (!isDeathTimerGoing) return;
    deathCounter += engine::Time::deltaTime();
    if (deathCounter >= deathTime) {
        isDeathTimerGoing = false;
        CleanSelf();
    }
}

void EnemyController::WinStart() {
    if (rb) {
        rb->SetIsKinematic(true);
        rb->SetVelocity(glm::vec3(0.f));
    }
    StartCoroutine(DanceRoutine());
}

engine::Routine EnemyController::DanceRoutine() {
    // A random wait of up to a second keeps a crowd from starting to dance in step.
    co_await engine::WaitForSeconds(engine::Random::Range(0.f, 1.f));
    if (animationController) animationController->PlayDance();
}

// Heads straight for the player with no path finding. For an offset of (3, 0, 4) the length is 5
// and, at moveSpeed 5, the velocity is 3 along x and 4 along z; the vertical speed is left as it
// was.
void EnemyController::RunHandleVelocity() {
    glm::vec3 target;
    if (!EnemyLinks::PlayerPosition(target) || !rb) return;
    const glm::vec3 offset = target - transform()->position();
    const float length = glm::length(offset);
    // Standing on the target gives no direction, and dividing by that length would produce invalid
    // numbers.
    if (length < 1e-5f) return;
    const glm::vec3 d = offset / length;
    rb->SetVelocity({d.x * moveSpeed, rb->velocity().y, d.z * moveSpeed});
    if (engine::Transform* root = rotationRoot.get()) {
        root->LookAt(root->position() + d, glm::vec3(0.f, 1.f, 0.f));
    }
}

void EnemyController::CleanSelf() {
    engine::Destroy(gameObject());
}

// --- operations --------------------------------------------------------------------------

void EnemyController::SetCanvasVisible(bool visible) {
    if (engine::Canvas* c = canvas.get()) c->gameObject()->SetActive(visible);
}

// The bar shows the remaining share: 2 damage on 5 health leaves 0.6. The hit sound is for
// survivors; a killing shot gets the death sound from DieStart.
void EnemyController::GetHit(float damage) {
    currentHealth -= damage;
    SetCanvasVisible(true);
    if (currentHealth <= 0.f) {
        SetCanvasVisible(false);
        SetCurrentState(States::Die);
    } else {
        EnemyLinks::PlaySound(Sounds::Hit);
        if (healthImage) healthImage->SetFillAmount(currentHealth / maxHealth);
    }
}

void EnemyController::Die(bool drop) {
    SetCanvasVisible(false);
    currentHealth = 0.f;
    // Has to be stored before the death is processed, because DropCoin reads it from DieStart on a
    // later tick.
    canDropCoin = drop;
    SetCurrentState(States::Die);
}

// The target is read when the blow lands, not when the swing began, so a blow whose target has
// gone does nothing.
void EnemyController::Hit() {
    switch (currTarget) {
        case Target::Wall: {
            if (!EnemyLinks::IsWallAlive(currWall)) return;
            EnemyLinks::WallTakeDamage(currWall, enemyDamage);
            const glm::vec3 at = hand ? hand->position() : transform()->position();
            // The pool may have nothing to give; the damage is already done, so only the effect is
            // skipped.
            if (auto* p = ObjectPooler::GetPooledObject<EnemyHitWallParticle>())
                p->PlayParticle(at);
            if (auto* p = ObjectPooler::GetPooledObject<EnemyHitDustParticle>())
                p->PlayParticle(at);
            break;
        }
        case Target::Player:
            EnemyLinks::PlayerTakeDamage();
            break;
        case Target::None:
            break;
    }
}

void EnemyController::SetForest(EnemyForest* nest) {
    forest = nest;
}

void EnemyController::SetSpeedIncreaseable() {
    isSpeedIncreaseable = true;
}

// The speed stays fixed only while isSpeedIncreaseable is false, since Update raises it without
// looking at canGiveCoin.
void EnemyController::SetNukeSettings(float speed) {
    canGiveCoin = false;
    moveSpeed = speed;
}

void EnemyController::IncreaseSpeed() {
    maxSpeed = EnemyLinks::PlayerSpeed() + 1.f;
    if (moveSpeed < maxSpeed) {
        moveSpeed = std::min(moveSpeed + 0.1f * engine::Time::deltaTime(), maxSpeed);
    }
}

// canGiveCoin decides whether there is any reward, canDropCoin only its form. A ZombieC yields
// either three coin objects at its position or a credit of 3.
void EnemyController::DropCoin() {
    const int coins = CoinCount(enemyType);
    if (!canGiveCoin) return;
    if (canDropCoin) {
        const glm::vec3 at = transform()->position();
        for (int i = 0; i < coins; ++i) EnemyLinks::DropCoinObject(at);
    } else {
        EnemyLinks::CreditCoins(coins);
    }
}

// --- contacts ----------------------------------------------------------------------------

void EnemyController::OnTriggerEnter(engine::Collider& other) {
    // Without this guard a late contact would pull a dying or dancing zombie back into Attack.
    if (currentState == States::Die || currentState == States::Win) return;
    if (EnemyLinks::IsPlayerCollider(other)) {
        // Only the first contact starts the attack. If the sensor touches first and the body
        // follows, the count goes to 2 and the running attack is not restarted.
        if (++playerContacts_ > 1) return;
        currTarget = Target::Player;
        SetCurrentState(States::Attack);
    } else if (other.CompareTag("Wall")) {
        if (++wallContacts_ > 1) return;
        currWall = EnemyLinks::WallOf(other);
        // Lets the zombie move on when the wall falls, without waiting for a trigger exit.
        wallDestroyedSub_ =
            EnemyLinks::ListenWallDestroyed(currWall, [this] { OnCurrentWallDestroyed(); });
        currTarget = Target::Wall;
        SetCurrentState(States::Attack);
    }
}

void EnemyController::OnTriggerExit(engine::Collider& other) {
    if (currentState == States::Die || currentState == States::Win) return;
    if (EnemyLinks::IsPlayerCollider(other)) {
        // Clamped at zero so that an exit with no counted enter cannot make the next real contact
        // look like none.
        playerContacts_ = std::max(0, playerContacts_ - 1);
        if (playerContacts_ > 0) return;
        currTarget = Target::None;
        SetCurrentState(States::Run);
    } else if (other.CompareTag("Wall")) {
        wallContacts_ = std::max(0, wallContacts_ - 1);
        if (wallContacts_ > 0) return;
        currWall.Reset();
        currTarget = Target::None;
        SetCurrentState(States::Run);
    }
}

void EnemyController::OnCurrentWallDestroyed() {
    currWall.Reset();
    currTarget = Target::None;
    // A zombie killed before its wall fell must stay dying and not start running again.
    if (currentState != States::Die) SetCurrentState(States::Run);
}
