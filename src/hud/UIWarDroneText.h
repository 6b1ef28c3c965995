// The war-drone count read-out; a placeholder that shows nothing.
#pragma once

#include "engine/ui/Label.h"
#include "toolkit/singleton/MonoSingleton.h"

class UIWarDroneText : public MonoSingleton<UIWarDroneText> {
    LW_COMPONENT(UIWarDroneText)

    engine::Ref<engine::Label> droneAmountText;
    int droneAmount = 0;

    void Init() {}
    void UpdateDroneAmount(int /*count*/) {}
    void UpdateText() {}
};
