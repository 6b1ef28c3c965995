/*
 * Takes the encoder's output apart byte by byte instead of trusting it. One helper walks the
 * chunks of a PNG, joins the image data and inflates it with zlib, so the tests can compare the
 * stored rows with the pixels they put in. The remaining checks cover the checksum, the file's
 * fixed parts, its size for flat pictures, and the messages for input that cannot be written.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "render/Image.h"

using render::Image;

namespace {
// The concatenated IDAT payload of a PNG, inflated.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> z;
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of checksum, hence the 12 on top of len: a 13-byte header chunk moves the position from 8
    // to 33.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        uint32_t len = (uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) |
                       (uint32_t(png[at + 2]) << 8) | uint32_t(png[at + 3]);
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
            z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                     png.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
        }
        at += 12 + len;
    }
    // One MiB is the ceiling: a picture with more row bytes makes uncompress fail and the result
    // comes back empty.
    std::vector<uint8_t> out(1 << 20);
    uLongf size = out.size();
    if (uncompress(out.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK) return {};
    out.resize(size);
    return out;
}
}  // namespace

TEST(Png, ChecksumsMatchTheirPublishedCheckValues) {
    const std::string digits = "123456789";
    auto bytes = [](const std::string& s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    EXPECT_EQ(render::Crc32(bytes(digits)), 0xCBF43926u);
}

TEST(Png, FileHasSignatureHeaderStoredPixelsAndEnd) {
    Image img{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    const std::vector<uint8_t> png = render::EncodePng(img);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, header chunk (12 + 13) and end chunk; the fixed offsets read below rely on this
    // length.
    ASSERT_GT(png.size(), 8u + 25u + 12u);
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
    // Width and height are big-endian, so a small value sits in the last of its four bytes.
    EXPECT_EQ(png[19], 2) << "width";
    EXPECT_EQ(png[23], 1) << "height";
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 6) << "RGBA";
    // The end chunk is always the same 12 bytes.
    const uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(std::memcmp(png.data() + png.size() - 12, iend, 12), 0);
    // The image data inflates back to the filter byte and the pixels as they were.
    const std::vector<uint8_t> rows = Inflate(png);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST(Png, FlatScreensShrinkAndComeBackWhole) {
    Image img{200, 200, std::vector<uint8_t>(200 * 200 * 4, 7)};  // 160,200 bytes of rows
    img.rgba[4 * (57 * 200 + 3)] = 200;                           // one odd pixel
    const std::vector<uint8_t> png = render::EncodePng(img);
    const std::size_t raw = 200 * (200 * 4 + 1);
    EXPECT_LT(png.size(), raw / 20);
    const std::vector<uint8_t> rows = Inflate(png);
    ASSERT_EQ(rows.size(), raw);
    // Row 57 starts at 57 * 801 = 45,657; one filter byte and three pixels later comes the odd
    // pixel's red.
    EXPECT_EQ(rows[57 * (200 * 4 + 1) + 1 + 4 * 3], 200);
    EXPECT_EQ(rows[57 * (200 * 4 + 1)], 0);  // filter byte
}

TEST(Png, BadInputGivesAMessageNotAFile) {
    const std::string dir = std::string(LASTWALL_TEST_BIN_DIR) + "/screenshots";
    std::string error;
    EXPECT_FALSE(render::WritePng(dir + "/empty.png", Image{}, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    // Three bytes are given where 4 * 4 * 4 = 64 are needed.
    EXPECT_FALSE(render::WritePng(dir + "/short.png", Image{4, 4, {1, 2, 3}}, &error));
    EXPECT_NE(error.find("does not match 4x4"), std::string::npos) << error;
    // A folder cannot be made inside a file.
    const std::string file = dir + "/not_a_folder";
    ASSERT_TRUE(render::WritePng(file, Image{1, 1, {1, 2, 3, 4}}, &error)) << error;
    EXPECT_FALSE(render::WritePng(file + "/x.png", Image{1, 1, {1, 2, 3, 4}}, &error));
    EXPECT_NE(error.find("cannot write screenshot"), std::string::npos);
}
