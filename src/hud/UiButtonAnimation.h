// Press feedback for a button: a pressed sprite and a label that sinks while a finger is
// down (Pressed), or a bigger button (Scale); a disabled sprite while it cannot be pressed.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

class UiButtonAnimation : public engine::Component {
    LW_COMPONENT(UiButtonAnimation)

    enum class AnimationType { Pressed = 0, Scale = 1 };

    engine::Ref<engine::Button> button;  // own object's button when unset
    std::string disableSprite;           // empty: no disabled look
    AnimationType animationType = AnimationType::Pressed;
    engine::Ref<engine::Image> image;  // own object's image when unset
    std::string pressedSprite;
    bool useText = false;
    engine::Ref<engine::RectTransform> text;  // the button's label
    float textMoveAmount = 20.f;
    float targetScale = 1.1f;
    bool resetSpriteOnEnable = false;

    // --- run time ---
    std::string normalSprite;
    std::string startSprite;
    glm::vec2 textStartPos{0.f};
    glm::vec3 startScale{1.f};
    bool lastInteractableStatus = true;
    bool isInitialized = false;

    bool isPressed() const { return animationType == AnimationType::Pressed; }
    bool isScale() const { return animationType == AnimationType::Scale; }

    void OnPointerDown();
    void OnPointerUp();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Button* TheButton() const;
    engine::Image* TheImage() const;
    void ShowSprite(const std::string& sprite) const;
    bool ButtonInteractable() const;

    engine::Subscription downSubscription_;
    engine::Subscription upSubscription_;
    bool pressShown_ = false;  // the label is down / the button scaled by a press
};
