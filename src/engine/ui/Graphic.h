// Base of the visible interface elements (Image, Label): a colour and whether the element
// takes touches. The renderer draws colour × the alpha of the fade groups above
// (drawColor); the event system hit-tests every active raycast target.
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The colour to draw with: own colour, alpha multiplied by the fade groups above.
    Color drawColor() const;
    RectTransform* rectTransform() const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
