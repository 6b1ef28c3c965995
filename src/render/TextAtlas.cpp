/*
 * Rasterises glyphs on demand with stb_truetype and packs them into one square, single-channel
 * coverage image. Open loads a primary and a fallback face, and sometimes a real bold one. Glyph
 * looks in a cache, else picks a face, renders, thickens or slants the bitmap, and copies it onto
 * the current shelf of the image. revision_ goes up when pixels change; generation_ goes up when
 * earlier glyph positions stop being valid, on Open or when a full atlas starts over. The rest
 * decodes UTF-8 and finds font files.
 */
#include "render/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace render {
namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;
constexpr int kPadding = 1;
// How far italics lean: the horizontal shift per pixel of height.
constexpr float kItalicSlant = 0.207f;

// Glyph and Metrics both clamp, so sizes beyond the limits share the cache entries and metrics of
// the nearest limit.
int ClampSize(int px) {
    return std::clamp(px, kMinPixelSize, kMaxPixelSize);
}

// The character takes the low 32 bits, the size bits 32 to 47, bold bit 48 and italic bit 49. The
// size must be clamped first: at most 256, it cannot spill into the style bits.
uint64_t GlyphKey(char32_t ch, int px, GlyphStyle style) {
    return static_cast<uint64_t>(ch) | (static_cast<uint64_t>(px) << 32) |
           (static_cast<uint64_t>(style.bold) << 48) | (static_cast<uint64_t>(style.italic) << 49);
}

uint32_t ReadBig32(const std::vector<unsigned char>& b, std::size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

// stb_truetype trusts the file's table directory; a cut-short or damaged font is refused here
// before it reads past the end. `offset` is where the font's directory starts.
bool TablesInsideFile(const std::vector<unsigned char>& b, std::size_t offset) {
    // The directory is a 12-byte header, with the table count at byte 4, followed by 16 bytes per
    // table. Seventeen tables need 12 + 272 = 284 bytes, which must be present before any entry is
    // read.
    if (offset + 12 > b.size()) return false;
    const std::size_t tables = (static_cast<std::size_t>(b[offset + 4]) << 8) | b[offset + 5];
    if (tables == 0 || offset + 12 + tables * 16 > b.size()) return false;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t entry = offset + 12 + t * 16;
        // Table offsets count from the start of the file, in a collection too, so `offset` is not
        // added. The 64-bit sum matters: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass
        // the test.
        const uint64_t start = ReadBig32(b, entry + 8), length = ReadBig32(b, entry + 12);
        if (start + length > b.size()) return false;
    }
    return true;
}

// A loaded font file. stb_truetype keeps a pointer into `bytes` inside `info`, so the bytes must
// stay unchanged and alive as long as the face is used; a copied Face would still point at the
// original's bytes.
struct Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;

    // Empty when the file reads as a font, else why not.
    std::string Load(const std::string& path) {
        // Stays false on every early return, so a face that failed to load is passed over by
        // Metrics and Glyph.
        ok = false;
        std::ifstream in(path, std::ios::binary);
        if (!in) return "cannot be read";
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Sixteen bytes cover a collection's header up to its first font offset, which the next
        // call may read.
        if (bytes.size() < 16) return "is too short to be a font";
        const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0) return "is not a TrueType font or collection";
        if (!TablesInsideFile(bytes, static_cast<std::size_t>(offset)))
            return "is damaged (its tables run past the end of the file)";
        if (stbtt_InitFont(&info, bytes.data(), offset) == 0)
            return "lacks a table a font needs (cmap, glyf, head, hhea, hmtx)";
        ok = true;
        return {};
    }
    float Scale(int px) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
    }
};

// A coverage bitmap with its offset from the pen position (y downwards).
struct Bitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    std::vector<uint8_t> pixels;
    // Zero outside the bitmap lets Thicken and Slant sample past the edges without checks of their
    // own.
    uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// Bold from a regular face: every stroke widened by `by` pixels to the right.
Bitmap Thicken(const Bitmap& in, int by) {
    Bitmap out{in.width + by, in.height, in.offsetX, in.offsetY, {}};
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint8_t v = 0;
            // The brightest of the pixel and its `by` left neighbours. With by = 1 the row 0, 200,
            // 50 becomes 0, 200, 200, 50, one pixel wider.
            for (int k = 0; k <= by; ++k) v = std::max(v, in.at(x - k, y));
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = v;
        }
    }
    return out;
}

