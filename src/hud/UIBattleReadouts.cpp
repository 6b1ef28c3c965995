#include "hud/UIBattleReadouts.h"

#include "game/ui/ScreenHooks.h"
#include "hud/UIBaseWallHealth.h"
#include "hud/UICoinDroneText.h"
#include "hud/UIEnemyWaveHandler.h"
#include "hud/UITurretBulletText.h"
#include "hud/UITurretShootBar.h"
#include "hud/UIWarDroneText.h"
#include "hud/UIZombieNestHealtBar.h"

namespace {

template <class T>
T* Find() {
    engine::World* w = engine::World::Current();
    return w ? w->FindObjectOfType<T>(true) : nullptr;
}

}  // namespace

void UIBattleReadouts::OnEnable() {
    subscription_ = ScreenHooks::OnBattleReadoutsInitialize.Subscribe([] { InitAll(); });
}

void UIBattleReadouts::OnDisable() {
    subscription_.Reset();
}

void UIBattleReadouts::InitAll() {
    if (auto* e = Find<UIBaseWallHealth>()) e->Init();
    if (auto* e = Find<UIZombieNestHealtBar>()) e->Init();
    if (auto* e = Find<UIWarDroneText>()) e->Init();
    if (auto* e = Find<UITurretShootBar>()) e->Init();
    if (auto* e = Find<UITurretBulletText>()) e->Init();
    if (auto* e = Find<UIEnemyWaveHandler>()) e->Init();
    if (auto* e = Find<UICoinDroneText>()) e->Init();
}
