#include "hud/UIBattleReadouts.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/TypeSieve.h"
#include "game/ui/ScreenHooks.h"
#include "hud/UIBaseWallHealth.h"
#include "hud/UICoinDroneText.h"
#include "hud/UIEnemyWaveHandler.h"
#include "hud/UITurretBulletText.h"
#include "hud/UITurretShootBar.h"
#include "hud/UIWarDroneText.h"
#include "hud/UIZombieNestHealtBar.h"

namespace {

// What World::FindObjectOfType<T>(true) finds (the first T in scene and object order, its
// object active or not, not destroyed), each class type-tested once instead of a type test
// per component: the panel's appearance walks the whole world once per read-out.
template <class T>
T* Find() {
    static const engine::TypeSieve<T> sieve;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    for (const auto& scene : w->scenes()) {
        for (const auto& object : scene->objects()) {
            for (const auto& c : object->components()) {
                T* t = sieve.Cast(c.get());
                // The object's own look-up skips a destroyed one: the first T it gives is
                // this one only when this one is still there.
                if (t && object->template GetComponent<T>() == t) return t;
            }
        }
    }
    return nullptr;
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
