#include "bases/BaseLinks.h"

#include "engine/prefs/Prefs.h"
#include "game/SharedTypes.h"
#include "game/session/SaveData.h"
#include "toolkit/save/KorvelPrefs.h"
#include "toolkit/save/SaveKeys.h"

// The zombie registry, the nest, the upgrades and the player are wired here as their
// subsystems land; until then each read gives its neutral value.

namespace BaseLinks {

bool IsAnyWaveAlive() { return false; }

void KillAllEnemies() {}

void SetEnemySpeedIncreaseable() {}

void MoveNest(const glm::vec3& /*position*/) {}

float WallHealthPower() { return 100.f; }

bool IsTutorialWallGuarded() {
    // The tutorial's own reading of its saved progress: finished once stored so, or on any
    // level after the first.
    const bool finished =
        KorvelPrefs::GetBool(SaveKeys::IsTutorialFinished, false) || SaveData::CurrentLevel() > 0;
    if (finished) return false;
    const int state = engine::Prefs::GetInt(SaveKeys::CurrentTutorialState, 0);
    return state <= static_cast<int>(TutorialStates::CoinDroneActivate);
}

void UpdatePlayerDronePositioning() {}

bool CanAffordAICarrier(const BaseController& /*base*/) { return false; }

bool CanAffordAITurret(const BaseController& /*base*/) { return false; }

bool IsCoinDroneAwake(const BaseController& /*base*/) { return false; }

}  // namespace BaseLinks
