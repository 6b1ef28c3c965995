#include "hud/UIBaseWallHealth.h"

const char* UIBaseWallHealth::BaseLabel(BaseType baseType) {
    switch (baseType) {
        case BaseType::Base1: return "墙 1 ";
        case BaseType::Base2: return "墙 2 ";
        case BaseType::Base3: return "墙 3 ";
        default: return nullptr;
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
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(ratio);
    const char* label = BaseLabel(baseType);
    if (engine::Label* text = baseText.get(); text && label) text->SetText(label);
}
