// The nest's health bar, shown while the player is at the forest edge.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "toolkit/singleton/MonoSingleton.h"

class UIZombieNestHealtBar : public MonoSingleton<UIZombieNestHealtBar> {
    LW_COMPONENT(UIZombieNestHealtBar)

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::GameObject> visual;

    // Full and hidden.
    void Init();
    void ShowBar();
    void HideBar();
    void FillWallHealthBar(float ratio);
};
