/*
 * Drives one character, whether player, carrier or shooter. Start builds a state machine that
 * Update steps each frame; the player's states read the joystick, while a carrier's Run state
 * starts coroutines that walk between factory and turret. Trigger callbacks do the rest: they load
 * and unload the pile, switch the current base and register enemy contact. currentBase,
 * subscribedBase_ and controlledTurret are shared by states, triggers and wall events, so the
 * order in which they are set and cleared matters. Update and the trigger callbacks do nothing
 * until Initialize has run.
 */
#include "characters/CharacterHandler.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/AmmoBoxStackItem.h"
#include "characters/BaseStackItem.h"
#include "characters/CharacterAnimationController.h"
#include "characters/CharacterIKController.h"
#include "characters/CharacterLinks.h"
#include "characters/CharacterWarDronePositioning.h"
#include "characters/PaymentCoin.h"
#include "characters/StackController.h"
#include "characters/input/InputManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/camera/CameraManager.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/settings/SettingsManager.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

namespace {

// The player that registered itself in Awake, used by Player() when GameManager has none to offer.
// OnDestroy clears it.
engine::Ref<CharacterHandler> gPlayer;

// Falls back to default settings when no SettingsManager exists, so speed and income can still be
// computed. The defaults are static because a reference to them is returned.
const GameSettings& Settings() {
    static const GameSettings defaults{};
    return SettingsManager::HasInstance() ? SettingsManager::GameSettings() : defaults;
}

void ChangeCamera(CameraType type) {
    if (CameraManager::HasInstance()) CameraManager::ChangeCamera(type);
}

// Leaves height out, so a walk target placed above or below the character's feet can still be
// reached. From (0, 0, 0) to (3, 10, 4) it gives 5.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

// --- derived values ---------------------------------------------------------------------------

int CharacterHandler::stackLimit() const {
    // Helpers carry a fixed load; the player's comes from an upgrade power, cut down to a whole
    // number (7.9 gives 7). The cap of a million comes before the cast because converting a double
    // beyond int's range is undefined.
    if (!IsPlayer()) return aiStackLimit;
    const double power = links::PlayerCapacityPower();
    if (!(power > 0.0)) return 0;  // also refuses not-a-number
    return static_cast<int>(std::min(power, 1e6));
}

// The damping is subtracted after the sensitivity is applied, so an enemy's touch costs the same
// speed at every setting: 5 x 1.2 - 1 gives 5.
double CharacterHandler::characterMovementSpeed() const {
    if (!IsPlayer()) return kHelperSpeed;
    return links::PlayerSpeedPower() * Settings().TopDownSensitivity - characterSpeedDamping;
}

// Needs a base that exists and has not fallen. Out in the field currentBase is empty, so the
// answer is false there.
bool CharacterHandler::isPlayerSafe() const {
    return links::BaseAlive(currentBase) && !links::IsDestroyed(currentBase);
}

BaseController* CharacterHandler::CurrentBase() const {
    return links::GetBase(currentBase);
}

// State changes go through here so that the field and the machine are told together.
// CarrierWalkGoesOn reads both and ends a walk when either has left Run.
void CharacterHandler::SetCurrentState(States state) {
    currentState = state;
    machine_.m.ChangeState(state);
}

CharacterHandler* CharacterHandler::Player() {
    // Asked by every zombie every frame: no search of the scenes here. The scene sets
    // GameManager::Player; a player character also registers itself when it wakes.
    if (GameManager::HasInstance()) {
        // An empty GameManager::Player falls through to the player that registered itself.
        if (CharacterHandler* p = GameManager::Instance()->Player.get()) return p;
    }
    return gPlayer.get();
}

// --- creation and the frame -------------------------------------------------------------------

void CharacterHandler::Awake() {
    // The first player to wake is kept; a second one does not replace it. The searches below fill
    // only references the builder left empty.
    if (IsPlayer() && !gPlayer) gPlayer = this;
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    if (!stackController) stackController = gameObject()->GetComponentInChildren<StackController>();
    if (!animationController) {
        animationController = gameObject()->GetComponentInChildren<CharacterAnimationController>();
    }
    // Without a visual child the root itself turns. That is why the mounting code compares
    // rotationRoot with transform() before setting a second rotation.
    if (!rotationRoot) rotationRoot = transform();
}

void CharacterHandler::Start() {
    Initialize();
}

// Gives each state a start, a loop and an end callback. They capture this, so every character has
// to build its own machine and cannot take over one made for another.
void CharacterHandler::BuildMachine() {
    machine_.m = KorvelStateMachine<States>::CreateStateMachine(kStateCount);
    auto& m = machine_.m;
    m.CreateKorvelState(
        States::Intro, [this] { IntroStart(); }, [this] { IntroLoop(); }, [this] { IntroEnd(); });
    m.CreateKorvelState(
        States::Idle, [this] { IdleStart(); }, [this] { IdleLoop(); }, [this] { IdleEnd(); });
    m.CreateKorvelState(
        States::Run, [this] { RunStart(); }, [this] { RunLoop(); }, [this] { RunEnd(); });
    m.CreateKorvelState(
        States::UseGun, [this] { UseGunStart(); }, [this] { UseGunLoop(); },
        [this] { UseGunEnd(); });
    m.CreateKorvelState(
        States::RunAway, [this] { RunAwayStart(); }, [this] { RunAwayLoop(); },
        [this] { RunAwayEnd(); });
    m.CreateKorvelState(
        States::Die, [this] { DieStart(); }, [this] { DieLoop(); }, [this] { DieEnd(); });
    m.CreateKorvelState(
        States::Win, [this] { WinStart(); }, [this] { WinLoop(); }, [this] { WinEnd(); });
}

// Init enters whatever currentState holds by then, so a state chosen before Start is respected.
// The machine has to be built first.
void CharacterHandler::Initialize() {
    BuildMachine();
    initialized_ = true;
    machine_.m.Init(currentState);
    currencyAmountPerCoin = IncomePerCoin();
}

// The bonus is added before the doubling on level 0, so it is doubled too: a power of 3 and a
// bonus of 1 give 8 there and 4 on later levels.
double CharacterHandler::IncomePerCoin() const {
    double amount = links::PlayerIncomePower() + Settings().BonusCoinAmount;
    if (SaveData::CurrentLevel() == 0) amount *= 2.0;
    return amount;
}

void CharacterHandler::Update() {
    if (!initialized_) return;
    machine_.m.RunMachine();
    // Asked after the machine has run, so a state chosen by this frame's loop cannot outlast the
    // level's end. It overrides every state, Die included.
    if (GameManager::CurrentState() == GameStates::LevelCompleted) SetCurrentState(States::Win);
}

// Drops the wall subscriptions so that the wall stops calling a character that is gone. gPlayer is
// cleared only by its owner, or a second player's end would unregister the first.
void CharacterHandler::OnDestroy() {
    wallHitSub_.Reset();
    wallDestroyedSub_.Reset();
    subscribedBase_.Reset();
    if (gPlayer.get() == this) gPlayer.Reset();
}

// --- states -------------------------------------------------------------------------------------

void CharacterHandler::IntroStart() {
    // Starts with a full interval on the counter, so the first exchange at a factory or turret
    // happens without a wait.
    stackTimeCounter = stackTimeInterval;
    if (!IsPlayer()) return;
    // Set before the drones are placed and the wall is subscribed, since both depend on it.
    // StartStatusRoutine then replaces it with the base that the saved progress points to.
    currentBase = links::StartBase();
    UpdateDronePositioning(false);
    MoveWallSubscriptions(currentBase);
    if (CameraManager::HasInstance()) {
        CameraManager::SetFollowTarget(CameraType::Gameplay, transform());
    }
    StartCoroutine(StartStatusRoutine());
}

void CharacterHandler::IntroLoop() {
    if (GameManager::CurrentState() == GameStates::Gameplay) SetCurrentState(States::Idle);
}

// A kinematic body is left alone: turret, death and win states make it so, after zeroing its
// velocity themselves.
void CharacterHandler::IdleStart() {
    // Standing still: nothing steers in this state, so no velocity may outlive the last one.
    if (rigidbody && !rigidbody->isKinematic()) StopBody();
    if (CharacterAnimationController* a = animationController.get()) a->PlayIdle();
}

void CharacterHandler::IdleLoop() {
    if (IsPlayer()) {
        // The 0.1 threshold ignores a finger that merely rests on the joystick. Once the nuke is
        // triggered, the player no longer starts to run.
        if (InputManager::Steering() && glm::length(InputManager::DirectionRaw()) > 0.1f &&
            !isNukeTriggered) {
            SetCurrentState(States::Run);
        }
    } else if (IsCarrier()) {
        // A carrier rests here only while a trip is marked as running. Once the flag is off it
        // returns to Run, where CarrierDecision picks the next trip. Shooters have no branch and
        // stay idle.
        if (!isAIRunning) SetCurrentState(States::Run);
    }
}

void CharacterHandler::RunStart() {
    if (CharacterAnimationController* a = animationController.get()) a->PlayRun();
}

// Carriers only decide here, and their coroutines do the moving; the player is steered directly.
// Clearing isMovable halts both.
void CharacterHandler::RunLoop() {
    if (!isMovable) return;
    if (IsCarrier()) {
        CarrierDecision();
        return;
    }
    if (!IsPlayer()) return;
    // EnemyContact sets the timer back to zero, so full speed returns only when the whole duration
    // has passed since the last touch.
    if (isPlayerTouchedEnemy) {
        characterSpeedDampingTimer += engine::Time::deltaTime();
        if (characterSpeedDampingTimer >= characterSpeedDampingDuration) {
            isPlayerTouchedEnemy = false;
            characterSpeedDamping = 0.f;
            characterSpeedDampingTimer = 0.f;
        }
    }
    if (InputManager::Steering()) {
        VelocityStep();
        RotationStep();
    } else {
        if (engine::Rigidbody* rb = rigidbody.get()) rb->SetVelocity(glm::vec3(0.f));
        SetCurrentState(States::Idle);
    }
}

void CharacterHandler::SetVelocityKeepingVertical(float x, float z) {
    engine::Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    rb->SetVelocity({x, rb->velocity().y, z});
}

void CharacterHandler::SetRunSpeed(float speed) {
    if (CharacterAnimationController* a = animationController.get()) a->SetRunSpeed(speed);
}

// Only the stick's direction counts, not how far it is pushed. A pull of (3, 4) becomes (0.6,
// 0.8), which at speed 5 gives 3 along x and 4 along z. A zero vector stays zero and is not
// divided by its length.
void CharacterHandler::VelocityStep() {
    glm::vec2 dir = InputManager::DirectionRaw();
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec2(0.f);
    const glm::vec2 v = dir * static_cast<float>(characterMovementSpeed());
    // The joystick's up is the world's forward.
    SetVelocityKeepingVertical(v.x, v.y);
    SetRunSpeed(glm::length(v));
}

// Turns the visual root towards where the body is actually moving, so it has to run after the
// velocity is set.
void CharacterHandler::RotationStep() {
    engine::Transform* root = rotationRoot.get();
    engine::Rigidbody* rb = rigidbody.get();
    if (!root || !rb) return;
    const glm::vec3 v = rb->velocity();
    const glm::vec3 flat(v.x, 0.f, v.z);
    if (glm::length(flat) < 1e-4f) return;  // no way to look along nothing: keep the rotation
    const glm::quat want = engine::LookRotation(glm::normalize(flat));
    // The share of the remaining turn taken this frame: at speed 10 and 0.02 s it is a fifth.
    // Capped at 1, since a long frame would otherwise swing past the target.
    const float t = std::min(engine::Time::deltaTime() * characterRotationSpeed, 1.f);
    root->SetRotation(glm::slerp(root->rotation(), want, t));
}

// One frame's step in a straight line towards the point. It only sets the velocity, so the caller
// repeats it each frame, checks the distance and stops the body on arrival.
void CharacterHandler::RunToPoint(const glm::vec3& currentTarget) {
    glm::vec3 dir = currentTarget - transform()->position();
    dir.y = 0.f;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.f);
    const glm::vec3 v = dir * static_cast<float>(characterMovementSpeed());
    SetVelocityKeepingVertical(v.x, v.z);
    SetRunSpeed(glm::length(v));
    RotationStep();
}

