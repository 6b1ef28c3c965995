#include "enemies/NukeBaseController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "bases/BaseController.h"
#include "enemies/EnemyManager.h"
#include "enemies/NukeLinks.h"
#include "enemies/NukeWarhead.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "toolkit/save/SaveKeys.h"

CharacterHandler* NukeBaseController::player() const {
    return NukeLinks::Player();
}

float NukeBaseController::NukeCostForLevel(int level) {
    if (level < 0) {
        engine::LogError("NukeBaseController: the saved level " + std::to_string(level) +
                         " is negative; priced as the first level");
        level = 0;
    }
    return static_cast<float>(static_cast<long long>(level) * 2000 + 4000);
}

float NukeBaseController::NukeCostForLevel(int level, float cost, int templateLevel) {
    if (!(cost > 0.f)) return NukeCostForLevel(level);
    const long long past = std::max(0LL, static_cast<long long>(level) - templateLevel);
    return static_cast<float>(static_cast<double>(cost) + static_cast<double>(past) * 2000.0);
}

std::string NukeBaseController::RemainingText(float remaining) {
    const long long whole = std::isfinite(remaining) ? std::llround(std::max(remaining, 0.f)) : 0;
    return GameTexts::Format("price.remaining", whole);
}

float NukeBaseController::LoadSavedPaidAmount(float cost) {
    const float saved = engine::Prefs::GetFloat(SaveKeys::NukePaidAmount, 0.f);
    if (!std::isfinite(saved) || saved < 0.f) {
        engine::LogError("NukeBaseController: the saved \"NukePaidAmount\" " +
                         std::to_string(saved) + " is not a paid amount; starting from 0");
        return 0.f;
    }
    // More than the price cannot have been paid for this level; the whole price was.
    return std::min(saved, cost);
}

bool NukeBaseController::TakesPayments() const {
    if (!isUsable || isRocketLaunchSequenceStarted) return false;
    const BaseController* base = baseController.get();
    return !base || !base->IsDestroyed();
}

void NukeBaseController::Start() {
    NukeLinks::SetNukeCameraTarget(nukeLaunchCamTarget.get());
    NukeLinks::SetNukeWatchCameraTarget(nukeWatchCamTarget.get());
    levelCompleteSub_ = GameManager::OnLevelComplete.Subscribe([this] { OnLevelCompleted(); });
    paidAmountSub_ = OnNukePaidAmountChanged.Subscribe([this](float amount) {
        if (isRocketLaunchSequenceStarted || amount == paidAmount) return;
        paidAmount = std::min(amount, nukeCost);
        UpdateVisuals();
    });
    nukeCost = NukeCostForLevel(NukeLinks::CurrentLevel(), templateCost, templateLevel);
    payAmount = nukeCost * 0.01f;
    paidAmount = LoadSavedPaidAmount(nukeCost);
    UpdateVisuals();
}

void NukeBaseController::Update() {
    // A pad that takes no payments (its base lost) hides its price; the one that launches
    // keeps its ring.
    const bool show = TakesPayments() || isRocketLaunchSequenceStarted;
    if (show != priceShown_) {
        priceShown_ = show;
        if (engine::GameObject* v = priceVisual.get()) v->SetActive(show);
    }
}

void NukeBaseController::OnLevelCompleted() {
    engine::Prefs::SetFloat(SaveKeys::NukePaidAmount, 0.f);
}

void NukeBaseController::PayCheck() {
    payTimer += engine::Time::fixedDeltaTime();
    if (payTimer < payInterval) return;
    payTimer = 0.f;
    PayWithCoin();
}

void NukeBaseController::PayWithCoin() {
    if (!TakesPayments()) return;
    const double remaining = static_cast<double>(remainingAmount());
    if (remaining > 0.0) {
        const double balance = NukeLinks::CoinBalance();
        if (balance <= 0.0) {
            ShowRefusal(NoCoinsText);
            return;
        }
        const double step = std::min({static_cast<double>(payAmount), balance, remaining});
        if (step <= 0.0) return;
        // The last step pays exactly the rest, so rounding can never leave a sliver unpaid.
        paidAmount = step >= remaining ? nukeCost : paidAmount + static_cast<float>(step);
        NukeLinks::ChargeCoins(step);
        engine::Prefs::SetFloat(SaveKeys::NukePaidAmount, paidAmount);
        OnNukePaidAmountChanged.Invoke(paidAmount);
        if (engine::Image* fill = fillImage.get()) {
            NukeLinks::PlayerThrowPaymentCoin(fill->transform()->position());
        } else {
            NukeLinks::PlayerThrowPaymentCoin(transform()->position());
        }
        UpdateVisuals();
    }
    // Also reached with nothing left to pay: a price paid in full before the game was left
    // during the launch launches again without charging twice.
    if (paidAmount >= nukeCost) {
        paidAmount = 0.f;
        UpdateVisuals();
        LaunchNuke();
        NukeLinks::PlayerSetNukeTriggered();
    }
}

