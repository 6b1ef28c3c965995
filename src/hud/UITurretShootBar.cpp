/*
 * Pops the charge bar in and out and sets its fill, dropping calls that would repeat the current
 * state.
 */
#include "hud/UITurretShootBar.h"

void UITurretShootBar::Awake() {
    MonoSingleton<UITurretShootBar>::Awake();
    Bind();
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UITurretShootBar::Bind() {
    pop_.owner = this;
    pop_.root = visual;
    pop_.animated = visual ? visual->transform() : nullptr;
    pop_.duration = 0.3f;
}

void UITurretShootBar::Init() {
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UITurretShootBar::Open() {
    Bind();
    // The root stays active until a close has finished, so an Open during the closing animation
    // returns here too.
    if (pop_.isOpening || pop_.IsShown()) return;
    pop_.Open();
}

void UITurretShootBar::Close() {
    Bind();
    if (pop_.isClosing || !pop_.IsShown()) return;
    pop_.Close();
}

void UITurretShootBar::FillBar(float ratio) {
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(ratio);
}