// Seats the character on the turret that OnTurretBoard stored. A helper is attached to the shaft
// at once, while the player first glides to the mount point and is attached when that tween
// completes.
void CharacterHandler::UseGunStart() {
    const links::TurretRef turret = controlledTurret;
    // Velocity is cleared before the body turns kinematic. From then on physics leaves it alone
    // and it follows the turret it is parented to.
    if (engine::Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetIsKinematic(true);
    }
    if (!IsPlayer()) {
        if (engine::Transform* shaft = links::Shaft(turret)) {
            transform()->SetParent(shaft, true);
            transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            if (rotationRoot && rotationRoot.get() != transform()) {
                rotationRoot->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            }
        }
        // A shooter holds its turret's handles as the mounted player does.
        if (CharacterAnimationController* a = animationController.get()) {
            a->PlayIdle();
            a->PlayIKFirePos();
        }
        return;
    }
    // Keeps UseGunLoop from reading a drag as a dismount until the player is seated.
    isPlayerMountAnimation = true;
    if (CameraManager::HasInstance()) {
        if (engine::Transform* shaft = links::Shaft(turret)) {
            CameraManager::SetFollowTarget(CameraType::Turret, shaft);
        }
    }
    ChangeCamera(CameraType::Turret);
    // The tween may outlive the character, so the callback holds a Ref and checks it instead of
    // capturing this.
    engine::Ref<CharacterHandler> self(this);
    auto seated = [self] {
        CharacterHandler* c = self.get();
        // Reads the character's turret as it is now, not the one from the start of the tween. If
        // the player has left since, UseGunEnd has emptied it and the late callback does nothing.
        if (!c || !links::TurretAlive(c->controlledTurret)) return;
        if (CharacterAnimationController* a = c->animationController.get()) {
            a->PlayIdle();
            a->PlayIKFirePos();
        }
        if (engine::Transform* shaft = links::Shaft(c->controlledTurret)) {
            c->transform()->SetParent(shaft, true);
        }
        c->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        if (c->rotationRoot && c->rotationRoot.get() != c->transform()) {
            c->rotationRoot->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        }
        c->isPlayerMountAnimation = false;
    };
    engine::Transform* mount = links::MountPoint(turret);
    // Without a mount point there is nothing to glide to, so the player is seated on the spot.
    if (!mount) {
        seated();
        return;
    }
    transform()->SetParent(mount, true);
    // Kept in a member so that OnCurrentWallDestroyed can cancel the glide. Moving to local zero
    // ends exactly on the mount, the parent since the line above.
    mountTween_ = engine::Tween::LocalMove(transform(), glm::vec3(0.f), 0.3f)
                      .SetEase(engine::Ease::OutSine)
                      .OnComplete(seated);
}

