/*
 * Moves up to two hint objects to where the player touches. Awake picks one of the scene's lists,
 * and the helpers work on that list by index, skipping an index or entry that is not there. Update
 * then drives it by mode: dots show only while the screen is touched, hands stay up and play a
 * press on touch-down. On a touch screen the positions come from engine::Input finger by finger,
 * otherwise from InputManager's single touch position.
 */
#include "characters/input/TouchGestureController.h"

#include <algorithm>

#include "characters/input/InputManager.h"
#include "characters/input/TouchGestureHandController.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr int kMaxHints = 2;
}

// The point comes in as pixels from the lower-left corner and is turned into an offset from the
// centre: (1000, 600) on a 1920 x 1080 screen becomes (40, 60).
void TouchGestureController::Place(engine::GameObject& hint, const glm::vec2& screenPoint) {
    const glm::vec2 half(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    if (auto* rect = hint.GetComponent<engine::RectTransform>()) {
        // On a canvas the Transform's position is not used; the same offset from the centre,
        // in the canvas's units (equal to pixels on an unscaled canvas).
        if (const engine::Canvas* canvas = rect->rootCanvas()) {
            rect->SetAnchoredPosition(canvas->ScreenToCanvas(screenPoint) -
                                      canvas->ScreenToCanvas(half));
            return;
        }
    }
    const glm::vec2 p = screenPoint - half;
    hint.transform()->SetLocalPosition({p.x, p.y, 0.f});
}

void TouchGestureController::Awake() {
    switch (gestureType) {
        case GestureType::Hand:
            choosedGestures = hands;
            break;
        case GestureType::Dot:
            choosedGestures = dots;
            break;
        case GestureType::Both:
            choosedGestures = bothGesture;
            break;
    }
    // Has to follow the choice above, because HideAll walks choosedGestures.
    HideAll();
}

void TouchGestureController::Start() {
    HideAll();
    // Without a touch screen UpdateHands moves hand 0 but does not show it, so this is what makes
    // it visible.
    if (gestureType == GestureType::Hand) Show(0, true);
}

void TouchGestureController::HideAll() {
    for (int i = 0; i < static_cast<int>(choosedGestures.size()); ++i) Show(i, false);
}

void TouchGestureController::Show(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(choosedGestures.size())) return;
    if (engine::GameObject* hint = choosedGestures[index].get()) hint->SetActive(shown);
}

void TouchGestureController::PlaceAt(int index, const glm::vec2& screenPoint) {
    if (index < 0 || index >= static_cast<int>(choosedGestures.size())) return;
    if (engine::GameObject* hint = choosedGestures[index].get()) Place(*hint, screenPoint);
}

void TouchGestureController::Press(int index) {
    if (index < 0 || index >= static_cast<int>(choosedGestures.size())) return;
    engine::GameObject* hint = choosedGestures[index].get();
    if (auto* hand = hint ? hint->GetComponent<TouchGestureHandController>() : nullptr) {
        hand->Press();
    }
}

void TouchGestureController::Update() {
    touchCount = engine::Input::touchCount();
    const bool touchScreen = engine::Input::touchSupported();
    if (gestureType == GestureType::Dot) UpdateDots(touchScreen);
    if (gestureType == GestureType::Hand) UpdateHands(touchScreen);
}

void TouchGestureController::UpdateDots(bool touchScreen) {
    // Runs before the dots are shown: after a finger lifts, everything is hidden and the touches
    // still counted come back below.
    if (InputManager::ScreenTouchUpRegardless() || !InputManager::ScreenTouchingRegardless()) {
        HideAll();
    }
    if (touchScreen) {
        // A third finger gets no hint: with a touchCount of 3 the loop still stops at 2.
        const int shown = std::min(touchCount, kMaxHints);
        for (int i = 0; i < shown; ++i) {
            Show(i, true);
            PlaceAt(i, engine::Input::GetTouch(i).position);
        }
        if (touchCount == 1) Show(1, false);
    } else if (InputManager::ScreenTouchingRegardless()) {
        Show(0, true);
        PlaceAt(0, InputManager::TouchPos());
    }
}

// With no touch the hands keep their last place. The press flag covers the whole screen, so a new
// finger presses each hand being placed, not just its own.
void TouchGestureController::UpdateHands(bool touchScreen) {
    // Hands stay up in this mode; each clears its own press when the press animation ends.
    const bool pressed = InputManager::ScreenTouchDownRegardless();
    if (touchScreen) {
        const int shown = std::min(touchCount, kMaxHints);
        for (int i = 0; i < shown; ++i) {
            Show(i, true);
            PlaceAt(i, engine::Input::GetTouch(i).position);
            if (pressed) Press(i);
        }
        if (touchCount == 1) Show(1, false);
    } else if (InputManager::ScreenTouchingRegardless()) {
        PlaceAt(0, InputManager::TouchPos());
        if (pressed) Press(0);
    }
}
