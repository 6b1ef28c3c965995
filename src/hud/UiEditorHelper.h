// Keeps the canvas scaler's rule in step with the screen's shape: tall phones (height more
// than 1.5 times the width) fit the width, squarer screens (tablets) fit the height.
// Checked whenever its rectangle's size changes.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class UiEditorHelper : public engine::Component {
    LW_COMPONENT(UiEditorHelper)

    engine::Ref<engine::Canvas> canvasScaler;          // own object's canvas when unset
    engine::Ref<engine::RectTransform> rectTransform;  // own rectangle when unset

    void CheckRes();

    void OnEnable() override;
    void Update() override;

private:
    engine::RectTransform* Rect() const;
    glm::vec2 lastSize_{-1.f};
};
