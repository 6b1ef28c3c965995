// The glyph atlas of the browser build: stb_truetype rasterises the same fonts the desktop
// uses (DejaVu Sans, WenQuanYi Micro Hei for Chinese), packed into the file system of the page
// at their /usr/share/fonts paths. Pixel sizes are em sizes, as SDL2_ttf's point sizes at
// 72 dpi are, so labels measure alike on both platforms. Bold text uses DejaVu Sans Bold where
// it is packed; italics are drawn upright.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "render/TextAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#include <stb/stb_truetype.h>
#pragma clang diagnostic pop

namespace render {
namespace {

constexpr int kStbMinPixelSize = 4;
constexpr int kStbMaxPixelSize = 256;
constexpr int kStbPadding = 1;

int ClampStbSize(int px) {
    return std::clamp(px, kStbMinPixelSize, kStbMaxPixelSize);
}

// Packs the character into bits 0-31, the size from bit 32, bold in bit 48 and italic in bit 49.
// The clamped size is at most 256, so it stays clear of the style bits. Bold 'A' at 16 px gives
// 0x0001001000000041.
uint64_t StbGlyphKey(char32_t ch, int px, GlyphStyle style) {
    return static_cast<uint64_t>(ch) | (static_cast<uint64_t>(px) << 32) |
           (static_cast<uint64_t>(style.bold) << 48) | (static_cast<uint64_t>(style.italic) << 49);
}

// `info` points into `bytes`, so the buffer must stay unchanged as long as the face is used, and a
// copied face would still point at the first one's buffer.
struct StbFace {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;

    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Index 0 is the first font of a collection (.ttc) or the sole font of a plain file. An
        // empty or unreadable file never reaches stb_truetype.
        const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        ok = offset >= 0 && stbtt_InitFont(&info, bytes.data(), offset) != 0;
        return ok;
    }
    float Scale(int px) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
    }
};

}  // namespace

// Slot 0 is the primary font and slot 1 the fallback; a path stays empty when its font did not
// load. The shelf fields mark where the next glyph goes: glyphs fill a row left to right, and the
// tallest one sets where the next row starts.
struct TextAtlas::Impl {
    std::string paths[2];
    StbFace faces[2];
    StbFace bold;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    AtlasGlyph blank;

    const StbFace* Face(int face, GlyphStyle style) const {
        // Only the primary font has a bold face; without it, bold text takes the regular one.
        if (face == 0 && style.bold && bold.ok) return &bold;
        return faces[face].ok ? &faces[face] : nullptr;
    }
};

TextAtlas::TextAtlas(int size) : impl_(std::make_unique<Impl>()), size_(std::max(size, 64)) {
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
}

TextAtlas::~TextAtlas() = default;

bool TextAtlas::Open(const std::string& primaryPath, const std::string& fallbackPath) {
    // A fresh Impl drops the fonts and cached glyphs, so references returned by Glyph end here.
    impl_ = std::make_unique<Impl>();
    std::error_code ec;
    auto pick = [&](const std::string& given, const char* fileName, StbFace& face) {
        std::string path = given.empty() ? FindFontFile(fileName) : given;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
            engine::LogError(std::string("Text: font ") +
                             (given.empty() ? fileName : given.c_str()) +
                             " not found; text in it is not drawn");
            return std::string();
        }
        if (!face.Load(path)) {
            engine::LogError("Text: " + path +
                             " is not a font stb_truetype can read; text in it is not drawn");
            return std::string();
        }
        return path;
    };
    impl_->paths[0] = pick(primaryPath, "DejaVuSans.ttf", impl_->faces[0]);
    impl_->paths[1] = pick(fallbackPath, "wqy-microhei.ttc", impl_->faces[1]);
    // A caller's own primary font gets no bold companion, which would mix two typefaces. A missing
    // bold file is not logged, since Face falls back to regular.
    if (primaryPath.empty()) {
        const std::string boldPath = FindFontFile("DejaVuSans-Bold.ttf");
        if (!boldPath.empty()) impl_->bold.Load(boldPath);
    }
    return isOpen();
}

bool TextAtlas::isOpen() const {
    return !impl_->paths[0].empty() || !impl_->paths[1].empty();
}
const std::string& TextAtlas::primaryPath() const {
    return impl_->paths[0];
}
const std::string& TextAtlas::fallbackPath() const {
    return impl_->paths[1];
}
int TextAtlas::glyphCount() const {
    return static_cast<int>(impl_->glyphs.size());
}

