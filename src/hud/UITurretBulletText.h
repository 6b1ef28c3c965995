// The mounted turret's ammunition count ("X 12").
#pragma once

#include "engine/ui/Label.h"
#include "hud/UIPopIn.h"
#include "toolkit/singleton/MonoSingleton.h"

class UITurretBulletText : public MonoSingleton<UITurretBulletText> {
    LW_COMPONENT(UITurretBulletText)

    engine::Ref<engine::Label> bulletAmountText;
    engine::Ref<engine::GameObject> area;  // root and animated transform

    int bulletAmount = 0;
    bool isClosing() const { return pop_.isClosing; }
    bool isOpening() const { return pop_.isOpening; }

    // Text refreshed, area hidden.
    void Init();
    void Open();
    void Close();
    void UpdateBulletAmount(int count);
    void UpdateText();

    void Awake() override;

private:
    void Bind();
    UIPopIn pop_;
};
