/*
 * Fills a pixel buffer with a two-colour blend and hands it to a texture set on the material.
 * Awake and RegenerateTexture both pass CanPaint before they touch anything, make sure texture and
 * buffer match the dimensions, then call Paint. For each pixel Paint takes a position from RateOf,
 * picks the axis by orientation and asks ColorAt for the colour.
 */
#include "toolkit/visual/GradientTexture.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "toolkit/math/ColorHSV.h"

void GradientTexture::Awake() {
    if (!CanPaint()) return;
    generatedTexture =
        std::make_shared<Texture2D>(dimensions.x, dimensions.y, TextureFormat::RGBA32, false);
    textureColors.assign(static_cast<std::size_t>(dimensions.x * dimensions.y),
                         engine::Color::clear());
    material->mainTexture = generatedTexture;
    Paint();
}

void GradientTexture::RegenerateTexture() {
    if (!CanPaint()) return;
    // Also covers an Awake that painted nothing. Texture and buffer are replaced together because
    // IndexOf uses the present width, and a buffer of the old size would no longer fit.
    if (!generatedTexture || generatedTexture->width() != dimensions.x ||
        generatedTexture->height() != dimensions.y) {
        generatedTexture =
            std::make_shared<Texture2D>(dimensions.x, dimensions.y, TextureFormat::RGBA32, false);
        textureColors.assign(static_cast<std::size_t>(dimensions.x * dimensions.y),
                             engine::Color::clear());
    }
    // Set again even when the texture is reused, as the material may have been exchanged since.
    material->mainTexture = generatedTexture;
    Paint();
}

bool GradientTexture::CanPaint() const {
    // An unset size or material is passed over silently; only a size of one pixel is worth a
    // warning.
    if (dimensions.x <= 0 || dimensions.y <= 0 || !material) return false;
    // One pixel across would divide by zero below and paint NaN colours.
    if (dimensions.x < 2 || dimensions.y < 2) {
        engine::LogWarning("GradientTexture on " + name() + ": dimensions " +
                           std::to_string(dimensions.x) + " x " + std::to_string(dimensions.y) +
                           " are too small, each needs at least 2; nothing painted");
        return false;
    }
    return true;
}

glm::vec2 GradientTexture::RateOf(int x, int y) const {
    // Rows start at the bottom, so y is flipped: with height 256, row 255 gives 0 (Color1) and row
    // 0 gives 1 (Color2).
    return {static_cast<float>(x) / static_cast<float>(dimensions.x - 1),
            1.f - static_cast<float>(y) / static_cast<float>(dimensions.y - 1)};
}

engine::Color GradientTexture::ColorAt(float a) const {
    const float rate = std::clamp(gradientWidthRate, 0.f, 1.f);
    // The rate trims the blend equally at both ends. At 0.5 it runs from 0.25 to 0.75, so a = 0.1
    // is pure Color1 and a = 0.5 is halfway.
    const float lo = 0.5f * rate;
    const float hi = 1.f - 0.5f * rate;
    float t;
    // At rate 1 both ends meet at 0.5 and the division below would be by zero, so the colour
    // switches there instead.
    if (hi - lo <= 0.f) {
        t = a <= 0.5f ? 0.f : 1.f;
    } else {
        t = std::clamp((a - lo) / (hi - lo), 0.f, 1.f);
    }
    if (colorLerp == ColorLerp::HSVLerp) return ColorHSV::Lerp(Color1, Color2, t).ToColor();
    return engine::Color::Lerp(Color1, Color2, t);
}

void GradientTexture::Paint() {
    for (int y = 0; y < dimensions.y; ++y) {
        for (int x = 0; x < dimensions.x; ++x) {
            const glm::vec2 rate = RateOf(x, y);
            const float a = orientation == Orientation::Landscape ? rate.x : rate.y;
            textureColors[static_cast<std::size_t>(IndexOf(x, y))] = ColorAt(a);
        }
    }
    // The buffer is handed over once, after all pixels are set.
    generatedTexture->SetPixels(textureColors);
    generatedTexture->Apply();
}
