// The calls the coin drone makes into other subsystems (the economy, the session, the HUD, the
// haptics and the tutorial), in one place. Each one is safe when its counterpart is missing
// from the scene.
#pragma once

#include "game/session/GameStates.h"

namespace CoinDroneLinks {

// What one gathered coin is worth: the PlayerIncome power plus the game's bonus per coin,
// doubled on the first level (the same value the player gets for a coin picked up by hand).
double CurrencyAmountPerCoin();
// Books coins on the player's coin balance.
void CreditCoins(double amount);
// The session's state.
GameStates CurrentGameState();
// The battery read-out counts down from `seconds`.
void StartCountdown(float seconds);
// The battery read-out shows the drone asleep.
void StopCountdown();
// The light buzz of a waking drone.
void WakeUpHaptic();
// Tells the tutorial the drone was woken during its coin-drone step.
void ReportTutorialActivation();

}  // namespace CoinDroneLinks
