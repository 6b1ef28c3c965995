// The health bar of the wall of the base the player is in, labelled with the base.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/SharedTypes.h"
#include "toolkit/singleton/MonoSingleton.h"

class UIBaseWallHealth : public MonoSingleton<UIBaseWallHealth> {
    LW_COMPONENT(UIBaseWallHealth)

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Label> baseText;
    engine::Ref<engine::GameObject> visual;  // the bar's root

    // Shows the bar full for Base1.
    void Init();
    void ShowBar();
    void HideBar();
    // The fill, and the label for Base1..Base3 ("墙 1 " ...); other types change only the fill.
    void FillWallHealthBar(float ratio, BaseType baseType);
    // The label of a base, or null for a type without one.
    static const char* BaseLabel(BaseType baseType);  // the label's text key
};