void CharacterHandler::UseGunLoop() {
    if (!IsPlayer() || isPlayerMountAnimation || isPlayerRunningAway) return;
    const glm::vec2 drag = InputManager::DragTotalCm();
    // A dismount is a pull downwards with little sideways drift; the drift limits on both sides
    // keep a wide aiming sweep from throwing the player off the turret.
    if (drag.y < -kDismountDragDownCm && drag.x > -kDismountDriftCm && drag.x < kDismountDriftCm) {
        if (CharacterAnimationController* a = animationController.get()) a->StopIKFirePos();
        Dismount();
    }
}

// Leaves the turret in steps: parent to the dismount point, tween there, then detach and go to
// Run. Refused once the base has fallen, because OnCurrentWallDestroyed does the leaving then.
void CharacterHandler::Dismount() {
    const links::TurretRef turret = controlledTurret;
    if (!links::TurretAlive(turret) || links::IsDestroyed(currentBase)) return;
    engine::Transform* point = links::DismountPoint(turret);
    if (point) transform()->SetParent(point, true);
    // Set again for the way down, so that the same drag cannot start a second dismount on the next
    // frame.
    isPlayerMountAnimation = true;
    links::Dismount(turret, this);
    links::CloseReloadHint();
    engine::Ref<CharacterHandler> self(this);
    auto done = [self] {
        CharacterHandler* c = self.get();
        if (!c) return;
        c->transform()->SetParent(nullptr, true);
        c->isPlayerMountAnimation = false;
        // Run serves a released joystick as well, since RunLoop itself drops to Idle when nobody
        // steers. Leaving UseGun also runs UseGunEnd, which restores the body and the camera.
        c->SetCurrentState(States::Run);
    };
    if (!point) {
        done();
        return;
    }
    if (engine::Transform* root = rotationRoot.get()) {
        glm::vec3 look = point->position() - root->position();
        look.y = 0.f;
        // With the point straight above or below there is no direction to face, and the rotation
        // stays as it is.
        if (glm::length(look) > 1e-4f) {
            engine::Tween::Rotate(root, engine::LookRotation(glm::normalize(look)), 0.2f);
        }
    }
    engine::Tween::LocalRotate(transform(), glm::quat(1.f, 0.f, 0.f, 0.f), 0.25f);
    // Kept so that a falling wall can cancel it; otherwise its callback would switch the fleeing
    // player back to Run. The turn above takes 0.2 s and is over before this move ends.
    dismountMove_ = engine::Tween::LocalMove(transform(), glm::vec3(0.f), 0.25f).OnComplete(done);
}

