/*
 * Flies a drone out from its pad to gather coins until its battery runs low, then brings it home
 * to sleep. The state machine goes from Intro to Standby, then round through Takeoff, GotoCoin,
 * GotoBase and Land back to Standby. From Takeoff on, each state's start launches a coroutine that
 * does the work and requests the next state when done. The battery runs in a coroutine of its own
 * beside them and speaks to the hunt only through isLowBattery. The drone's own transform travels
 * over the ground, while verticalRoot, rotateYRoot and rotateXRoot carry height, heading and tilt.
 */
#include "drones/CoinDrone.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "drones/CoinDroneBase.h"
#include "drones/CoinDroneLinks.h"
#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"

namespace {

glm::vec3 CoinDroneFlat(const glm::vec3& v) {
    return {v.x, 0.f, v.z};
}

// Waits until the tween has ended (completed, killed, or its target gone).
engine::Routine CoinDroneWaitForTween(engine::TweenHandle tween) {
    co_await engine::WaitWhile([tween] { return tween.IsActive(); });
}

}  // namespace

// WakeUp relies on currentState, so changes of state have to go through here. The field is written
// first: should a callback inside ChangeState change the state again, the outer call must not
// overwrite the newer value.
void CoinDrone::SetCurrentState(States state) {
    currentState = state;
    korvelStateMachine.ChangeState(state);
}

float CoinDrone::Average(const std::array<float, 5>& history) {
    float sum = 0.f;
    for (float v : history) sum += v;
    return sum / static_cast<float>(history.size());
}

void CoinDrone::PushHistory(std::array<float, 5>& history, float value) {
    for (int i = 0; i < 3; ++i)
        history[static_cast<std::size_t>(i)] = history[static_cast<std::size_t>(i + 1)];
    history[4] = value;
}

// Null without a pad; ReturnRoutine then takes the drone's own position as home, and
// LandingRoutine lands at height 0.
engine::Transform* CoinDrone::LandPointOf() const {
    CoinDroneBase* pad = droneBase.get();
    return pad ? pad->LandPoint() : nullptr;
}

// --- lifecycle ---------------------------------------------------------------------------------