// Takes the first font that loaded. stb_truetype gives descent as a negative number, hence the
// sign change; both parts round up so that the line has room for them.
LineMetrics TextAtlas::Metrics(int pixelSize) const {
    const int px = ClampStbSize(pixelSize);
    for (int face = 0; face < 2; ++face) {
        if (const StbFace* f = impl_->Face(face, {})) {
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
            const float s = f->Scale(px);
            const int a = static_cast<int>(std::ceil(static_cast<float>(ascent) * s));
            const int d = static_cast<int>(std::ceil(static_cast<float>(-descent) * s));
            return {a, d, a + d + static_cast<int>(std::lround(static_cast<float>(gap) * s))};
        }
    }
    // With no font at all, plausible proportions: 20 px gives ascent 16, descent 4 and line height
    // 24.
    return {px * 4 / 5, px / 5, px * 6 / 5};
}

// Returns the cached glyph or rasterises it on first use. The reference holds only until the atlas
// fills up or is reopened, so copy the glyph before asking for another.
const AtlasGlyph& TextAtlas::Glyph(char32_t ch, int pixelSize, GlyphStyle style) {
    const int px = ClampStbSize(pixelSize);
    const uint64_t key = StbGlyphKey(ch, px, style);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    AtlasGlyph g;
    const StbFace* primary = impl_->Face(0, style);
    const StbFace* fallback = impl_->Face(1, style);
    const StbFace* font = nullptr;
    int index = 0;
    // Index 0 means the font lacks the character, so the fallback is tried next.
    if (primary && (index = stbtt_FindGlyphIndex(&primary->info, static_cast<int>(ch))) != 0) {
        font = primary;
    } else if (fallback &&
               (index = stbtt_FindGlyphIndex(&fallback->info, static_cast<int>(ch))) != 0) {
        font = fallback;
    }
    g.found = font != nullptr;
    if (!font) font = primary ? primary : fallback;  // glyph 0: the font's "missing" box
    if (!font) return impl_->blank;

    const float scale = font->Scale(px);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, index, &advance, &bearing);
    g.advance = static_cast<int>(std::lround(static_cast<float>(advance) * scale));
    // Blanks keep their advance but take no room in the atlas.
    if (ch != U' ' && ch != U'\t') {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&font->info, index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph too large for even an empty atlas is left without a bitmap, but keeps its
        // advance.
        if (w > 0 && h > 0 && w + 2 * kStbPadding <= size_ && h + 2 * kStbPadding <= size_) {
            Impl& m = *impl_;
            // Besides testing, this moves on to a new shelf when the row is full. In a 64 px atlas
            // with shelfX 50, a 20 px wide glyph needs 71, so the shelf restarts at x 0, below the
            // tallest glyph so far.
            auto fits = [&] {
                if (m.shelfX + w + kStbPadding > size_) {
                    m.shelfX = 0;
                    m.shelfY += m.shelfHeight + kStbPadding;
                    m.shelfHeight = 0;
                }
                return m.shelfY + h + kStbPadding <= size_;
            };
            if (!fits()) {
                // Full: start over; glyphs in use are packed again as they are asked for.
                m.glyphs.clear();
                std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
                m.shelfX = m.shelfY = m.shelfHeight = 0;
                // Every position handed out earlier is now stale; the changed generation lets
                // holders notice.
                ++generation_;
                // The answer needs no check: the size test above ensures the glyph fits an empty
                // atlas.
                fits();
            }
            g.x = m.shelfX + kStbPadding;
            g.y = m.shelfY + kStbPadding;
            g.width = w;
            g.height = h;
            // Offsets run from the pen position on the baseline with y downwards, so offsetY is
            // negative for a glyph rising above it.
            g.offsetX = x0;
            g.offsetY = y0;
            // Rasterises straight into the atlas; the stride of size_ makes each glyph row land
            // one atlas row lower.
            stbtt_MakeGlyphBitmap(
                &font->info,
                &pixels_[static_cast<std::size_t>(g.y) * size_ + static_cast<std::size_t>(g.x)], w,
                h, size_, scale, scale, index);
            m.shelfX += w + kStbPadding;
            m.shelfHeight = std::max(m.shelfHeight, h + kStbPadding);
            ++revision_;
        }
    }
    // Characters missing from both fonts are cached too, so the lookup is not repeated.
    return impl_->glyphs[key] = g;
}

// Sums whole-pixel advances without kerning. Measuring packs glyphs not seen before, so it can
// also fill and restart the atlas.
int TextAtlas::MeasureWidth(std::u32string_view text, int pixelSize, GlyphStyle style) {
    int w = 0;
    for (char32_t ch : text) w += Glyph(ch, pixelSize, style).advance;
    return w;
}

}  // namespace render
