/*
 * Writes go to a pending buffer and reads come from an applied one, so new pixels stay unseen by
 * GetPixel until Apply copies them over.
 */
#include "toolkit/visual/Texture2D.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      mipChain_(mipChain) {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pending_.assign(count, engine::Color::white());
    applied_ = pending_;
}

bool Texture2D::SetPixels(const std::vector<engine::Color>& colors) {
    if (colors.size() != pending_.size()) {
        engine::LogError("Texture2D: " + std::to_string(colors.size()) + " pixels given for a " +
                         std::to_string(width_) + " x " + std::to_string(height_) + " texture");
        return false;
    }
    pending_ = colors;
    return true;
}

engine::Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside the picture read the nearest edge pixel: in a 4 x 4 texture, (9, 1)
    // becomes (3, 1), stored at 3 + 1 * 4 = 7.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return applied_[static_cast<std::size_t>(x + y * width_)];
}

void Texture2D::Apply() {
    applied_ = pending_;
    ++version_;
}