// Serves every way out of the state, not just a dismount: the turret is forgotten and the body
// handed back to physics, or it could not be moved by velocity afterwards.
void CharacterHandler::UseGunEnd() {
    controlledTurret.Reset();
    if (engine::Rigidbody* rb = rigidbody.get()) rb->SetIsKinematic(false);
    if (IsPlayer()) ChangeCamera(CameraType::Gameplay);
}

void CharacterHandler::StopBody() {
    SetVelocityKeepingVertical(0.f, 0.f);
    SetRunSpeed(0.f);
}

engine::Ref<BaseController> CharacterHandler::FallenBase() const {
    // Out in the field the player has no current base, but still listens to the wall of the
    // base last entered: that is the one that fell.
    return links::BaseAlive(currentBase) ? currentBase : subscribedBase_;
}

void CharacterHandler::RunAwayStart() {
    // The joystick no longer steers: whatever velocity the run left is dropped here, or the
    // body would slide on with nobody at the controls.
    StopBody();
    // Behind the last base there is nowhere to fall back to, so the player just stands.
    if (links::IsLastBase(FallenBase())) {
        SetCurrentState(States::Idle);
        return;
    }
    StartCoroutine(RunAwayRoutine());
}

engine::Routine CharacterHandler::RunAwayRoutine() {
    const links::BaseRef target = links::PreviousBase(FallenBase());
    // Held as Refs because the walk spans many frames, and a point may vanish between two of them.
    engine::Ref<engine::Transform> first(links::PlayerFirstRunPoint(target));
    engine::Ref<engine::Transform> second(links::PlayerSecondRunPoint(target));
    // The first point is required. A missing second one merely skips its turn in the loop below.
    if (!links::BaseAlive(target) || !first) {
        // Nowhere to run: the player stands and gets the joystick back.
        StopBody();
        if (RunningState() == States::RunAway) SetCurrentState(States::Idle);
        co_return;
    }
    if (CharacterAnimationController* a = animationController.get()) a->PlayRun();
    // While this is set, turrets cannot be boarded and the factory and turret triggers exchange no
    // boxes.
    isPlayerRunningAway = true;
    for (const engine::Ref<engine::Transform>& point : {first, second}) {
        // The state is checked every frame, so a death or a win ends the walk to both points at
        // once.
        while (point && RunningState() == States::RunAway &&
               HorizontalDistance(transform()->position(), point->position()) >
                   kRunPointTolerance) {
            RunToPoint(point->position());
            co_await engine::NextFrame();
        }
    }
    if (engine::Rigidbody* rb = rigidbody.get()) rb->SetVelocity(glm::vec3(0.f));
    isPlayerRunningAway = false;
    // A death or the level's end during the run keeps its own state.
    if (RunningState() == States::RunAway) SetCurrentState(States::Idle);
}

