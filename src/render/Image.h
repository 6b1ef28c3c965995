// An RGBA8 picture, top row first, and a minimal PNG writer for screenshots. The PNG uses
// zlib "stored" blocks (no compression): screenshots are for tests and bug reports, where a
// simple, dependency-free writer matters more than file size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel (x, y) from the top-left; no bounds check beyond an assert.
    const uint8_t* At(int x, int y) const;
};

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

// The PNG file as bytes (8-bit RGBA, non-interlaced, deflate-compressed); empty if the
// compression failed.
std::vector<uint8_t> EncodePng(const Image& image);
// Writes the PNG, creating missing parent folders. On failure returns false with a message.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace render
