// The level number on the interface, counted from 1: " LVL. 3", or just "3".
#pragma once

#include "engine/scene/Object.h"
#include "hud/UiElement.h"

namespace engine {
class Label;
}

class UiLevelUpdater : public UiElement {
    LW_COMPONENT(UiLevelUpdater)

    engine::Ref<engine::Label> levelText;
    bool addLevelText = true;

    // The text for a zero-based level number.
    std::string LevelText(int level) const;

    void OnEnable() override;
};
