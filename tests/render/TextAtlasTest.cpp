// The glyph atlas on the CPU: fonts found, glyphs rasterised and packed, fallbacks, bad input.
#include <gtest/gtest.h>

#include <algorithm>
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
    ASSERT_TRUE(atlas.Open()) << "DejaVuSans.ttf not found under /usr/share/fonts";
    ASSERT_FALSE(atlas.fallbackPath().empty())
        << "wqy-microhei.ttc not found under /usr/share/fonts";
    for (const char* text : {"ğüşıöçĞÜŞİÖÇ", "僵尸来了波次金币"}) {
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
    engine::RemoveLogSink(sink);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("cannot open the font") != std::string::npos;
    }));
    EXPECT_EQ(atlas.Glyph(U'A', 20).width, 0);
}