// Italics from an upright face: each row shifted by its height above the baseline.
Bitmap Slant(const Bitmap& in) {
    // Measured at the row's centre. Rows above the baseline have negative y and move right, rows
    // below move left: the row at y = -10 shifts by 9.5 * 0.207 = 1.97 pixels, the one at y = 2 by
    // -0.52.
    auto shiftOf = [&](int row) {
        return -(static_cast<float>(in.offsetY + row) + 0.5f) * kItalicSlant;
    };
    const float lowest = std::min(shiftOf(0), shiftOf(in.height - 1));
    const float highest = std::max(shiftOf(0), shiftOf(in.height - 1));
    // The whole-pixel left edge of the slanted box. It goes into offsetX and is subtracted from
    // each row's shift, so no row shifts by less than zero. For shifts from -0.52 to 1.97 the base
    // is -1 and the bitmap grows by 2 + 1 + 1 = 4 columns.
    const int base = static_cast<int>(std::floor(lowest));
    Bitmap out{in.width + static_cast<int>(std::ceil(highest)) - base + 1,
               in.height,
               in.offsetX + base,
               in.offsetY,
               {}};
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const float shift = shiftOf(y) - static_cast<float>(base);
        const int whole = static_cast<int>(std::floor(shift));
        const float part = shift - static_cast<float>(whole);
        for (int x = 0; x < out.width; ++x) {
            // Out pixel x covers in pixels x - shift: a blend of the two it straddles.
            const float v = static_cast<float>(in.at(x - whole, y)) * (1.f - part) +
                            static_cast<float>(in.at(x - whole - 1, y)) * part;
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                static_cast<uint8_t>(std::lround(std::min(v, 255.f)));
        }
    }
    return out;
}

}  // namespace

// Slot 0 of both arrays is the primary font and slot 1 the fallback. A path is non-empty exactly
// when its face loaded.
struct TextAtlas::Impl {
    std::string paths[2];
    std::string boldPath;
    Face faces[2];
    Face bold;
    // Glyph returns references into this map. They survive later insertions, but not the clearing
    // of a full atlas or another Open.
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    // Glyphs are packed left to right on shelves: shelfX and shelfY are the next free corner,
    // shelfHeight the tallest glyph so far on this shelf with its padding.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    AtlasGlyph blank;
};

// The side is at least 64 pixels, whatever was asked for.
TextAtlas::TextAtlas(int size) : impl_(std::make_unique<Impl>()), size_(std::max(size, 64)) {
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
}

TextAtlas::~TextAtlas() = default;

