// The charge bar that fills during a mounted turret's delay before its first shot.
#pragma once

#include "engine/ui/Image.h"
#include "hud/UIPopIn.h"
#include "toolkit/singleton/MonoSingleton.h"

class UITurretShootBar : public MonoSingleton<UITurretShootBar> {
    LW_COMPONENT(UITurretShootBar)

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::GameObject> visual;  // root and animated transform

    bool isOpening() const { return pop_.isOpening; }
    bool isClosing() const { return pop_.isClosing; }

    // Hidden.
    void Init();
    // Not while already shown; Close not while hidden.
    void Open();
    void Close();
    void FillBar(float ratio);

    void Awake() override;

private:
    void Bind();
    UIPopIn pop_;
};
