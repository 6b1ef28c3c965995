// The glyph atlas on the CPU: fonts found, glyphs rasterised and packed, fallbacks, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "render/TextAtlas.h"

namespace {

// Coverage pixels of one packed glyph.
int Coverage(const render::TextAtlas& atlas, const render::AtlasGlyph& g) {
    int n = 0;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            n += atlas.pixels()[static_cast<std::size_t>(g.y + y) * atlas.size() + (g.x + x)] > 64
                     ? 1
                     : 0;
        }
    }
    return n;
}

}  // namespace

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Ağ", U"Ağ"},
        {"僵尸", U"僵尸"},
        {"\xF0\x9F\x92\xB0", U"\U0001F4B0"},
        {"a\xFF"
         "b",
         U"a\uFFFDb"},
        {"\xE5\x83", U"\uFFFD\uFFFD"},            // cut short
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate is not a character
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = render::DecodeUtf8(c.in);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.out) << c.in;
    }
}

TEST(TextAtlas, TurkishAndChineseGlyphsHaveCoverage) {
    render::TextAtlas atlas;
    ASSERT_TRUE(atlas.Open()) << "DejaVuSans.ttf not found";
    ASSERT_FALSE(atlas.fallbackPath().empty()) << "wqy-microhei not found";
    for (const char* text : {"ğüşıöçĞÜŞİÖÇ", "僵尸波已清除金币"}) {
        for (char32_t ch : render::DecodeUtf8(text)) {
            const render::AtlasGlyph& g = atlas.Glyph(ch, 32);
            EXPECT_TRUE(g.found) << std::hex << static_cast<uint32_t>(ch);
            EXPECT_GT(g.advance, 8) << std::hex << static_cast<uint32_t>(ch);
            EXPECT_GT(Coverage(atlas, g), 20) << std::hex << static_cast<uint32_t>(ch);
        }
    }
    // Dotted and dotless i are different letters: different bitmaps.
    const render::AtlasGlyph dotted = atlas.Glyph(U'İ', 32);
    const render::AtlasGlyph dotless = atlas.Glyph(U'I', 32);
    EXPECT_GT(dotted.height, dotless.height);
}

// The atlas draws from the fonts the build cut down, not the system's full ones: what the tests
// see is what the page ships. A character the game never shows is not in them and comes out as
// the font's box, so a text that slipped past the build shows up in a picture.
TEST(TextAtlas, DrawsFromTheShippedFontsAndBoxesACharacterTheyLack) {
    render::TextAtlas atlas;
    ASSERT_TRUE(atlas.Open());
    const std::string dir = render::ShippedFontDir();
    for (const std::string& path : {atlas.primaryPath(), atlas.fallbackPath(), atlas.boldPath()}) {
        EXPECT_EQ(path.rfind(dir, 0), 0u) << path << " is not under " << dir;
        EXPECT_LT(std::filesystem::file_size(path), 200u * 1024u) << path << " is not cut down";
    }
    const render::AtlasGlyph& absent = atlas.Glyph(U'第', 32);  // in no text of the game
    EXPECT_FALSE(absent.found);
    EXPECT_GT(Coverage(atlas, absent), 20) << "a missing character draws a box, not nothing";
}

// Bold comes from the bold face where there is one and is thickened where there is none (the
// Chinese font, a font given by path); italics lean right: ink moves right towards the top.
TEST(TextAtlas, BoldAndItalicChangeTheInk) {
    render::TextAtlas shipped, given;
    ASSERT_TRUE(shipped.Open());
    ASSERT_TRUE(given.Open(shipped.primaryPath(), shipped.fallbackPath()));
    for (render::TextAtlas* atlas : {&shipped, &given}) {
        for (char32_t ch : {U'H', U'墙'}) {
            const render::AtlasGlyph regular = atlas->Glyph(ch, 40);
            const render::AtlasGlyph bold = atlas->Glyph(ch, 40, {true, false});
            EXPECT_GT(Coverage(*atlas, bold), Coverage(*atlas, regular) * 11 / 10)
                << std::hex << static_cast<uint32_t>(ch);
            EXPECT_GE(bold.advance, regular.advance);
        }
    }
    // The middle of the ink, row by row, in the top and the bottom quarter of an upright "l".
    auto lean = [&](const render::AtlasGlyph& g) {
        auto centre = [&](int y0, int y1) {
            double sum = 0, weight = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    const double v =
                        shipped.pixels()[static_cast<std::size_t>(g.y + y) * shipped.size() +
                                         (g.x + x)];
                    sum += v * (g.offsetX + x);
                    weight += v;
                }
            }
            return weight > 0 ? sum / weight : 0.0;
        };
        return centre(0, g.height / 4) - centre(g.height * 3 / 4, g.height);
    };
    const render::AtlasGlyph upright = shipped.Glyph(U'l', 48);
    const render::AtlasGlyph italic = shipped.Glyph(U'l', 48, {false, true});
    EXPECT_NEAR(lean(upright), 0.0, 0.5);
    EXPECT_GT(lean(italic), 3.0);
    EXPECT_GT(italic.width, upright.width);
}

