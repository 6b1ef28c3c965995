// The surface interface elements are laid out on. A screen-space canvas covers the screen and
// is drawn over the 3D view, canvases with a higher sortingOrder over lower ones; a
// world-space canvas is a flat panel placed in the world by its Transform (health bars over
// zombies, price rings on pads) and takes no touches.
//
// Canvas units: with ScaleWithScreenSize the canvas keeps about the reference resolution
// whatever the screen, blending between fitting the width (match 0) and the height (match 1)
// in log space, so a 1080 x 1920 layout reads the same on 720 x 1280 and 1440 x 3120.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/ComponentPresence.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// PresenceNoted: Canvas::presence() tells which objects carry a canvas.
class Canvas : public PresenceNoted<Canvas> {
    LW_COMPONENT(Canvas)

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    const glm::vec2& referenceResolution() const { return referenceResolution_; }
    // Sizes below 1 are refused with a logged warning.
    void SetReferenceResolution(const glm::vec2& resolution);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);  // clamped to [0, 1]
    // The factor used in ConstantPixelSize mode (must be positive).
    float constantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float factor);

    // Screen pixels per canvas unit. 1 for world-space canvases; nested canvases use their
    // root's factor.
    float scaleFactor() const;
    // Screen size in canvas units for a screen-space canvas; a world-space canvas's own size.
    glm::vec2 canvasSize() const;
    // Screen pixels (origin lower-left) to canvas units (origin at the canvas's lower-left
    // corner) and back. For a world-space canvas both are the identity.
    glm::vec2 ScreenToCanvas(const glm::vec2& screenPoint) const;
    glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;

    // No canvas above this one.
    bool isRootCanvas() const;

    // While enabled on an active object, a canvas is listed with the world's UiCanvasRegistry,
    // so the interface's hit test finds the canvases without a walk of every object.
    void OnEnable() override;
    void OnDisable() override;
    const Canvas* rootCanvas() const;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1080.f, 1920.f};
    float match_ = 0.5f;
    float constantScale_ = 1.f;
};

}  // namespace engine
