/*
 * Puts the drone's dealings with the rest of the game behind plain functions: coin value and
 * credit, game state, battery read-out, haptics and tutorial. Nothing is stored here, so each call
 * asks the managers afresh. Upgrades, currency and read-out are used only if their instance
 * exists; without them income counts as 1 and the other calls are skipped.
 */
#include "drones/CoinDroneLinks.h"

#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "game/audio/HapticManager.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "game/settings/SettingsManager.h"
#include "hud/UICoinDroneText.h"
#include "tutorial/TutorialManager.h"

namespace CoinDroneLinks {

double CurrencyAmountPerCoin() {
    const double income = PermaUpgradeManager::HasInstance()
                              ? PermaUpgradeManager::GetPower(UpgradeType::PlayerIncome)
                              : 1.0;
    double amount = income + static_cast<double>(SettingsManager::GameSettings().BonusCoinAmount);
    // Doubling comes after the bonus is added, so level 0 doubles both: income 3 and bonus 2 give
    // 10 there, 5 elsewhere.
    if (SaveData::CurrentLevel() == 0) amount *= 2.0;
    return amount;
}

void CreditCoins(double amount) {
    SoundManager::PlaySound(Sounds::Coin);  // a coin gathered
    if (CurrencyManager::HasInstance()) CurrencyManager::CurrencyAdd(amount, CurrencyType::Coin);
}

GameStates CurrentGameState() {
    return GameManager::CurrentState();
}

void StartCountdown(float seconds) {
    if (UICoinDroneText::HasInstance()) UICoinDroneText::Instance()->SetCountDown(seconds);
}

void StopCountdown() {
    if (UICoinDroneText::HasInstance()) UICoinDroneText::Instance()->Init();
}

void WakeUpHaptic() {
    HapticManager::CoinDroneHaptic();
}

void ReportTutorialActivation() {
    TutorialManager::ReportIfAt(TutorialStates::CoinDroneActivate,
                                &TutorialManager::IsCoinDroneActivated);
}

}  // namespace CoinDroneLinks
