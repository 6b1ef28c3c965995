// Paints a two-colour gradient into a texture when it is created and puts it on a material as
// its main texture: cheap backgrounds for panels and the loading cover.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "toolkit/visual/Texture2D.h"

class GradientTexture : public engine::Component {
    LW_COMPONENT(GradientTexture)

    enum class Orientation { Portrait = 0, Landscape = 1 };
    enum class ColorLerp { RGBLerp = 0, HSVLerp = 1 };

    // Width and height in pixels; each needs at least 2 (the blend runs from pixel 0 to the
    // last one).
    glm::ivec2 dimensions{2, 256};
    std::shared_ptr<Material> material;
    Orientation orientation = Orientation::Portrait;
    ColorLerp colorLerp = ColorLerp::RGBLerp;
    // 0 spreads the blend over the whole texture, 1 makes a hard edge in the middle.
    float gradientWidthRate = 0.f;
    engine::Color Color1 = engine::Color::white();  // top (Portrait) or left (Landscape)
    engine::Color Color2 = engine::Color::black();  // bottom or right

    std::shared_ptr<Texture2D> generatedTexture;
    std::vector<engine::Color> textureColors;  // width x height, row by row from the bottom

    void Awake() override;

    // Paints the gradient again with the present settings (a new texture if the size changed).
    void RegenerateTexture();

    // Where a pixel lies across the texture: (x / (width - 1), 1 - y / (height - 1)).
    glm::vec2 RateOf(int x, int y) const;
    int IndexOf(int x, int y) const { return x + y * dimensions.x; }

    // The colour at position a (0 at Color1's edge, 1 at Color2's) for the present settings.
    engine::Color ColorAt(float a) const;

private:
    bool CanPaint() const;
    void Paint();
};
