// Touch hints for showing a player's touches on screen (recordings, store videos): dots or
// hands that follow up to two fingers.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

enum class GestureType { Dot = 0, Hand = 1, Both = 2 };
enum class GestureColor { Black = 0, White = 1 };

class TouchGestureController : public engine::Component {
    LW_COMPONENT(TouchGestureController)

    GestureType gestureType = GestureType::Dot;
    // Carried for the scene; the hints' look comes from their own pictures.
    GestureColor gestureColor = GestureColor::White;
    std::vector<engine::Ref<engine::GameObject>> dots;
    std::vector<engine::Ref<engine::GameObject>> hands;
    std::vector<engine::Ref<engine::GameObject>> bothGesture;
    std::vector<engine::Ref<engine::GameObject>> choosedGestures;
    int touchCount = 0;

    // Puts a hint at a screen point: pixels from the screen centre.
    static void Place(engine::GameObject& hint, const glm::vec2& screenPoint);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void HideAll();
    void Show(int index, bool shown);
    void PlaceAt(int index, const glm::vec2& screenPoint);
    void Press(int index);
    void UpdateDots(bool touchScreen);
    void UpdateHands(bool touchScreen);
};
