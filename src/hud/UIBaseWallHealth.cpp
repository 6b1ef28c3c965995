/*
 * Writes a wall's health ratio and the name of its base into the bar, and shows or hides the bar's
 * root; every reference is optional.
 */
#include "hud/UIBaseWallHealth.h"

#include "game/text/GameTexts.h"

const char* UIBaseWallHealth::BaseLabel(BaseType baseType) {
    switch (baseType) {
        case BaseType::Base1:
            return "hud.wall_1";
        case BaseType::Base2:
            return "hud.wall_2";
        case BaseType::Base3:
            return "hud.wall_3";
        // Null tells FillWallHealthBar to leave the previous label standing.
        default:
            return nullptr;
    }
}

void UIBaseWallHealth::Init() {
    ShowBar();
    FillWallHealthBar(1.f, BaseType::Base1);
}

void UIBaseWallHealth::ShowBar() {
    if (engine::GameObject* v = visual.get()) v->SetActive(true);
}

void UIBaseWallHealth::HideBar() {
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UIBaseWallHealth::FillWallHealthBar(float ratio, BaseType baseType) {
    // The ratio is passed on unclamped, so the caller chooses its range.
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(ratio);
    const char* label = BaseLabel(baseType);
    if (engine::Label* text = baseText.get(); text && label) text->SetText(GameTexts::Get(label));
}
