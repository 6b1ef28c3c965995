// Draws the interface canvases over the 3D view: images (a colour, a sprite drawn as its
// procedural drawing, a fill part-way for bars and rings), labels with rich text and the inline
// coin icon, button press and disabled tints, fade-group alpha. World-space canvases (health
// bars, price rings) are drawn first, in the world through the camera; screen-space canvases
// after, by sortingOrder, each in hierarchy order (parents under their children), which is
// the order the event system hit-tests in.
//
// Reads the world only. Needs the current GL context that the 3D renderer draws with.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "render/Renderer.h"
#include "render/TextAtlas.h"

namespace engine {
class World;
}

namespace render {

// How a sprite name is drawn (see SpriteDrawings.h); a name with no drawing of its own is a
// rounded rectangle.
struct SpriteDrawing;
const SpriteDrawing& DrawingForSprite(std::string_view spriteName);

struct UiStats {
    int canvases = 0;
    int images = 0;
    int labels = 0;
    int glyphs = 0;
    int quads = 0;
    int drawCalls = 0;
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the shader and opens the fonts. False (with the reason) only for GL failures; a
    // missing font is logged and labels are then left out.
    bool Init(std::string* error = nullptr);
    void Shutdown();
    bool initialised() const;

    // Draws every active canvas. Screen-space canvases are laid out in engine::Screen pixels,
    // mapped onto `viewport`; world-space ones go through `viewProj`. Call right after
    // Renderer::DrawWorld (same target bound).
    void DrawCanvases(engine::World& world, const glm::mat4& viewProj, const Viewport& viewport);
    // A line of text in viewport pixels from its top-left corner (the frame-counter overlay).
    void DrawOverlayText(std::string_view text, float x, float y, float pixelSize,
                         const engine::Color& color, const Viewport& viewport);

    TextAtlas& atlas();
    const UiStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    UiStats stats_;
};

}  // namespace render
