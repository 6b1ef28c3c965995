// A picture made at run time (gradients, generated masks) and the material that shows it.
// Pixels are kept row by row from the bottom; Apply() hands the buffer to the renderer, which
// reads `pixels()` and uploads again whenever `version()` changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

enum class TextureFormat { RGBA32 };

class Texture2D {
public:
    // Sizes below 1 are raised to 1.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    // The pending buffer; a buffer of the wrong size is refused with a logged error.
    bool SetPixels(const std::vector<engine::Color>& colors);
    engine::Color GetPixel(int x, int y) const;
    // Makes the pending pixels the shown ones.
    void Apply();

    const std::vector<engine::Color>& pixels() const { return applied_; }
    uint32_t version() const { return version_; }

private:
    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    std::vector<engine::Color> pending_;
    std::vector<engine::Color> applied_;
    uint32_t version_ = 0;
};

// What a surface is painted with: a tint and an optional main texture. Shared by the objects
// that use it, so a texture set on it shows on all of them.
struct Material {
    std::string name;
    engine::Color color = engine::Color::white();
    std::shared_ptr<Texture2D> mainTexture;
};