void CoinDrone::BuildStateMachine() {
    korvelStateMachine.CreateKorvelState(
        States::Intro, [this] { IntroStart(); }, [this] { IntroLoop(); }, [this] { IntroEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Standby, [this] { StandbyStart(); }, [this] { StandbyLoop(); },
        [this] { StandbyEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Takeoff, [this] { TakeoffStart(); }, [this] { TakeoffLoop(); },
        [this] { TakeoffEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::GotoCoin, [this] { GotoCoinStart(); }, [this] { GotoCoinLoop(); },
        [this] { GotoCoinEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::GotoBase, [this] { GotoBaseStart(); }, [this] { GotoBaseLoop(); },
        [this] { GotoBaseEnd(); });
    korvelStateMachine.CreateKorvelState(
        States::Land, [this] { LandStart(); }, [this] { LandLoop(); }, [this] { LandEnd(); });
}

// The states are registered before Init because Intro's start moves on to Standby at once.
void CoinDrone::Start() {
    BuildStateMachine();
    korvelStateMachine.Init(States::Intro);
    currencyAmountPerCoin = CoinDroneLinks::CurrencyAmountPerCoin();
}

// The machine runs in every game state; only the tilt and the blades stand still outside Gameplay.
void CoinDrone::Update() {
    korvelStateMachine.RunMachine();
    if (CoinDroneLinks::CurrentGameState() != GameStates::Gameplay) return;
    const float dt = engine::Time::deltaTime();
    // Closes a share of the remaining gap each frame: with a dt of 0.02, a tenth of it. The angle
    // therefore eases towards whatever target UpdateTiltTarget last set.
    rotateXAngle = engine::Lerp(rotateXAngle, rotateXTargetAngle, 5.f * dt);
    if (engine::Transform* x = rotateXRoot.get()) {
        x->SetLocalRotation(glm::quat(glm::radians(glm::vec3(rotateXAngle, 0.f, 0.f))));
    }
    bladeSpinSpeed = engine::Lerp(bladeSpinSpeed, bladeSpinSpeedTarget, 2.f * dt);
    // The spin speed is in turns per second: 3 turns at a dt of 0.02 make 21.6 degrees.
    const float degrees = bladeSpinSpeed * 360.f * dt;
    for (const auto& blade : blades) {
        if (engine::Transform* b = blade.get()) b->Rotate(glm::vec3(0.f, degrees, 0.f));
    }
}

// The turn and the travel tweens of a leg are not kept in a handle, so they can only be ended
// through their targets.
void CoinDrone::OnDestroy() {
    eyesTween_.Kill();
    moveTween_.Kill();
    engine::Tween::KillByTarget(verticalRoot.get());
    engine::Tween::KillByTarget(rotateYRoot.get());
    engine::Tween::KillByTarget(transform());
}

// --- states ------------------------------------------------------------------------------------

void CoinDrone::IntroStart() {
    SetCurrentState(States::Standby);
}

// Puts the eyes to sleep without a fade. This is also where SwitchEyes first records the open
// size, so the eyes must still have that size here.
void CoinDrone::IntroEnd() {
    SwitchEyes(true, true);
}

void CoinDrone::StandbyStart() {
    bladeSpinSpeedTarget = 0.f;
    if (engine::ParticleSystem* p = sleepParticles.get()) p->Play();
}

void CoinDrone::StandbyLoop() {
    if (!isWakeUp) return;
    SetCurrentState(States::Takeoff);
    isWakeUp = false;
}

// The battery starts on leaving Standby, so the climb already uses up part of its time.
void CoinDrone::StandbyEnd() {
    bladeSpinSpeedTarget = bladeSpinSpeedMax;
    StartCoroutine(BatteryRoutine());
    SwitchEyes(false, false);
    if (engine::ParticleSystem* p = sleepParticles.get()) p->Stop();
}

void CoinDrone::TakeoffStart() {
    StartCoroutine(TakeoffRoutine());
}

void CoinDrone::GotoCoinStart() {
    StartCoroutine(CoinHuntRoutine());
}

void CoinDrone::GotoBaseStart() {
    StartCoroutine(ReturnRoutine());
}

void CoinDrone::LandStart() {
    StartCoroutine(LandingRoutine());
}

// --- operations --------------------------------------------------------------------------------

void CoinDrone::WakeUp() {
    // A wake-up already pending is not announced again: the pad calls this every physics step.
    if (currentState != States::Standby || isWakeUp) return;
    isWakeUp = true;
    CoinDroneLinks::ReportTutorialActivation();
    CoinDroneLinks::StartCountdown(batteryMaxTime);
    // The drone woken last owns the read-out; LandingRoutine checks this before stopping the
    // countdown.
    countdownOwner_ = this;
    CoinDroneLinks::WakeUpHaptic();
}

// Ends the battery's loop and sends the drone home at the hunt's next check. It has no lasting
// effect on a sleeping drone, since BatteryRoutine clears the flag when it starts.
void CoinDrone::ForceLowBattery() {
    isLowBattery = true;
}

void CoinDrone::GatherCoin() {
    // The income upgrade's power at this coin: one bought mid-level counts at once.
    currencyAmountPerCoin = CoinDroneLinks::CurrencyAmountPerCoin();
    CoinDroneLinks::CreditCoins(currencyAmountPerCoin);
}

void CoinDrone::FindCoin() {
    CoinHandler* coin = nullptr;
    if (CoinManager* coins = CoinManager::Instance()) coin = coins->GetClosestCoin(*transform());
    targetedCoin = coin;
    // The mark is what GatheringRoutine later checks to see whether the coin is still the drone's.
    if (coin) coin->SetTarget(true);
}

// --- routines ----------------------------------------------------------------------------------

engine::Routine CoinDrone::BatteryRoutine() {
    isLowBattery = false;
    batteryTimer = batteryMaxTime;
    while (batteryTimer > 0.f && !isLowBattery) {
        batteryTimer -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Needed when the time simply ran out; after ForceLowBattery it is already set. The eyes dim
    // here, while the drone may still be in the air.
    isLowBattery = true;
    SwitchEyes(true, false);
}

engine::Routine CoinDrone::TakeoffRoutine() {
    if (!isFlying) {
        isFlying = true;
        if (engine::Transform* v = verticalRoot.get()) {
            moveTween_ = engine::Tween::MoveY(v, droneTakeoffHeight, kLiftTime)
                             .SetEase(engine::Ease::InOutSine)
                             .SetId("moveTween");
            co_await CoinDroneWaitForTween(moveTween_);
        }
    }
    SetCurrentState(States::GotoCoin);
}

engine::Routine CoinDrone::CoinHuntRoutine() {
    for (;;) {
        // Checked only between coins, so a leg already begun is flown to its end and its coins are
        // gathered before the drone turns home.
        if (isLowBattery) {
            SetCurrentState(States::GotoBase);
            // Without this return the hunt would go on beside ReturnRoutine, and both would move
            // the drone.
            co_return;
        }
        FindCoin();
        if (targetedCoin) {
            co_await GatheringRoutine();
        } else {
            // Besides spacing out the searches, this wait gives control back; with no coin about,
            // the loop would otherwise never leave the frame.
            co_await engine::WaitForSeconds(kIdleSearchInterval);
        }
    }
}

// Clears the previous leg's readings, which were measured along another direction. Taking the
// present position keeps the first frame from reading the way flown before as one jump.
void CoinDrone::BeginLeg() {
    prevDisplacements.fill(0.f);
    prevSpeeds.fill(0.f);
    prevPosition_ = CoinDroneFlat(transform()->position());
    prevSpeed_ = 0.f;
}

// Turns first, then travels, with heights ignored. The duration follows from the distance: 12
// units at a speed of 6 take 2 seconds, plus the settling time. droneMoveSpeed must be above zero,
// or the time becomes infinite and the loop below does not end.
engine::Routine CoinDrone::FlyLegRoutine(glm::vec3 target) {
    target = CoinDroneFlat(target);
    const glm::vec3 d = target - CoinDroneFlat(transform()->position());
    const float distance = glm::length(d);
    const float moveTime = distance / droneMoveSpeed;
    // Straight below the drone there is no direction to face and nothing to fly.
    const glm::vec3 direction = distance > 0.f ? d / distance : glm::vec3(0.f);
    if (distance > 0.f) {
        if (engine::Transform* y = rotateYRoot.get()) {
            // Zero yaw faces +z: a direction of (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
            const float yaw = std::atan2(direction.x, direction.z);
            const glm::quat facing = glm::angleAxis(yaw, glm::vec3(0.f, 1.f, 0.f));
            co_await CoinDroneWaitForTween(
                engine::Tween::Rotate(y, facing, kTurnTime).SetEase(engine::Ease::InOutSine));
        }
        engine::Tween::Move(transform(), target, moveTime).SetEase(engine::Ease::InOutSine);
    }
    BeginLeg();
    float timer = 0.f;
    // Counts time rather than waiting for the tween, because the tilt needs a new target every
    // frame, and for kLegSettleTime beyond the planned arrival too.
    while (timer < moveTime + kLegSettleTime) {
        timer += engine::Time::deltaTime();
        UpdateTiltTarget(direction);
        co_await engine::NextFrame();
    }
    rotateXTargetAngle = 0.f;
}

engine::Routine CoinDrone::GatheringRoutine() {
    CoinHandler* coin = targetedCoin.get();
    if (!coin) co_return;
    // Held as a Ref because the coin may be gone by the time the flight ends; it is read again
    // after the wait.
    engine::Ref<CoinHandler> leg = coin;
    // Where the coin lay when the leg began: if a character picks it up on the way, the pool
    // may hand the same coin object out somewhere else before the drone gets there.
    const glm::vec3 spot = coin->transform()->position();
    co_await FlyLegRoutine(spot);

    // Still lying where the leg was aimed (it may have rolled a little since), and still ours.
    coin = leg.get();
    const bool stillLying = coin && coin->gameObject()->activeInHierarchy() && coin->IsTargeted() &&
                            !coin->IsFlyingToDrone() &&
                            glm::length(CoinDroneFlat(coin->transform()->position() - spot)) <=
                                CoinHandler::gatherRadius;
    // If the coin is no longer there, the drone still gathers around the spot it flew to, so the
    // trip can pay off through other coins.
    const float longest =
        stillLying ? coin->GatherCoinsAround(*this) : CoinHandler::GatherCoinsAt(spot, *this);
    // Holds the drone here for the time the gathering reported before the hunt looks for its next
    // coin.
    if (longest > 0.f) co_await engine::WaitForSeconds(longest);
}

engine::Routine CoinDrone::ReturnRoutine() {
    engine::Transform* land = LandPointOf();
    const glm::vec3 home = land ? land->position() : transform()->position();
    const glm::vec3 d = CoinDroneFlat(home) - CoinDroneFlat(transform()->position());
    // Already over the pad, or without one: skips the leg and with it the settling time.
    if (glm::length(d) < 0.01f) {
        SetCurrentState(States::Land);
        co_return;
    }
    co_await FlyLegRoutine(home);
    SetCurrentState(States::Land);
}

engine::Routine CoinDrone::LandingRoutine() {
    // Cleared so that the next TakeoffRoutine lifts the drone again; while it is set, takeoff
    // skips the climb.
    isFlying = false;
    engine::Transform* land = LandPointOf();
    if (engine::Transform* v = verticalRoot.get()) {
        const float height = land ? land->position().y : 0.f;
        moveTween_ = engine::Tween::MoveY(v, height, kLiftTime)
                         .SetEase(engine::Ease::InOutSine)
                         .SetId("moveTween");
        co_await CoinDroneWaitForTween(moveTween_);
    }
    // Home before the read-out's countdown is over (the pad was destroyed): it shows the drone
    // asleep, unless another drone has been woken since.
    if (countdownOwner_.get() == this) {
        CoinDroneLinks::StopCountdown();
        countdownOwner_ = nullptr;
    }
    SetCurrentState(States::Standby);
}

// --- tilt --------------------------------------------------------------------------------------

void CoinDrone::UpdateTiltTarget(const glm::vec3& direction) {
    const float dt = engine::Time::deltaTime();
    if (!(dt > 0.f)) return;  // a paused frame has no speed to read
    const glm::vec3 p = CoinDroneFlat(transform()->position());
    // Only progress along the leg counts: sideways drift adds nothing, moving back is negative,
    // and a leg without a direction reads 0.
    const float s = glm::dot(p - prevPosition_, direction);
    PushHistory(prevDisplacements, s);
    const float speed = avgDisplacement() / dt;
    PushHistory(prevSpeeds, speed);
    const float a = engine::Clamp01(engine::InverseLerp(0.f, maxSpeedRotation, speed));
    const float b =
        engine::Clamp01(engine::InverseLerp(0.f, maxAccelRotation, std::abs(speed - prevSpeed_)));
    const float sign = speed < prevSpeed_ ? -1.f : 1.f;
    // Speed and change of speed add up. At half of maxSpeedRotation and a steady pace, the target
    // is half of maxSpeedRotationAngle; slowing down subtracts the second part, which can tip the
    // drone the other way.
    rotateXTargetAngle = maxSpeedRotationAngle * a + maxAccelRotationAngle * b * sign;
    prevPosition_ = p;
    prevSpeed_ = avgSpeed();
}

// --- eyes --------------------------------------------------------------------------------------

void CoinDrone::SwitchEyes(bool isDim, bool isInstant) {
    // Recorded again only when the number of eyes changes. Reading the scales at every switch
    // would take half-closed eyes for open ones.
    if (eyesOpenScale_.size() != eyeRenderers.size()) {
        eyesOpenScale_.clear();
        for (const auto& eye : eyeRenderers) {
            eyesOpenScale_.push_back(eye ? eye->transform()->localScale() : glm::vec3(1.f));
        }
    }
    // Stops a fade still running, which would otherwise keep writing to the same eyes.
    eyesTween_.Kill();
    const float target = isDim ? 1.f : 0.f;
    if (isInstant) {
        ApplyEyes(target);
        return;
    }
    engine::Ref<CoinDrone> self(this);
    // A fade runs the full way from the opposite end, 0 to 1 when dimming, even if it interrupts
    // another.
    eyesTween_ = engine::Tween::Value(
                     1.f - target, target,
                     [self](float p) {
                         if (CoinDrone* drone = self.get()) drone->ApplyEyes(p);
                     },
                     kEyesTime)
                     .SetEase(engine::Ease::OutSine)
                     .SetId("EyesDim")
                     .SetTarget(this);
}

// Takes 0 as fully open and 1 as fully shut.
void CoinDrone::ApplyEyes(float shut) {
    eyesTextureOffset = {0.f, engine::Lerp(minOffset, maxOffset, shut)};
    eyesTextureScale = {1.f, engine::Lerp(minTiling, maxTiling, shut)};
    // A taller texture shows less of the eye: the lids close as the scale grows.
    const float open = eyesTextureScale.y > 0.f ? minTiling / eyesTextureScale.y : 1.f;
    for (std::size_t i = 0; i < eyeRenderers.size() && i < eyesOpenScale_.size(); ++i) {
        engine::MeshRenderer* eye = eyeRenderers[i].get();
        if (!eye) continue;
        // Starts from the recorded open size, not the current one, or the eye would shrink further
        // with each step of the fade.
        glm::vec3 scale = eyesOpenScale_[i];
        scale.y *= open;
        eye->transform()->SetLocalScale(scale);
        const engine::Color& a = eyesOpenColor;
        const engine::Color& b = eyesShutColor;
        eye->color = engine::Color(engine::Lerp(a.r, b.r, shut), engine::Lerp(a.g, b.g, shut),
                                   engine::Lerp(a.b, b.b, shut), 1.f);
    }
}
