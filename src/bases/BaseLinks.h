// The calls the bases make into other subsystems (the nest and the zombie registry, the
// upgrades, the coins, the tutorial, the player, turrets, pads and pay areas), in one place.
// Each one is safe when its counterpart is missing from the scene.
#pragma once

#include <glm/vec3.hpp>

class BaseController;

namespace BaseLinks {

// A zombie wave is running.
bool IsAnyWaveAlive();
// Every living zombie dies, dropping nothing, and a wave still spawning is cancelled.
void KillAllEnemies();
// Zombies speed up from now on (the last base's wall is down).
void SetEnemySpeedIncreaseable();
// The level's nest glides to `position`.
void MoveNest(const glm::vec3& position);
// A base in front of the last fell in play: the running wave ends as a loss.
void NotifyBaseLost();
// The power of the WallHealth upgrade.
float WallHealthPower();
// The tutorial is not finished and has not passed its CoinDroneActivate step.
bool IsTutorialWallGuarded();
// The player refreshes where its war drones park.
void UpdatePlayerDronePositioning();

// Reads of the base's buildings that other subsystems own: the player's coins cover what is
// left to pay at the helper area; the coin drone is awake.
bool CanAffordAICarrier(const BaseController& base);
bool CanAffordAITurret(const BaseController& base);
bool IsCoinDroneAwake(const BaseController& base);

// Tells the tutorial that a helper was bought (it listens only at its matching step).
void ReportAmmoHelperActivated();
void ReportTurretHelperActivated();

}  // namespace BaseLinks
