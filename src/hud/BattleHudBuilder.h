// Builds the battle read-outs on a screen canvas (the in-game panel's read-out area): the
// wall and nest health bars at the top, the coin-drone countdown, the turret ammunition
// count, charge bar and reload prompt above the bottom, and the listener that initialises
// them when the in-game panel appears. Opens its own activation batch.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class UIBaseWallHealth;
class UIBattleReadouts;
class UIClearBaseText;
class UICoinDroneText;
class UIReloadText;
class UITurretBulletText;
class UITurretShootBar;
class UIWarDroneText;
class UIZombieNestHealtBar;

struct BattleHudObjects {
    engine::GameObject* root = nullptr;  // "BattleHud"
    UIBaseWallHealth* wallHealth = nullptr;
    UIZombieNestHealtBar* nestHealth = nullptr;
    UICoinDroneText* coinDroneText = nullptr;
    UIReloadText* reloadText = nullptr;
    UITurretBulletText* bulletText = nullptr;
    UITurretShootBar* shootBar = nullptr;
    UIClearBaseText* clearBaseText = nullptr;
    UIWarDroneText* warDroneText = nullptr;
    UIBattleReadouts* readouts = nullptr;
};

// `parent` is a transform under a screen-space canvas (with a RectTransform).
BattleHudObjects BuildBattleHud(engine::Transform* parent);
