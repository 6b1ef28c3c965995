/*
 * Forwards the strike's requests to the static interfaces of the other subsystems and holds no
 * state of its own. The calls that need the player's character look it up afresh each time and do
 * nothing, or return null, while there is none. The others pass straight through, so any check of
 * state or price is up to the caller.
 */
#include "enemies/NukeLinks.h"

#include "characters/CharacterHandler.h"
#include "characters/input/InputManager.h"
#include "economy/CurrencyManager.h"
#include "game/audio/HapticManager.h"
#include "game/audio/SoundManager.h"
#include "game/camera/CameraManager.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "tutorial/TutorialManager.h"

namespace NukeLinks {

CharacterHandler* Player() {
    return CharacterHandler::Player();
}

BaseController* PlayerBase() {
    CharacterHandler* p = Player();
    return p ? p->CurrentBase() : nullptr;
}

void PlayerThrowPaymentCoin(const glm::vec3& towards) {
    if (CharacterHandler* p = Player()) p->InstantiatePaymentCoin(towards);
}

void PlayerSetNukeTriggered() {
    if (CharacterHandler* p = Player()) p->SetNukeTriggered();
}

void PlayerSetMovable(bool movable) {
    if (CharacterHandler* p = Player()) p->SetMovable(movable);
}

double CoinBalance() {
    return CurrencyManager::GetAmount(CurrencyType::Coin);
}

// The sign is turned here: a charge of 50 goes out as an add of -50. The balance is not compared
// with the amount at this point.
void ChargeCoins(double amount) {
    CurrencyManager::CurrencyAdd(-amount, CurrencyType::Coin);
}

GameStates CurrentGameState() {
    return GameManager::CurrentState();
}

int CurrentLevel() {
    return SaveData::CurrentLevel();
}

void LevelCompleted() {
    GameManager::LevelCompleted();
}

// Steering by keys counts as a touch too, so NukeSensor holds back payment for either kind of
// input.
bool IsAnySideTouching() {
    return InputManager::LeftSideTouchingRegardless() ||
           InputManager::RightSideTouchingRegardless() || InputManager::KeysSteering();
}

void SetNukeCameraTarget(engine::Transform* target) {
    CameraManager::SetNukeCameraTarget(target);
}

void SetNukeWatchCameraTarget(engine::Transform* target) {
    CameraManager::SetNukeWatchCameraTarget(target);
}

void SetWarheadCameraTarget(engine::Transform* target) {
    CameraManager::SetWarheadCameraTarget(target);
}

void ChangeCamera(CameraType type) {
    CameraManager::ChangeCamera(type);
}

void ShakeCamera(float seconds, float intensity) {
    CameraManager::Shake(seconds, intensity);
}

void PlaySound(Sounds sound) {
    SoundManager::PlaySound(sound);
}

void NukeLaunchHaptic() {
    HapticManager::NukeLaunchHaptic();
}

// The check is handed over as a function and not called here. NukeSensor reports on each
// qualifying trigger step, so repeated calls are normal.
void ReportNukeReached() {
    TutorialManager::ReportIfAt(TutorialStates::Nuke, &TutorialManager::IsNukeReached);
}

}  // namespace NukeLinks
