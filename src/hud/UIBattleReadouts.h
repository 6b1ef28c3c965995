// Initialises the battle read-outs each time the in-game panel appears, in the panel's order:
// base wall health, nest health bar, war-drone text, turret shot bar, turret ammunition text,
// wave button, coin-drone text.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class UIBattleReadouts : public engine::Component {
    LW_COMPONENT(UIBattleReadouts)

    void OnEnable() override;
    void OnDisable() override;

    // Every read-out's Init, in order; missing ones are skipped.
    static void InitAll();

private:
    engine::Subscription subscription_;
};
