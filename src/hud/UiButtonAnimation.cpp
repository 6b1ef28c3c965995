/*
 * Changes a button's sprite, label position or scale in answer to pointer events and to changes in
 * whether it can be pressed. Start records the resting look before it subscribes, so the handlers
 * have values to go back to. Update polls the interactable state, and pressShown_ makes a release
 * undo only a press that was shown.
 */
#include "hud/UiButtonAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

engine::Button* UiButtonAnimation::TheButton() const {
    if (engine::Button* b = button.get()) return b;
    return GetComponent<engine::Button>();
}

engine::Image* UiButtonAnimation::TheImage() const {
    if (engine::Image* i = image.get()) return i;
    return GetComponent<engine::Image>();
}

void UiButtonAnimation::ShowSprite(const std::string& sprite) const {
    if (engine::Image* i = TheImage()) i->SetSprite(sprite);
}

bool UiButtonAnimation::ButtonInteractable() const {
    const engine::Button* b = TheButton();
    return b && b->IsInteractable();
}

void UiButtonAnimation::Start() {
    engine::Image* img = TheImage();
    startSprite = img ? img->sprite() : std::string();
    // For a Pressed button the sprite found at Start replaces any configured normalSprite, and
    // releases go back to it.
    if (isPressed()) normalSprite = startSprite;
    if (useText) {
        if (engine::RectTransform* t = text.get()) textStartPos = t->anchoredPosition();
    }
    engine::Button* b = TheButton();
    if (isScale() && b) startScale = b->transform()->localScale();
    // Update reacts only to a change from this value, so a button that starts out disabled needs
    // its sprite set here.
    lastInteractableStatus = ButtonInteractable();
    if (!lastInteractableStatus && !disableSprite.empty()) ShowSprite(disableSprite);
    if (b) {
        downSubscription_ = b->onPointerDown.Subscribe([this] { OnPointerDown(); });
        upSubscription_ = b->onPointerUp.Subscribe([this] { OnPointerUp(); });
    }
    isInitialized = true;
}

void UiButtonAnimation::OnEnable() {
    // Before Start has run, normalSprite has not been captured, so an earlier enable leaves the
    // image alone.
    if (isInitialized && resetSpriteOnEnable) ShowSprite(normalSprite);
}

void UiButtonAnimation::Update() {
    const bool now = ButtonInteractable();
    if (now == lastInteractableStatus) return;
    lastInteractableStatus = now;
    if (disableSprite.empty()) return;
    // Both kinds go back to the sprite they started with: a Scale button has no other look.
    ShowSprite(now ? startSprite : disableSprite);
}

void UiButtonAnimation::OnPointerDown() {
    if (!ButtonInteractable()) return;
    if (isPressed()) ShowSprite(pressedSprite);
    if (useText) {
        if (engine::RectTransform* t = text.get()) {
            // Measured from the recorded position, not the current one, so repeated presses do not
            // add up: from y 0 with the default 20, the label sits at -20 each time.
            t->SetAnchoredPosition(textStartPos - glm::vec2(0.f, textMoveAmount));
        }
    }
    if (isScale()) {
        if (engine::Button* b = TheButton()) b->transform()->SetLocalScale(glm::vec3(targetScale));
    }
    pressShown_ = true;
}

void UiButtonAnimation::OnPointerUp() {
    // A button that was disabled while held still lets go of its press (the label comes
    // back up, the size returns); only its sprite stays the disabled one.
    if (pressShown_) {
        pressShown_ = false;
        if (useText) {
            if (engine::RectTransform* t = text.get()) t->SetAnchoredPosition(textStartPos);
        }
        if (isScale()) {
            if (engine::Button* b = TheButton()) b->transform()->SetLocalScale(startScale);
        }
    }
    if (!ButtonInteractable()) return;
    if (isPressed()) ShowSprite(normalSprite);
}