// Files that are no font, or a font cut short or damaged, are refused with the reason before
// the rasteriser reads them; nothing is drawn from them and nothing crashes.
TEST(TextAtlas, DamagedFontFilesAreRefusedWithTheReason) {
    render::TextAtlas shipped;
    ASSERT_TRUE(shipped.Open());
    std::ifstream in(shipped.primaryPath(), std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(font.size(), 4096u);
    std::string badDirectory = font;
    badDirectory[12 + 8] = '\x7f';  // the first table starts far past the end
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.ttf", "", "too short"},
        {"text.ttf", "This is not a font, only some text.\n", "not a TrueType font"},
        {"cut.ttf", font.substr(0, 2048), "damaged"},
        {"directory.ttf", badDirectory, "damaged"},
    };
    const std::filesystem::path dir =
        std::filesystem::path(LASTWALL_TEST_BIN_DIR) / "damaged-fonts";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::string> errors;
        const int sink = engine::AddLogSink([&](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
        });
        render::TextAtlas atlas;
        EXPECT_FALSE(atlas.Open(path, "/nonexistent/Cjk.ttf")) << c.name;
        engine::RemoveLogSink(sink);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) {
                                    return e.find(path) != std::string::npos &&
                                           e.find(c.reason) != std::string::npos;
                                }))
            << c.name << ": " << (errors.empty() ? std::string("no error") : errors[0]);
        EXPECT_EQ(atlas.Glyph(U'A', 20).width, 0) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST(TextAtlas, GlyphsAreCachedPerSizeAndStyle) {
    render::TextAtlas atlas;
    ASSERT_TRUE(atlas.Open());
    const render::AtlasGlyph a = atlas.Glyph(U'W', 20);
    const uint64_t revision = atlas.revision();
    const render::AtlasGlyph again = atlas.Glyph(U'W', 20);
    EXPECT_EQ(atlas.revision(), revision);
    EXPECT_EQ(again.x, a.x);
    EXPECT_EQ(again.y, a.y);
    const render::AtlasGlyph big = atlas.Glyph(U'W', 40);
    EXPECT_GT(big.width, a.width * 3 / 2);
    const render::AtlasGlyph bold = atlas.Glyph(U'W', 20, {true, false});
    EXPECT_FALSE(bold.x == a.x && bold.y == a.y);
    EXPECT_EQ(atlas.glyphCount(), 3);
    EXPECT_EQ(atlas.Glyph(U' ', 20).width, 0);
    EXPECT_GT(atlas.Glyph(U' ', 20).advance, 0);
}

TEST(TextAtlas, FullAtlasStartsOverInsteadOfFailing) {
    render::TextAtlas atlas(128);
    ASSERT_TRUE(atlas.Open());
    for (char32_t ch = U'A'; ch <= U'Z'; ++ch) atlas.Glyph(ch, 48);
    EXPECT_GE(atlas.generation(), 1u);
    const render::AtlasGlyph& z = atlas.Glyph(U'Z', 48);
    EXPECT_GT(Coverage(atlas, z), 50);  // the last one is intact after the restart
}

TEST(TextAtlas, MissingFontsAreLoggedAndDrawNothing) {
    std::vector<std::string> errors;
    const int sink = engine::AddLogSink([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
    });
    render::TextAtlas atlas;
    EXPECT_FALSE(atlas.Open("/nonexistent/Font.ttf", "/nonexistent/Cjk.ttc"));
    engine::RemoveLogSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/nonexistent/Font.ttf"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not found"), std::string::npos) << errors[0];
    EXPECT_EQ(atlas.Glyph(U'A', 20).width, 0);
    EXPECT_GT(atlas.Metrics(20).lineSkip, 0);
}

TEST(TextAtlas, AFileThatIsNoFontIsRefusedWithTheReason) {
    std::vector<std::string> errors;
    const int sink = engine::AddLogSink([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
    });
    render::TextAtlas atlas;
    EXPECT_FALSE(atlas.Open(LASTWALL_SOURCE_DIR "/CMakeLists.txt", "/nonexistent/Cjk.ttc"));
    EXPECT_FALSE(atlas.isOpen());
    engine::RemoveLogSink(sink);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("cannot open the font") != std::string::npos;
    }));
    EXPECT_EQ(atlas.Glyph(U'A', 20).width, 0);
}
