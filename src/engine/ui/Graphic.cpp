/*
 * Derives a graphic's drawing colour and rectangle from its game object.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color_;
    // Scales the copy, so color_ keeps its own alpha.
    c.a *= CanvasGroup::GroupAlpha(*gameObject());
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(*gameObject());
}

}  // namespace engine
