// Where the nuclear strike reaches the other parts of the game: the player's character, the
// coin balance, the cameras, the session, the input and the haptics. Each call into another
// subsystem is written once, here.
#pragma once

#include <glm/vec3.hpp>

#include "game/SharedTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/camera/CameraType.h"
#include "game/session/GameStates.h"

namespace engine {
class Transform;
}  // namespace engine
class BaseController;
class CharacterHandler;

namespace NukeLinks {

// --- the player's character -------------------------------------------------------------
CharacterHandler* Player();
// The base the player stands in, or null.
BaseController* PlayerBase();
// The player throws one payment coin towards the position.
void PlayerThrowPaymentCoin(const glm::vec3& towards);
// From now on the player cannot be killed (and the wave button closes).
void PlayerSetNukeTriggered();
void PlayerSetMovable(bool movable);

// --- coins ------------------------------------------------------------------------------
double CoinBalance();
// Takes `amount` coins off the balance.
void ChargeCoins(double amount);

// --- session and input --------------------------------------------------------------------
GameStates CurrentGameState();
int CurrentLevel();
void LevelCompleted();
// A finger is down on the left or the right side of the screen.
bool IsAnySideTouching();

// --- cameras and haptics ------------------------------------------------------------------
void SetNukeCameraTarget(engine::Transform* target);
void SetNukeWatchCameraTarget(engine::Transform* target);
void SetWarheadCameraTarget(engine::Transform* target);
void ChangeCamera(CameraType type);
void ShakeCamera(float seconds, float intensity);
void NukeLaunchHaptic();
void PlaySound(Sounds sound);

// --- tutorial -----------------------------------------------------------------------------
// The player stands on the pad (the tutorial listens only at its last step).
void ReportNukeReached();

}  // namespace NukeLinks