// Makes the body kinematic so that the crowd cannot push it about. A carrier's pile is cleared
// before its object goes, and helpers are destroyed after a delay that leaves time for the fall.
// The player's object stays, as DeathRoutine still has to end the game.
void CharacterHandler::DieStart() {
    if (engine::Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetIsKinematic(true);
    }
    if (CharacterAnimationController* a = animationController.get()) a->PlayDie();
    if (IsCarrier()) ClearStack();
    if (!IsPlayer()) gameObject()->world()->Destroy(gameObject(), kHelperDestroySeconds);
}

// Every character that reaches Win comes through here, so ResetBattleUpgrades must bear being
// called more than once.
void CharacterHandler::WinStart() {
    if (engine::Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetIsKinematic(true);
    }
    if (CharacterAnimationController* a = animationController.get()) a->PlayDance();
    links::ResetBattleUpgrades();
}

// --- operations ----------------------------------------------------------------------------------

void CharacterHandler::OnTurretBoard(BaseTurret* turret) {
    // A fleeing player brushing past a turret is not seated. The turret is stored before the state
    // changes because UseGunStart reads it.
    if (isPlayerRunningAway) return;
    controlledTurret = links::MakeTurretRef(turret);
    SetCurrentState(States::UseGun);
}

// Helpers take no damage here, and neither does the player once the nuke is triggered.
void CharacterHandler::TakeDamage() {
    if (!IsPlayer() || isNukeTriggered) return;
    // One blow is enough: later blows of the same crowd do not end the game again.
    if (currentState == States::Die) return;
    StartCoroutine(DeathRoutine());
}

// Holds the game-over call back for a moment so that the fall can be seen first.
engine::Routine CharacterHandler::DeathRoutine() {
    SetCurrentState(States::Die);
    co_await engine::WaitForSeconds(kDeathToGameOverSeconds);
    GameManager::GameOver();
}

void CharacterHandler::SetNukeTriggered() {
    isNukeTriggered = true;
    links::LockWaveButton();
}

// Sends one pooled coin from the payment point, or from the root if there is none. An empty pool
// means no coin, though the sound has already played. On arrival the coin is deactivated, if it
// still exists.
void CharacterHandler::InstantiatePaymentCoin(const glm::vec3& deliveryPos) {
    SoundManager::PlaySound(Sounds::PayStep);
    PaymentCoin* coin = ObjectPooler::GetPooledObject<PaymentCoin>();
    if (!coin) return;
    engine::Transform* from = paymentStartPoint ? paymentStartPoint.get() : transform();
    coin->transform()->SetPosition(from->position());
    engine::Ref<PaymentCoin> ref(coin);
    coin->DeliverAnimation(
        deliveryPos, glm::quat(1.f, 0.f, 0.f, 0.f),
        [ref] {
            if (ref) ref->Deactivate();
        },
        false);
}

// The positioning component places the drone, while warDrones remembers that there are any, which
// OnCurrentWallDestroyed asks before it moves them.
void CharacterHandler::AddDrone(WarDrone* drone) {
    if (!IsPlayer() || !drone) return;
    if (CharacterWarDronePositioning* p = dronePositioning.get()) p->AddDrone(drone);
    warDrones.push_back(links::MakeDroneRef(drone));
}

// At a standing base the drones get its park points; a null list sends them back to the player's
// own slots. forceUnsafe does that even if the base still counts as standing. It reads
// currentBase, so callers update that first.
void CharacterHandler::UpdateDronePositioning(bool forceUnsafe) {
    CharacterWarDronePositioning* p = dronePositioning.get();
    if (!p) return;
    if (isPlayerSafe() && !forceUnsafe) {
        // A local that is gone after this block, so SetParkPoints has to take what it needs during
        // the call.
        const auto points = links::DroneParkPoints(currentBase);
        p->SetParkPoints(&points);
    } else {
        p->SetParkPoints(nullptr);
    }
}

int CharacterHandler::GetStackCount() const {
    return stackController ? stackController->GetStackCount() : 0;
}

// Takes charge of the box: it ends either on the pile or deactivated. A null box is ignored.
void CharacterHandler::AddStack(BaseStackItem* stack, StackType stackType) {
    StackController* pile = stackController.get();
    if (!stack) return;
    // A box the pile refuses goes back to the pool instead of lying at the factory.
    if (!pile || !pile->AddToStack(stack, stackType, IsPlayer()))
        stack->Deactivate();
    else if (IsPlayer())
        SoundManager::PlaySound(Sounds::BoxPickUp);
}

void CharacterHandler::TakeFromStack(BaseTurret* turret) {
    TakeFromStackRef(links::MakeTurretRef(turret));
}