bool TextAtlas::Open(const std::string& primaryPath, const std::string& fallbackPath) {
    // Drops the faces, cached glyphs and shelf position together; the pixels are wiped to match,
    // and both counters tell holders of old glyphs that these are gone.
    impl_ = std::make_unique<Impl>();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    ++revision_;
    ++generation_;
    std::error_code ec;
    // The given file, else the shipped font, else the system's.
    auto pick = [&](const std::string& given, const char* shipped, const char* system,
                    const char* package, Face& face, bool quiet) {
        // Tells a missing file from one that was found but would not load, for the choice of
        // message below.
        bool exists = false;
        auto load = [&](const std::string& path) {
            if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
            exists = true;
            const std::string why = face.Load(path);
            if (why.empty()) return true;
            engine::LogError("Text: cannot open the font " + path + ": the file " + why);
            return false;
        };
        if (!given.empty()) {
            // A given font that fails is not replaced by the shipped or system one; its slot stays
            // empty.
            if (load(given)) return given;
        } else {
            // The system's font stands in for a shipped one that is missing or damaged.
            if (std::string path = ShippedFontFile(shipped); load(path)) return path;
            if (std::string path = FindFontFile(system); load(path)) return path;
        }
        if (!exists && !quiet) {
            engine::LogError(std::string("Text: font ") +
                             (given.empty() ? shipped : given.c_str()) + " not found" +
                             (given.empty()
                                  ? " in " + ShippedFontDir() + " nor under /usr/share/fonts" +
                                        " (install " + package + ")"
                                  : std::string()) +
                             "; text in it is not drawn");
        } else if (exists && !quiet) {
            engine::LogError(std::string("Text: no readable font for ") +
                             (given.empty() ? shipped : given.c_str()) +
                             "; text in it is not drawn");
        }
        return std::string();
    };
    impl_->paths[0] = pick(primaryPath, "DejaVuSans.ttf", "DejaVuSans.ttf", "fonts-dejavu-core",
                           impl_->faces[0], false);
    // Loaded whether or not the primary was, since either face alone is enough for isOpen.
    impl_->paths[1] = pick(fallbackPath, "wqy-microhei.ttf", "wqy-microhei.ttc",
                           "fonts-wqy-microhei", impl_->faces[1], false);
    // Given fonts are drawn as they are, bold thickened; only the usual ones have a bold face.
    if (primaryPath.empty() && !impl_->paths[0].empty()) {
        // Quiet, because without a bold face Glyph thickens the regular one. A bold file that
        // exists but is damaged is still logged by `load`.
        impl_->boldPath = pick({}, "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf",
                               "fonts-dejavu-core", impl_->bold, true);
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
const std::string& TextAtlas::boldPath() const {
    return impl_->boldPath;
}
int TextAtlas::glyphCount() const {
    return static_cast<int>(impl_->glyphs.size());
}

// Taken from the first face that loaded, primary before fallback, so the line height stays the
// same whichever face a character comes from.
LineMetrics TextAtlas::Metrics(int pixelSize) const {
    const int px = ClampSize(pixelSize);
    for (const Face& f : impl_->faces) {
        if (!f.ok) continue;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
        const float s = f.Scale(px);
        const int a = static_cast<int>(std::ceil(static_cast<float>(ascent) * s));
        // The font gives descent as a negative number below the baseline; it is negated here to a
        // positive depth. Rounding up keeps partly covered pixel rows inside the line.
        const int d = static_cast<int>(std::ceil(static_cast<float>(-descent) * s));
        return {a, d, a + d + static_cast<int>(std::lround(static_cast<float>(gap) * s))};
    }
    // With no font open, a plausible line is made up from the size: 20 pixels give 16 above, 4
    // below and 24 in all.
    return {px * 4 / 5, px / 5, px * 6 / 5};
}

// The result refers to a cache entry that a later Glyph call may discard when the atlas fills up.
// Callers that keep glyphs across calls must copy them and watch the generation.
const AtlasGlyph& TextAtlas::Glyph(char32_t ch, int pixelSize, GlyphStyle style) {
    const int px = ClampSize(pixelSize);
    const uint64_t key = GlyphKey(ch, px, style);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    Impl& m = *impl_;
    AtlasGlyph g;
    const Face* primary = m.faces[0].ok ? &m.faces[0] : nullptr;
    // The real bold face takes the primary's place for the lookup; the fallback has no bold of its
    // own.
    if (primary && style.bold && m.bold.ok) primary = &m.bold;
    const Face* fallback = m.faces[1].ok ? &m.faces[1] : nullptr;
    const Face* font = nullptr;
    int index = 0;
    // Index 0 means the face lacks the character, and then the fallback is asked.
    if (primary && (index = stbtt_FindGlyphIndex(&primary->info, static_cast<int>(ch))) != 0) {
        font = primary;
    } else if (fallback &&
               (index = stbtt_FindGlyphIndex(&fallback->info, static_cast<int>(ch))) != 0) {
        font = fallback;
    }
    g.found = font != nullptr;
    // `index` is 0 here, as each lookup that ran has failed. The box is cached like other glyphs,
    // with found false.
    if (!font) font = primary ? primary : fallback;  // glyph 0: the font's "missing" box
    if (!font) return m.blank;

    const float scale = font->Scale(px);
    // Widens strokes by about a 24th of the size, at least one pixel: 1 at 24 pixels, 2 at 36. The
    // advance grows by the same amount so that thickened letters do not run together.
    const int thicken = style.bold && font != &m.bold ? std::max(1, (px + 12) / 24) : 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font->info, index, &advance, &bearing);
    g.advance = static_cast<int>(std::lround(static_cast<float>(advance) * scale)) + thicken;

    Bitmap bitmap;
    // Blanks keep their advance but are never drawn; otherwise a font without a tab glyph would
    // show the "missing" box for it.
    if (ch != U' ' && ch != U'\t') {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&font->info, index, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            bitmap = {x1 - x0, y1 - y0, x0, y0, {}};
            bitmap.pixels.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
            stbtt_MakeGlyphBitmap(&font->info, bitmap.pixels.data(), bitmap.width, bitmap.height,
                                  bitmap.width, scale, scale, index);
            if (thicken > 0) bitmap = Thicken(bitmap, thicken);
            if (style.italic) bitmap = Slant(bitmap);
        }
    }
    const int w = bitmap.width, h = bitmap.height;
    // A bitmap too big for the whole atlas is not packed; the glyph is still cached with its
    // advance, so text keeps its spacing.
    if (w > 0 && h > 0 && w + 2 * kPadding <= size_ && h + 2 * kPadding <= size_) {
        // Changes the shelf as well as testing it: when the row is too short it opens a new shelf
        // below the tallest glyph, then reports whether the height fits.
        auto fits = [&] {
            if (m.shelfX + w + kPadding > size_) {
                m.shelfX = 0;
                m.shelfY += m.shelfHeight + kPadding;
                m.shelfHeight = 0;
            }
            return m.shelfY + h + kPadding <= size_;
        };
        if (!fits()) {
            // Full: start over; glyphs in use are packed again as they are asked for.
            m.glyphs.clear();
            std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
            m.shelfX = m.shelfY = m.shelfHeight = 0;
            ++generation_;
            fits();
        }
        // The padding leaves an empty pixel around each glyph. A first glyph 10 wide covers
        // columns 1 to 10 and sets shelfX to 11, so the next one starts at column 12.
        g.x = m.shelfX + kPadding;
        g.y = m.shelfY + kPadding;
        g.width = w;
        g.height = h;
        g.offsetX = bitmap.offsetX;
        g.offsetY = bitmap.offsetY;
        for (int y = 0; y < h; ++y) {
            std::memcpy(
                &pixels_[static_cast<std::size_t>(g.y + y) * size_ + static_cast<std::size_t>(g.x)],
                &bitmap.pixels[static_cast<std::size_t>(y) * w], static_cast<std::size_t>(w));
        }
        m.shelfX += w + kPadding;
        m.shelfHeight = std::max(m.shelfHeight, h + kPadding);
        // Blank and oversized glyphs do not come this far, so they cause no new revision.
        ++revision_;
    }
    return m.glyphs[key] = g;
}

