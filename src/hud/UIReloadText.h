// The reload prompt, shown while the mounted turret has no ammunition.
#pragma once

#include "engine/ui/Label.h"
#include "hud/UIPopIn.h"
#include "toolkit/singleton/MonoSingleton.h"

class UIReloadText : public MonoSingleton<UIReloadText> {
    LW_COMPONENT(UIReloadText)

    engine::Ref<engine::Label> reloadText;   // the animated transform
    engine::Ref<engine::GameObject> visual;  // the root

    bool isClosing() const { return pop_.isClosing; }
    bool isOpening() const { return pop_.isOpening; }

    void Show();
    void Close();

    void Awake() override;

private:
    void Bind();
    UIPopIn pop_;
};
