/*
 * Converts between screen pixels and canvas units, and lists enabled canvases with the world's
 * registry. Point conversions and a screen-space root's size go through scaleFactor, which defers
 * to the topmost canvas up the parent chain, so a nested canvas's own scale settings have no
 * effect. The factor is worked out anew on each call, so a changed screen, setting or parent shows
 * at the next query.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/common.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void Canvas::OnEnable() {
    gameObject()->world()->Service<UiCanvasRegistry>().Add(this);
}

void Canvas::OnDisable() {
    if (auto* r = gameObject()->world()->FindService<UiCanvasRegistry>()) r->Remove(this);
}

void Canvas::SetReferenceResolution(const glm::vec2& r) {
    // Negated so that NaN, which fails every comparison, is refused as well.
    if (!(r.x >= 1.f && r.y >= 1.f)) {
        LogWarning("Canvas \"" + name() + "\": reference resolution " + std::to_string(r.x) +
                   " x " + std::to_string(r.y) + " refused, both sides must be at least 1");
        return;
    }
    referenceResolution_ = r;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // Infinity becomes 0 too, rather than clamping to 1.
    match_ = std::isfinite(match) ? glm::clamp(match, 0.f, 1.f) : 0.f;
}

void Canvas::SetConstantScaleFactor(float factor) {
    if (!(factor > 0.f) || !std::isfinite(factor)) {
        LogWarning("Canvas \"" + name() + "\": scale factor " + std::to_string(factor) +
                   " refused, it must be positive");
        return;
    }
    constantScale_ = factor;
}

bool Canvas::isRootCanvas() const {
    const ComponentPresence& canvases = presence();
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (canvases.MayHave(t->gameObject()) && t->gameObject()->GetComponent<Canvas>())
            return false;
    }
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* found = this;
    const ComponentPresence& canvases = presence();
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (!canvases.MayHave(t->gameObject())) continue;
        // The walk goes on after a match, so the last one found is the topmost.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    }
    return found;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Recurses only once, since the root finds no canvas above itself.
    if (root != this) return root->scaleFactor();
    if (renderMode_ == RenderMode::WorldSpace) return 1.f;
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    // For example, 2160 x 1920 against 1080 x 1920 gives w = 1 and h = 0; match 0.5 then yields
    // exp2(0.5), about 1.41.
    return std::exp2(glm::mix(w, h, match_));
}

glm::vec2 Canvas::canvasSize() const {
    // A nested screen-space canvas also reports its own rectangle, not the screen.
    if (rootCanvas() != this || renderMode_ == RenderMode::WorldSpace) {
        if (auto* rt = RectTransform::Of(*gameObject())) return rt->rect().size();
        return glm::vec2(0.f);
    }
    return glm::vec2(Screen::width(), Screen::height()) / scaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& p) const {
    if (rootCanvas()->renderMode() == RenderMode::WorldSpace) return p;
    return p / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& p) const {
    if (rootCanvas()->renderMode() == RenderMode::WorldSpace) return p;
    return p * scaleFactor();
}

}  // namespace engine
