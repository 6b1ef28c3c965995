/*
 * Forwards the bases' calls to the managers, areas and saved values that answer them. Nothing is
 * cached here: targets are looked up again on each call, so one may appear or go between calls.
 * When a target pointer is null, commands do nothing and yes-or-no queries answer false.
 */
#include "bases/BaseLinks.h"

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/BaseController.h"
#include "bases/BaseManager.h"
#include "characters/CharacterHandler.h"
#include "drones/CoinDroneBase.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/SharedTypes.h"
#include "game/session/SaveData.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"
#include "tutorial/TutorialManager.h"

namespace BaseLinks {

bool IsAnyWaveAlive() {
    const EnemyManager* manager = EnemyManager::Instance();
    return manager && manager->IsAnyWaveAlive();
}

void KillAllEnemies() {
    if (EnemyManager* manager = EnemyManager::Instance()) manager->KillAllEnemies(false);
}

void SetEnemySpeedIncreaseable() {
    if (EnemyManager* manager = EnemyManager::Instance()) manager->SetEnemySpeedIncreaseable();
}

namespace {
// Prefers the nest registered with BaseManager and searches the scene only when there is none. The
// found nest is not stored, so the search repeats until one registers. The result can still be
// null, which both callers check.
EnemyForest* LevelNest() {
    EnemyForest* forest = nullptr;
    if (BaseManager* manager = BaseManager::Instance()) forest = manager->GetEnemyForest();
    // A base found lost at start may run before the nest has registered itself.
    if (!forest) forest = engine::FindObjectOfType<EnemyForest>();
    return forest;
}
}  // namespace

void MoveNest(const glm::vec3& position) {
    if (EnemyForest* forest = LevelNest()) forest->MoveNest(position);
}

void NotifyBaseLost() {
    if (EnemyForest* forest = LevelNest()) forest->BaseLost();
}

float WallHealthPower() {
    return static_cast<float>(PermaUpgradeManager::GetPower(UpgradeType::WallHealth));
}

bool IsTutorialWallGuarded() {
    // The tutorial's own reading of its saved progress: finished once stored so, or on any
    // level after the first.
    const bool finished =
        KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false) || SaveData::CurrentLevel() > 0;
    if (finished) return false;
    // The saved step is a plain integer compared with the enum's order, so reordering
    // TutorialStates changes what existing saves mean. The CoinDroneActivate step itself still
    // counts as guarded.
    const int state = engine::Prefs::GetInt(SaveKeys::CurrentTutorialState, 0);
    return state <= static_cast<int>(TutorialStates::CoinDroneActivate);
}

void UpdatePlayerDronePositioning() {
    if (CharacterHandler* player = CharacterHandler::Player())
        player->UpdateDronePositioning(false);
}

// A base without that area cannot afford it.
bool CanAffordAICarrier(const BaseController& base) {
    const AICarrierArea* area = base.aiCarrierArea.get();
    // The exact sum is enough: with 50 left to pay, 50 coins pass and 49 do not.
    return area && CurrencyManager::GetAmount(CurrencyType::Coin) >= area->RemainingAmount();
}

bool CanAffordAITurret(const BaseController& base) {
    const AITurretArea* area = base.aiTurretArea.get();
    // Tested on its own against the same coins: with 60 coins and 50 and 40 left at the two areas,
    // both queries answer true though the coins cover only one.
    return area && CurrencyManager::GetAmount(CurrencyType::Coin) >= area->RemainingAmount();
}

bool IsCoinDroneAwake(const BaseController& base) {
    const CoinDroneBase* pad = base.coinDroneBase.get();
    return pad && pad->IsCoinDroneAwake();
}

void ReportAmmoHelperActivated() {
    // The step and the member passed with it must belong together; the two reports differ only in
    // this pair.
    TutorialManager::ReportIfAt(TutorialStates::HelperAmmo,
                                &TutorialManager::IsAmmoHelperActivated);
}

void ReportTurretHelperActivated() {
    TutorialManager::ReportIfAt(TutorialStates::HelperTurret,
                                &TutorialManager::IsTurretHelperActivated);
}

}  // namespace BaseLinks
