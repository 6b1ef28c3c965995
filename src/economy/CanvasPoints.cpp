/*
 * Converts points between world, screen and canvas, and places interface elements at canvas
 * points. The two world conversions go through the main camera. To place an element, call
 * AnchorToParentCorner first, since AnchoredPositionFor counts from the parent's lower-left
 * corner.
 */
#include "economy/CanvasPoints.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace canvas_points {

std::optional<glm::vec2> WorldToCanvas(const engine::Canvas& canvas, const glm::vec3& world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    glm::vec3 screen = cam->WorldToScreenPoint(world);
    // The depth is dropped here, which is why CanvasToWorld has to be given one.
    return canvas.ScreenToCanvas(glm::vec2(screen.x, screen.y));
}

std::optional<glm::vec3> CanvasToWorld(const engine::Canvas& canvas, const glm::vec2& point,
                                       float depth) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    glm::vec2 screen = canvas.CanvasToScreen(point);
    return cam->ScreenToWorldPoint(glm::vec3(screen, depth));
}

glm::vec2 PivotPoint(const engine::RectTransform& rt) {
    engine::Rect r = rt.CanvasRect();
    return r.min + r.size() * rt.pivot();
}

namespace {
const engine::RectTransform* ParentRect(const engine::RectTransform& rt) {
    // Takes the nearest ancestor with a RectTransform, passing over plain transforms in between.
    for (engine::Transform* p = rt.transform()->parent(); p; p = p->parent()) {
        if (auto* prt = p->gameObject()->GetComponent<engine::RectTransform>()) return prt;
    }
    return nullptr;
}
}  // namespace

void AnchorToParentCorner(engine::RectTransform& rt) {
    rt.SetAnchors(glm::vec2(0.f), glm::vec2(0.f));
}

glm::vec2 AnchoredPositionFor(const engine::RectTransform& rt, const glm::vec2& canvasPoint) {
    const engine::RectTransform* parent = ParentRect(rt);
    if (!parent) return canvasPoint;
    engine::Rect canvasRect = parent->CanvasRect();
    engine::Rect local = parent->rect();
    // Canvas units per unit of the parent: a parent 200 wide that covers 100 canvas units from x =
    // 300 has scale 0.5, so canvas x 350 becomes (350 - 300) / 0.5 = 100. An empty side keeps
    // scale 1, which avoids dividing by zero.
    glm::vec2 scale(1.f);
    if (local.width() > 0.f) scale.x = canvasRect.width() / local.width();
    if (local.height() > 0.f) scale.y = canvasRect.height() / local.height();
    return (canvasPoint - canvasRect.min) / scale;
}

}  // namespace canvas_points