void CharacterHandler::TakeFromStackRef(const engine::Ref<BaseTurret>& turret) {
    StackController* pile = stackController.get();
    // Everything that can fail about the turret is checked before a box is taken, so none leaves
    // the pile without somewhere to go.
    if (!pile || !links::TurretAlive(turret)) return;
    const glm::vec3 target = links::AmmoPos(turret);
    BaseStackItem* item = pile->PayFromStack();
    if (!item) return;
    item->DeliverAnimation(target, glm::quat(1.f, 0.f, 0.f, 0.f), nullptr, IsPlayer());
    if (IsPlayer()) SoundManager::PlaySound(Sounds::BoxDeliver);
    // Counted as soon as the box sets off, not when it lands. Each call hands over a single box.
    links::GiveAmmo(turret, item);
}

// The same single-box handover as for a turret, but the item is credited to the drone base as a
// resource.
void CharacterHandler::TakeFromStack(WarDroneBase* droneBase) {
    StackController* pile = stackController.get();
    if (!pile || !droneBase) return;
    const glm::vec3 target = links::DroneStackPos(droneBase);
    BaseStackItem* item = pile->PayFromStack();
    if (!item) return;
    item->DeliverAnimation(target, glm::quat(1.f, 0.f, 0.f, 0.f), nullptr, IsPlayer());
    if (IsPlayer()) SoundManager::PlaySound(Sounds::BoxDeliver);
    links::GiveResource(droneBase, item);
}

void CharacterHandler::ClearStack() {
    if (StackController* pile = stackController.get()) pile->ClearStack();
}

// The carrier's coroutines read these targets as each trip goes along, so new ones take effect
// without a restart, at the latest on the next trip.
void CharacterHandler::SetAITargets(engine::Transform* midPoint, AmmoFactory* ammoFactory,
                                    BaseController* base) {
    aiMidPoint = midPoint;
    carrierFactoryTarget = ammoFactory;
    baseController = links::MakeBaseRef(base);
}

// --- carriers
// --------------------------------------------------------------------------------------

void CharacterHandler::CarrierDecision() {
    // RunLoop calls this every frame, so the flag is what prevents a second walk on top of the
    // first. With a limit of 5, an empty pile leads to the factory and 5 boxes to the turret,
    // while 1 to 4 start nothing.
    if (isAIRunning) return;
    const int count = GetStackCount();
    if (count == 0) {
        StartCoroutine(AIMoveToFactory());
    } else if (count >= aiStackLimit) {
        StartCoroutine(AIMoveToTurret());
    }
    // Otherwise still loading at the factory or unloading at a turret.
}

bool CharacterHandler::CarrierWalkGoesOn() const {
    return currentState == States::Run && RunningState() == States::Run && isMovable;
}

// The state stays Run during the wait that follows, so the idle pose has to be asked for here. The
// later change through Idle back to Run plays the run again.
void CharacterHandler::CarrierStop() {
    if (engine::Rigidbody* rb = rigidbody.get()) rb->SetVelocity(glm::vec3(0.f));
    if (CharacterAnimationController* a = animationController.get()) a->PlayIdle();
}

// Walks by way of the midpoint to the factory and waits there, while OnTriggerStay does the
// loading. isAIRunning marks the whole trip and must be cleared on every way out, or the carrier
// would not set off again.
engine::Routine CharacterHandler::AIMoveToFactory() {
    isAIRunning = true;
    // The first trip goes straight to the factory; later ones come back from a turret and pass the
    // midpoint.
    if (!isAIFirstSpawn) {
        const engine::Ref<engine::Transform> mid = aiMidPoint;
        while (mid && CarrierWalkGoesOn() &&
               HorizontalDistance(transform()->position(), mid->position()) > kRunPointTolerance) {
            RunToPoint(mid->position());
            co_await engine::NextFrame();
        }
    }
    AmmoFactory* factory = carrierFactoryTarget.get();
    const engine::Ref<engine::Transform> stop(factory ? factory->CarrierAIStopPoint.get()
                                                      : nullptr);
    // Logged once per carrier, because the trip is tried again and again. Without a stop point it
    // waits where it stands and then decides anew.
    if (!stop && !aiMissingFactoryLogged_) {
        aiMissingFactoryLogged_ = true;
        engine::LogError("CharacterHandler: carrier " + gameObject()->name() +
                         " has no factory stop point to walk to");
    }
    while (stop && CarrierWalkGoesOn() &&
           HorizontalDistance(transform()->position(), stop->position()) > kRunPointTolerance) {
        RunToPoint(stop->position());
        co_await engine::NextFrame();
    }
    if (!CarrierWalkGoesOn()) {
        isAIRunning = false;
        co_return;
    }
    CarrierStop();
    co_await engine::WaitForSeconds(kAIFactoryWaitSeconds);
    // Cleared before the change to Idle, since IdleLoop holds the carrier there while it is set.
    isAIRunning = false;
    isAIFirstSpawn = false;
    // Checked again because the carrier may have died or the level may have ended during the wait.
    if (CarrierWalkGoesOn()) SetCurrentState(States::Idle);
}

