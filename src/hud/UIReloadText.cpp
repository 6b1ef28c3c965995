/*
 * Shows and hides the reload prompt with a pop-in, pointing it at the current root and label just
 * before each use.
 */
#include "hud/UIReloadText.h"

void UIReloadText::Awake() {
    MonoSingleton<UIReloadText>::Awake();
    Bind();
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UIReloadText::Bind() {
    pop_.owner = this;
    pop_.root = visual;
    pop_.animated = reloadText ? reloadText->transform() : nullptr;
    pop_.duration = 1.f;
}

void UIReloadText::Show() {
    Bind();
    pop_.Open();
}

void UIReloadText::Close() {
    Bind();
    pop_.Close();
}