void NukeBaseController::ShowRefusal(const char* why) {
    if (refusal_ == why || !TakesPayments()) return;
    refusal_ = why;
    if (engine::Label* text = remainingCoinText.get()) text->SetText(GameTexts::Get(why));
}

void NukeBaseController::ClearRefusal() {
    if (!refusal_) return;
    UpdateVisuals();
}

void NukeBaseController::UpdateVisuals() {
    refusal_ = nullptr;
    if (engine::Image* fill = fillImage.get()) {
        fill->SetFillAmount(nukeCost > 0.f ? std::clamp(paidAmount / nukeCost, 0.f, 1.f) : 0.f);
    }
    if (engine::Label* text = remainingCoinText.get())
        text->SetText(RemainingText(remainingAmount()));
}

void NukeBaseController::LaunchNuke() {
    if (isRocketLaunchSequenceStarted) return;
    isRocketLaunchSequenceStarted = true;
    if (engine::Label* text = remainingCoinText.get()) text->gameObject()->SetActive(false);
    NukeLinks::PlayerSetMovable(false);
    StartCoroutine(LaunchRoutine());
    if (EnemyManager::HasInstance()) EnemyManager::Instance()->SpawnNukeWave();
    NukeLinks::NukeLaunchHaptic();
    NukeLinks::PlaySound(Sounds::NukeLaunch);
}

engine::Routine NukeBaseController::LaunchRoutine() {
    // Each base has a pad, and each pointed the views at its own launcher when it started;
    // the one that launches takes them back.
    NukeLinks::SetNukeCameraTarget(nukeLaunchCamTarget.get());
    NukeLinks::SetNukeWatchCameraTarget(nukeWatchCamTarget.get());
    if (NukeWarhead* w = warhead.get())
        NukeLinks::SetWarheadCameraTarget(w->warheadCamTarget.get());

    // 1. The launcher in view.
    NukeLinks::ChangeCamera(CameraType::NukeLaunch);
    co_await engine::WaitForSeconds(kLaunchCameraSeconds);

    // 2. Aim: turn to face the target across the ground, tilt up.
    engine::Transform* target = nukeLaunchTargetPoint.get();
    if (engine::Transform* yaw = rotationRootY.get(); yaw && target) {
        glm::vec3 flat = target->position() - yaw->position();
        flat.y = 0.f;
        if (glm::dot(flat, flat) > 1e-8f) {
            engine::Tween::Rotate(yaw, engine::LookRotation(glm::normalize(flat)), kAimSeconds)
                .SetEase(engine::Ease::InOutSine);
        }
    }
    if (engine::Transform* pitch = rotationRootX.get()) {
        engine::Tween::LocalRotate(pitch, engine::Euler(kLaunchPitch, 0.f, 0.f), kAimSeconds)
            .SetEase(engine::Ease::InOutSine);
    }
    co_await engine::WaitForSeconds(kAfterAimSeconds);

    // 3. The warhead flies.
    NukeLinks::ChangeCamera(CameraType::NukeWarhead);
    NukeWarhead* w = warhead.get();
    if (w && target) {
        targetHitSub_ = w->OnTargetHit.Subscribe([this] { OnTargetHit(); });
        if (engine::GameObject* resting = restingMissile.get()) resting->SetActive(false);
        w->LaunchNuke(target);
    } else {
        engine::LogError("NukeBaseController: no warhead or target; the strike lands at once");
        isTargetHit = true;
    }
    co_await engine::WaitUntil([this] { return isTargetHit; });
    targetHitSub_.Reset();

    // 4. The blast. The crowd falls with it, not when the ground has stopped shaking: a
    // zombie still walking under the fireball reads as one the strike missed.
    if (engine::ParticleSystem* blast = nukeParticle.get()) blast->Play();
    if (engine::AudioSource* sound = explosionSound.get()) sound->Play();
    if (EnemyManager::HasInstance()) EnemyManager::Instance()->KillAllEnemies(false);
    NukeLinks::ChangeCamera(CameraType::NukeWatch);
    co_await engine::WaitForSeconds(kWatchSeconds);

    // 5. The ground shakes.
    NukeLinks::ShakeCamera(kShakeSeconds, kShakeIntensity);
    co_await engine::WaitForSeconds(kAfterShakeSeconds);

    // 6. The level is won; a zombie that came out after the blast dies with the rest.
    if (EnemyManager::HasInstance()) EnemyManager::Instance()->KillAllEnemies(false);
    NukeLinks::LevelCompleted();
}
