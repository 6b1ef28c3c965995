/*
 * Shows, hides and fills a health bar; the fill does not depend on visibility, so Init can set it
 * before hiding.
 */
#include "hud/UIZombieNestHealtBar.h"

void UIZombieNestHealtBar::Init() {
    FillWallHealthBar(1.f);
    HideBar();
}

void UIZombieNestHealtBar::ShowBar() {
    if (engine::GameObject* v = visual.get()) v->SetActive(true);
}

void UIZombieNestHealtBar::HideBar() {
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UIZombieNestHealtBar::FillWallHealthBar(float ratio) {
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(ratio);
}