// Sums advances without kerning. It goes through Glyph, so measuring renders and packs glyphs not
// yet cached, and may itself make the atlas start over.
int TextAtlas::MeasureWidth(std::u32string_view text, int pixelSize, GlyphStyle style) {
    int w = 0;
    for (char32_t ch : text) w += Glyph(ch, pixelSize, style).advance;
    return w;
}

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        const int extra = b0 < 0x80           ? 0
                          : (b0 >> 5) == 0x6  ? 1
                          : (b0 >> 4) == 0xE  ? 2
                          : (b0 >> 3) == 0x1E ? 3
                                              : -1;
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82
        // AC starts as 0x2, becomes 0x82, then 0x20AC, the euro sign.
        char32_t cp = extra <= 0 ? b0 : b0 & (0x3F >> extra);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A text
        // cut short after E2 82 yields two replacement characters, one per byte.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string ShippedFontDir() {
#if defined(LASTWALL_FONT_DIR)
    return LASTWALL_FONT_DIR;
#else
    // Relative to the working directory, unlike a folder set at build time, which is used as
    // given.
    return "fonts";
#endif
}

std::string ShippedFontFile(std::string_view fileName) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(ShippedFontDir()) / fileName;
    // An empty result is what Open's `load` treats as no file, so the search moves on to the
    // system fonts.
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

std::string FindFontFile(std::string_view fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, ec)) continue;
        // The error_code overloads keep unreadable folders from throwing. An error ends the walk
        // of this root, and the other one is still searched.
        for (auto it = fs::recursive_directory_iterator(
                 root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec))
                return it->path().string();
        }
        ec.clear();
    }
    return {};
}

}  // namespace render