engine::Routine CharacterHandler::AIMoveToTurret() {
    isAIRunning = true;
    const engine::Ref<engine::Transform> mid = aiMidPoint;
    while (mid && CarrierWalkGoesOn() &&
           HorizontalDistance(transform()->position(), mid->position()) > kRunPointTolerance) {
        RunToPoint(mid->position());
        co_await engine::NextFrame();
    }
    // Picked at the midpoint and not at the start, so the choice reflects the turrets as they are
    // by then.
    aiTargetTurret_ = links::GetTurret(baseController);
    while (CarrierWalkGoesOn()) {
        // A turret gone on the way (its object destroyed) ends the walk here.
        engine::Transform* stop = links::TurretStopPoint(aiTargetTurret_);
        // With the turret gone the trip still ends in the normal stop and wait. If the pile is
        // still full, CarrierDecision then starts another trip, which picks a turret again.
        if (!stop ||
            HorizontalDistance(transform()->position(), stop->position()) <= kRunPointTolerance) {
            break;
        }
        RunToPoint(stop->position());
        co_await engine::NextFrame();
    }
    if (!CarrierWalkGoesOn()) {
        isAIRunning = false;
        aiTargetTurret_.Reset();
        co_return;
    }
    CarrierStop();
    co_await engine::WaitForSeconds(kAITurretWaitSeconds);
    isAIRunning = false;
    if (CarrierWalkGoesOn()) SetCurrentState(States::Idle);
    aiTargetTurret_.Reset();
}

// --- walls
// ------------------------------------------------------------------------------------------

void CharacterHandler::MoveWallSubscriptions(const links::BaseRef& to) {
    wallHitSub_.Reset();
    wallDestroyedSub_.Reset();
    subscribedBase_ = to;
    if (!links::BaseAlive(to)) return;
    engine::Ref<CharacterHandler> self(this);
    links::SubscribeWall(
        to, wallHitSub_, wallDestroyedSub_,
        [self](float ratio) {
            if (self) self->OnWallHit(ratio);
        },
        [self] {
            if (self) self->OnCurrentWallDestroyed();
        });
}

void CharacterHandler::OnWallHit(float ratio) {
    // In the field currentBase is empty and hits do not touch the bar, because the nest's bar is
    // showing there instead.
    if (!IsPlayer() || !links::BaseAlive(currentBase)) return;
    links::FillWallHealthBar(ratio, links::TypeOf(currentBase));
}

// Throws the player off the turret, if mounted, and starts the flight to the previous base. Unlike
// Dismount it does everything at once, without a tween.
void CharacterHandler::OnCurrentWallDestroyed() {
    if (!IsPlayer()) return;
    if (const links::TurretRef turret = controlledTurret; links::TurretAlive(turret)) {
        if (CharacterAnimationController* a = animationController.get()) a->StopIKFirePos();
        // Killed without completing, because their callbacks would seat the player again or switch
        // to Run in the middle of the flight.
        mountTween_.Kill(false);
        dismountMove_.Kill(false);
        isPlayerMountAnimation = false;
        links::CloseReloadHint();
        ChangeCamera(CameraType::Gameplay);
        links::Dismount(turret, this);
        // Emptied only after links::Dismount; the local copy keeps the turret at hand for that
        // call.
        controlledTurret.Reset();
        transform()->SetParent(nullptr, true);
        if (engine::Rigidbody* rb = rigidbody.get()) rb->SetIsKinematic(false);
    }
    if (!warDrones.empty()) UpdateDronePositioning(true);
    SetCurrentState(States::RunAway);
}

void CharacterHandler::EnterBase(const links::BaseRef& base) {
    if (!links::BaseAlive(base)) return;
    // Compared before currentBase is overwritten below, or the two would look the same each time.
    const bool changed = !links::Same(base, currentBase);
    MoveWallSubscriptions(base);
    currentBase = base;
    links::FillWallHealthBar(links::WallHealthRatio(base), links::TypeOf(base));
    // Ammo taken at another base's factory is not carried over, whereas resource boxes may travel
    // between bases.
    if (changed && currentStackType != StackType::Resource) ClearStack();
    UpdateDronePositioning(false);
}

engine::Routine CharacterHandler::StartStatusRoutine() {
    const bool base1Lost = KorvelPrefs::GetBool(SaveKeys::IsBaseDestroyed("Base1"), false);
    const bool base2Lost = KorvelPrefs::GetBool(SaveKeys::IsBaseDestroyed("Base2"), false);
    // Picks the foremost base still standing: Base1 if it holds, Base2 if only Base1 is lost,
    // Base3 if both are.
    const BaseType startType =
        base1Lost ? (base2Lost ? BaseType::Base3 : BaseType::Base2) : BaseType::Base1;
    const links::BaseRef base = links::GetBase(startType);
    if (!links::BaseAlive(base)) co_return;
    if (engine::Transform* start = links::PlayerStartPoint(base)) {
        transform()->SetPositionAndRotation(start->position(), start->rotation());
    }
    MoveWallSubscriptions(base);
    currentBase = base;
    UpdateDronePositioning(false);
    co_await engine::WaitUntil([] { return GameManager::CurrentState() == GameStates::Gameplay; });
    co_await engine::WaitForSeconds(0.5f);
    // The base is checked again because it may have gone during the two waits.
    if (!links::BaseAlive(base)) co_return;
    const double power = links::WallHealthPower();
    // The share of full health left, so 150 of 200 fills the bar to 0.75. A power of zero gives an
    // empty bar and no division.
    const float ratio =
        power > 0.0 ? static_cast<float>(links::WallCurrentHealth(base) / power) : 0.f;
    links::FillWallHealthBar(ratio, links::TypeOf(base));
}

