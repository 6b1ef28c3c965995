/*
 * Formats the ammunition count into a label and opens or closes its area with a pop-in. Text and
 * visibility are handled apart, so a count that arrives while the area is hidden still reaches the
 * label.
 */
#include "hud/UITurretBulletText.h"

#include <string>

#include "game/text/GameTexts.h"

void UITurretBulletText::Awake() {
    MonoSingleton<UITurretBulletText>::Awake();
    Bind();
}

void UITurretBulletText::Bind() {
    pop_.owner = this;
    pop_.root = area;
    pop_.animated = area ? area->transform() : nullptr;
    pop_.duration = 1.f;
}

void UITurretBulletText::Init() {
    // bulletAmount is not reset here, so the hidden label carries the last known count.
    UpdateText();
    if (engine::GameObject* a = area.get()) a->SetActive(false);
}

void UITurretBulletText::Open() {
    Bind();
    pop_.Open();
}

void UITurretBulletText::Close() {
    Bind();
    pop_.Close();
}

void UITurretBulletText::UpdateBulletAmount(int count) {
    bulletAmount = count;
    UpdateText();
}

void UITurretBulletText::UpdateText() {
    if (engine::Label* text = bulletAmountText.get()) {
        text->SetText(GameTexts::Format("hud.bullets", bulletAmount));
    }
}
