/*
 * Turns an RGBA picture into PNG bytes in memory and puts them on disk. WritePng checks the
 * picture, makes the folder, and asks EncodePng for the bytes; EncodePng builds the header, the
 * compressed scanlines and the end mark as chunks, each closed by a CRC. The CRC lookup table is
 * the one piece of state kept between calls.
 */
#include "render/Image.h"

#include <zlib.h>

#include <array>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace render {
namespace {

// Built on the first call and kept; a function-local static is initialised once even when threads
// race for it.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    // An index rather than a pointer, because the inserts below may reallocate the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    PutBE32(out, Crc32({out.data() + typeAt, out.size() - typeAt}));
}

}  // namespace

const uint8_t* Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    // The cast widens the product before it can overflow an int. With width 100, pixel (3, 2)
    // starts at byte (200 + 3) * 4 = 812.
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
}

// The complement on entry undoes the one on return, so a long input can be fed in pieces by
// passing the previous result as crc.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    const auto& table = CrcTable();
    crc = ~crc;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Reads width * height * 4 bytes without looking at the size of rgba; WritePng makes that check
// before calling.
std::vector<uint8_t> EncodePng(const Image& image) {
    const auto w = static_cast<uint32_t>(std::max(image.width, 0));
    const auto h = static_cast<uint32_t>(std::max(image.height, 0));
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<uint8_t> ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", ihdr);

    // Scanlines, each led by filter type 0 (none).
    std::vector<uint8_t> raw;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // One extra byte per row for the filter type: a 2x3 picture takes (8 + 1) * 3 = 27 bytes.
    raw.reserve((row + 1) * h);
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);
        const uint8_t* src = image.rgba.data() + y * row;
        raw.insert(raw.end(), src, src + row);
    }

    // One zlib stream. Screens are mostly flat colour, so they shrink a lot.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(size);
    if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        return {};
    }
    // compress2 has replaced the upper bound in size with the length really used, so the unused
    // tail is cut off here.
    z.resize(size);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write screenshot " + path + ": " + why;
        return false;
    };
    if (image.empty()) return fail("the image is empty");
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return fail("pixel data does not match " + std::to_string(image.width) + "x" +
                    std::to_string(image.height));
    }
    const std::filesystem::path p(path);
    // A bare file name has no parent, and asking for an empty folder path would report an error.
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        if (ec) return fail(ec.message());
    }
    const std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) return fail("the pixels could not be compressed");
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f) return fail("cannot open the file");
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) return fail("write failed");
    return true;
}

}  // namespace render