// --- triggers
// ---------------------------------------------------------------------------------------

void CharacterHandler::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer() || !initialized_) return;
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag("Base")) {
        EnterBase(links::BaseOf(other));
    } else if (go->CompareTag("Coin")) {
        // Read at each coin: an income upgrade bought in this level counts from the next coin.
        currencyAmountPerCoin = IncomePerCoin();
        // The money is added and shown flying from the coin's place before the coin itself is
        // collected.
        links::CoinAddFlow(currencyAmountPerCoin, other.transform());
        links::CollectCoin(other);
    } else if (go->CompareTag("ZombieForest")) {
        links::ShowWallBar(false);
        links::ShowNestBar(true);
        // Only the current base is emptied. The wall subscription stays, so the player still hears
        // when the base left behind falls.
        currentBase.Reset();
        UpdateDronePositioning(false);
    }
}

// One counter paces both loading and unloading. A true result uses up the interval, so callers ask
// only once an exchange looks possible.
bool CharacterHandler::TickExchange() {
    stackTimeCounter += engine::Time::fixedDeltaTime();
    // Sums of 0.02 s steps fall a hair short of round intervals (ten steps make 0.19999...);
    // without the allowance 0.2 s would take eleven steps.
    if (stackTimeCounter < stackTimeInterval - kExchangeAllowance) return false;
    stackTimeCounter = 0.f;
    return true;
}

// Repeated on every physics step of contact, which keeps restarting the slowdown; RunLoop counts
// it down once the enemy is left behind.
void CharacterHandler::EnemyContact() {
    isPlayerTouchedEnemy = true;
    characterSpeedDamping = kEnemyContactDamping;
    characterSpeedDampingTimer = 0.f;
    SetRunSpeed(kEnemyContactRunSpeed);
}

void CharacterHandler::StayAtFactory(engine::Collider& other) {
    if (IsPlayer()) links::MarkReachedAmmoFactory();
    // Resource boxes are dropped first, so that they do not end up mixed with ammo in one pile.
    if (currentStackType == StackType::Resource) ClearStack();
    // Tested before the tick, so a full pile does not use up the interval.
    if (GetStackCount() >= stackLimit()) return;
    if (!TickExchange()) return;
    AmmoFactory* factory = other.gameObject()->GetComponentInParent<AmmoFactory>();
    if (!factory) return;
    if (AmmoBoxStackItem* box = factory->GetAmmo()) {
        AddStack(box, factory->StackType());
        currentStackType = factory->StackType();
    }
}

void CharacterHandler::StayAtTurret(const engine::Ref<BaseTurret>& turret) {
    if (!links::TurretAlive(turret)) return;
    // A full turret takes nothing, so the rest of the pile is dropped. For a carrier this brings
    // the count to zero, and its next trip leads to the factory.
    if (links::IsFull(turret)) {
        ClearStack();
    } else {
        TakeFromStackRef(turret);
    }
}

// Repeated on every physics step inside a trigger. Doors and enemies come first because they
// matter to a fleeing player too; the exchanges after them are closed to shooters and during the
// flight.
void CharacterHandler::OnTriggerStay(engine::Collider& other) {
    if (!initialized_) return;
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag("DoorUp")) {
        const BaseType type = links::TypeOf(currentBase);
        // The door opens only behind a fallen Base1 or Base2, the two that still have a base to
        // retreat to.
        if (links::BaseAlive(currentBase) && links::IsDestroyed(currentBase) &&
            (type == BaseType::Base1 || type == BaseType::Base2)) {
            links::OpenDoor(other);
        }
        return;
    }
    if (go->CompareTag("Enemy")) {
        if (IsPlayer()) EnemyContact();
        return;
    }
    if (isPlayerRunningAway || IsShooter()) return;
    if (go->CompareTag("AmmoFactory")) {
        StayAtFactory(other);
        return;
    }
    // With nothing to hand over, the turret triggers are skipped and the interval is left
    // untouched.
    if (GetStackCount() == 0) return;
    if (go->CompareTag("Turret")) {
        if (TickExchange()) StayAtTurret(links::TurretOn(other, false));
    } else if (go->CompareTag("TurretAmmoArea")) {
        if (TickExchange()) StayAtTurret(links::TurretOn(other, true));
    }
}

void CharacterHandler::OnTriggerExit(engine::Collider& other) {
    if (!initialized_) return;
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag("DoorExit")) {
        links::CloseDoor(other);
    } else if (go->CompareTag("AmmoFactory")) {
        if (isPlayerRunningAway && !IsShooter()) stackTimeCounter = stackTimeInterval;
    } else if (go->CompareTag("ZombieForest")) {
        // Brings the wall bar back, but currentBase stays empty until the player enters a "Base"
        // trigger.
        if (IsPlayer()) {
            links::ShowWallBar(true);
            links::ShowNestBar(false);
        }
    }
}
