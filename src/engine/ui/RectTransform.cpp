/*
 * Works out where an interface rectangle lies from its chain of ancestors. Place() does the core
 * work: it recurses up through the nearest ancestor rectangles to the root canvas and composes
 * sizes, origins and scales on the way back. rect() and CanvasRect() read its result, and
 * ScreenRect() converts the latter to pixels. No result is cached, so each query repeats the walk.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 256;  // deeper than any layout; stops a runaway walk

RectTransform* ParentRect(const RectTransform& rt) {
    for (Transform* t = rt.transform()->parent(); t; t = t->parent()) {
        if (auto* p = RectTransform::Of(*t->gameObject())) return p;
    }
    return nullptr;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (typeid(*c) == typeid(RectTransform)) {
            return c->isActiveAndEnabled() ? static_cast<RectTransform*>(c.get())
                                           : object.GetComponent<RectTransform>();
        }
    }
    return nullptr;
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    // Moves the lower-left edge while the upper-right one stays put. With size 100, pivot 0.5 and
    // position 0, offsetMin is -50; setting -30 gives shift 20, size 80 and position 10, so
    // offsetMax is still 10 + 40 = 50.
    const glm::vec2 shift = v - offsetMin();
    sizeDelta_ -= shift;
    anchoredPosition_ += shift * (1.f - pivot_);
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 shift = v - offsetMax();
    sizeDelta_ += shift;
    anchoredPosition_ += shift * pivot_;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    const ComponentPresence& canvases = Canvas::presence();
    // The walk goes on past a hit and overwrites it, so the canvas nearest the top of the
    // hierarchy wins.
    for (Transform* t = transform(); t; t = t->parent()) {
        if (!canvases.MayHave(t->gameObject())) continue;
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

RectTransform::Placement RectTransform::Place(int depth) const {
    Placement p;
    p.pivot = pivot_;
    const Canvas* c = Canvas::presence().MayHave(gameObject()) ? GetComponent<Canvas>() : nullptr;
    // A root canvas ends the recursion. Its origin puts the lower-left corner at (0, 0), and its
    // scale stays 1.
    if (c && c->isRootCanvas()) {
        p.size = c->renderMode() == RenderMode::ScreenSpaceOverlay ? c->canvasSize() : sizeDelta_;
        p.origin = p.size * pivot_;
        return p;
    }
    Placement parent;  // no parent rectangle: a zero-size one at the origin
    if (RectTransform* pr = ParentRect(*this)) {
        if (depth >= kMaxDepth) {
            LogError("RectTransform: hierarchy of \"" + name() + "\" is too deep to lay out");
        } else {
            parent = pr->Place(depth + 1);
        }
    }
    // Positions are measured from the parent's pivot. A parent 200 wide with pivot 0.5 starts at
    // -100; anchors 0 and 1 give a0 = -100 and a1 = 100, and a sizeDelta of -20 leaves a width of
    // 180.
    const glm::vec2 parentMin = -parent.size * parent.pivot;
    const glm::vec2 a0 = parentMin + parent.size * anchorMin_;
    const glm::vec2 a1 = parentMin + parent.size * anchorMax_;
    p.size = (a1 - a0) + sizeDelta_;
    const glm::vec2 pivotInParent = glm::mix(a0, a1, pivot_) + anchoredPosition_;
    const glm::vec3 s = transform()->localScale();
    // The pivot point is in the parent's units, so only the parent's scale applies to it; the own
    // scale acts on what lies around that point.
    p.origin = parent.origin + parent.scale * pivotInParent;
    p.scale = parent.scale * glm::vec2(s.x, s.y);
    return p;
}

Rect RectTransform::rect() const {
    const Placement p = Place(0);
    return Rect{-p.size * p.pivot, p.size * (1.f - p.pivot)};
}

Rect RectTransform::CanvasRect() const {
    const Placement p = Place(0);
    const glm::vec2 a = p.origin + p.scale * (-p.size * p.pivot);
    const glm::vec2 b = p.origin + p.scale * (p.size * (1.f - p.pivot));
    return Rect{glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the rectangle
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    const Canvas* c = rootCanvas();
    if (!c || c->renderMode() != RenderMode::ScreenSpaceOverlay) return r;
    return Rect{c->CanvasToScreen(r.min), c->CanvasToScreen(r.max)};
}

}  // namespace engine
