// Where an interface element sits: a rectangle placed inside its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta. Added beside the object's
// Transform; the Transform's local scale (x, y) scales the rectangle about its pivot, its
// position is not used. The root canvas drives its own rectangle: a screen-space canvas
// covers the whole screen, a world-space canvas is sizeDelta big.
//
//   anchors span A = lerp(parent rect, anchorMin .. anchorMax)
//   size        = A.size + sizeDelta
//   pivot point = lerp(A.min, A.max, pivot) + anchoredPosition
//
// Objects without a RectTransform between two that have one are passed through.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// Final: a component is a RectTransform exactly when its type is, which lets Of() look
// without a dynamic_cast.
class RectTransform final : public Component {
    LW_COMPONENT(RectTransform)

    // What object.GetComponent<RectTransform>() gives, in fewer steps: the first component of
    // this type, taken at once when it is active and enabled (so surely not destroyed), left
    // to the object's own look-up otherwise.
    static RectTransform* Of(const GameObject& object);

    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const glm::vec2& v) { anchorMin_ = v; }
    void SetAnchorMax(const glm::vec2& v) { anchorMax_ = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(const glm::vec2& v) { pivot_ = v; }
    void SetAnchoredPosition(const glm::vec2& v) { anchoredPosition_ = v; }
    void SetSizeDelta(const glm::vec2& v) { sizeDelta_ = v; }

    // The edges relative to the anchors: lower-left and upper-right insets.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (1.f - pivot_); }
    void SetOffsetMin(const glm::vec2& v);
    void SetOffsetMax(const glm::vec2& v);

    // The rectangle in its own space, the pivot at the origin.
    Rect rect() const;
    // The rectangle in the root canvas's units, origin at the canvas's lower-left corner.
    Rect CanvasRect() const;
    // The rectangle in screen pixels for a screen-space canvas; for a world-space canvas it
    // is the canvas rect (the renderer places it through the canvas's Transform).
    Rect ScreenRect() const;
    // The outermost canvas above (or on) this object, or null when there is none.
    Canvas* rootCanvas() const;

private:
    struct Placement {
        glm::vec2 size{0.f};    // own size
        glm::vec2 pivot{0.f};   // own pivot
        glm::vec2 origin{0.f};  // canvas position of the own pivot point
        glm::vec2 scale{1.f};   // canvas units per local unit
    };
    Placement Place(int depth) const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.f};
    glm::vec2 sizeDelta_{100.f};
};

}  // namespace engine
