// Glyphs for the interface's labels, the same on the desktop, in screenshots and in the page:
// stb_truetype rasterises them from DejaVu Sans (Latin, Turkish and most European scripts;
// DejaVu Sans Bold for bold) with WenQuanYi Micro Hei as the fallback for Chinese, and packs
// them into one coverage atlas (8-bit, shelf packing) that the interface renderer uploads as a
// texture. Everything here runs on the CPU, so layout and coverage can be checked without a GL
// context.
//
// The fonts are the ones the game ships: the build cuts them down to the game's characters
// (scripts/font-subset.py) into the shipped font folder. Where that folder lacks them the
// system's full fonts under /usr/share/fonts are used. Pixel sizes are em sizes. Bold text
// without a bold face is thickened, italics are slanted.
//
// Missing fonts are logged once with the paths tried; text is then simply not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

struct GlyphStyle {
    bool bold = false;
    bool italic = false;
    friend bool operator==(const GlyphStyle&, const GlyphStyle&) = default;
};

// One glyph in the atlas. Offsets are in pixels from the pen position on the baseline, y
// growing downwards (as the bitmap rows run).
struct AtlasGlyph {
    int x = 0, y = 0;           // top-left corner in the atlas
    int width = 0, height = 0;  // zero for blanks (spaces)
    int offsetX = 0, offsetY = 0;
    int advance = 0;
    bool found = false;  // some font has this character
};

struct LineMetrics {
    int ascent = 0;
    int descent = 0;  // positive below the baseline
    int lineSkip = 0;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

class TextAtlas {
public:
    static constexpr int kDefaultSize = 1024;

    explicit TextAtlas(int size = kDefaultSize);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Opens the fonts: the shipped ones, else the system's, or the given files (then bold is
    // thickened from the primary font). False when neither font can be read; a missing
    // fallback is only logged.
    bool Open(const std::string& primaryPath = {}, const std::string& fallbackPath = {});
    bool isOpen() const;
    // The font files in use (empty when not found).
    const std::string& primaryPath() const;
    const std::string& fallbackPath() const;
    const std::string& boldPath() const;

    // The glyph at that pixel size, rasterised and packed on first use. When the atlas is
    // full it is cleared (generation() changes) and the glyph packed again.
    const AtlasGlyph& Glyph(char32_t ch, int pixelSize, GlyphStyle style = {});
    LineMetrics Metrics(int pixelSize) const;
    int MeasureWidth(std::u32string_view text, int pixelSize, GlyphStyle style = {});

    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // size * size coverage
    // Bumped whenever pixels change; the renderer re-uploads when it differs from its copy.
    uint64_t revision() const { return revision_; }
    uint64_t generation() const { return generation_; }
    int glyphCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int size_;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 0;
    uint64_t generation_ = 0;
};

// The folder of the fonts the game ships (made by the build).
std::string ShippedFontDir();
// The shipped font of that name, or empty when it is not there.
std::string ShippedFontFile(std::string_view fileName);
// Where the system's font file of that name is on this machine, or empty.
std::string FindFontFile(std::string_view fileName);

}  // namespace render
