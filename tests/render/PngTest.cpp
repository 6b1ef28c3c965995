#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "render/Image.h"

using render::Image;

TEST(Png, ChecksumsMatchTheirPublishedCheckValues) {
    const std::string digits = "123456789", wiki = "Wikipedia";
    auto bytes = [](const std::string& s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    EXPECT_EQ(render::Crc32(bytes(digits)), 0xCBF43926u);
    EXPECT_EQ(render::Adler32(bytes(wiki)), 0x11E60398u);
}

TEST(Png, FileHasSignatureHeaderStoredPixelsAndEnd) {
    Image img{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
    const std::vector<uint8_t> png = render::EncodePng(img);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u + 25u + 12u);
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(png[19], 2) << "width";
    EXPECT_EQ(png[23], 1) << "height";
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 6) << "RGBA";
    // The end chunk is always the same 12 bytes.
    const uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(std::memcmp(png.data() + png.size() - 12, iend, 12), 0);
    // The stored block holds the filter byte and the pixels as they are.
    const uint8_t row[] = {0, 255, 0, 0, 255, 0, 0, 255, 128};
    const auto found = std::search(png.begin(), png.end(), std::begin(row), std::end(row));
    EXPECT_NE(found, png.end());
}

TEST(Png, LargeImagesSpanSeveralStoredBlocks) {
    Image img{200, 200, std::vector<uint8_t>(200 * 200 * 4, 7)};  // 160,200 bytes of rows
    const std::vector<uint8_t> png = render::EncodePng(img);
    const std::size_t raw = 200 * (200 * 4 + 1);
    const std::size_t blocks = (raw + 65534) / 65535;
    // signature + IHDR + IDAT(zlib header, 5 bytes per block, data, Adler) + IEND
    EXPECT_EQ(png.size(), 8 + 25 + 12 + 2 + 5 * blocks + raw + 4 + 12);
}

TEST(Png, BadInputGivesAMessageNotAFile) {
    const std::string dir = std::string(LASTWALL_TEST_BIN_DIR) + "/screenshots";
    std::string error;
    EXPECT_FALSE(render::WritePng(dir + "/empty.png", Image{}, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_FALSE(render::WritePng(dir + "/short.png", Image{4, 4, {1, 2, 3}}, &error));
    EXPECT_NE(error.find("does not match 4x4"), std::string::npos) << error;
    // A folder cannot be made inside a file.
    const std::string file = dir + "/not_a_folder";
    ASSERT_TRUE(render::WritePng(file, Image{1, 1, {1, 2, 3, 4}}, &error)) << error;
    EXPECT_FALSE(render::WritePng(file + "/x.png", Image{1, 1, {1, 2, 3, 4}}, &error));
    EXPECT_NE(error.find("cannot write screenshot"), std::string::npos);
}
