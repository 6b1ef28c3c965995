#include "render/TextAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"

namespace render {
namespace {

constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 256;
constexpr int kPadding = 1;

int ClampSize(int px) {
    return std::clamp(px, kMinPixelSize, kMaxPixelSize);
}

uint64_t GlyphKey(char32_t ch, int px, GlyphStyle style) {
    return static_cast<uint64_t>(ch) | (static_cast<uint64_t>(px) << 32) |
           (static_cast<uint64_t>(style.bold) << 48) | (static_cast<uint64_t>(style.italic) << 49);
}

}  // namespace

struct TextAtlas::Impl {
    std::string paths[2];
    bool ttfStarted = false;
    bool loggedMissing = false;
    // (face, pixel size, style bits) -> font; opened on first use.
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    AtlasGlyph blank;

    TTF_Font* Font(int face, int px, GlyphStyle style) {
        if (paths[face].empty()) return nullptr;
        const int bits = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
        auto key = std::make_tuple(face, px, bits);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(paths[face].c_str(), px, 0);
        if (!f) {
            engine::LogError("Text: cannot open the font " + paths[face] + ": " + TTF_GetError());
            paths[face].clear();
        } else {
            TTF_SetFontStyle(f, bits);
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        }
        fonts[key] = f;
        return f;
    }
    void CloseFonts() {
        for (auto& [key, f] : fonts) {
            if (f) TTF_CloseFont(f);
        }
        fonts.clear();
    }
};

TextAtlas::TextAtlas(int size) : impl_(std::make_unique<Impl>()), size_(std::max(size, 64)) {
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
}

TextAtlas::~TextAtlas() {
    impl_->CloseFonts();
    if (impl_->ttfStarted) TTF_Quit();
}

bool TextAtlas::Open(const std::string& primaryPath, const std::string& fallbackPath) {
    impl_->CloseFonts();
    impl_->glyphs.clear();
    if (!impl_->ttfStarted) {
        if (TTF_Init() != 0) {
            engine::LogError(std::string("Text: SDL2_ttf does not start: ") + TTF_GetError());
            return false;
        }
        impl_->ttfStarted = true;
    }
    std::error_code ec;
    auto pick = [&](const std::string& given, const char* fileName, const char* package) {
        std::string path = given.empty() ? FindFontFile(fileName) : given;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
            engine::LogError(std::string("Text: font ") +
                             (given.empty() ? fileName : given.c_str()) + " not found" +
                             (given.empty() ? " under /usr/share/fonts" : "") + " (install " +
                             package + "); text in it is not drawn");
            return std::string();
        }
        return path;
    };
    impl_->paths[0] = pick(primaryPath, "DejaVuSans.ttf", "fonts-dejavu-core");
    impl_->paths[1] = pick(fallbackPath, "wqy-microhei.ttc", "fonts-wqy-microhei");
    // A file that exists but is no font shows up here, with SDL2_ttf's reason.
    for (int face = 0; face < 2; ++face) impl_->Font(face, 16, {});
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

LineMetrics TextAtlas::Metrics(int pixelSize) const {
    const int px = ClampSize(pixelSize);
    for (int face = 0; face < 2; ++face) {
        if (TTF_Font* f = impl_->Font(face, px, {})) {
            return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
        }
    }
    return {px * 4 / 5, px / 5, px * 6 / 5};
}

const AtlasGlyph& TextAtlas::Glyph(char32_t ch, int pixelSize, GlyphStyle style) {
    const int px = ClampSize(pixelSize);
    const uint64_t key = GlyphKey(ch, px, style);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

    AtlasGlyph g;
    TTF_Font* primary = impl_->Font(0, px, style);
    TTF_Font* fallback = impl_->Font(1, px, style);
    TTF_Font* font = nullptr;
    if (primary && TTF_GlyphIsProvided32(primary, ch)) {
        font = primary;
    } else if (fallback && TTF_GlyphIsProvided32(fallback, ch)) {
        font = fallback;
    }
    g.found = font != nullptr;
    if (!font) font = primary ? primary : fallback;  // draws the font's "missing" box
    if (!font) return impl_->blank;

    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance);
    g.advance = advance;
    SDL_Surface* s = (ch == U' ' || ch == U'\t')
                         ? nullptr
                         : TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    if (s) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = argb;
    }
    if (s) {
        SDL_LockSurface(s);
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        auto alphaAt = [&](int x, int y) {
            const auto* row =
                static_cast<const uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            return static_cast<uint8_t>(p >> 24);
        };
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                if (alphaAt(x, y)) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        if (x1 >= x0) {
            const int w = x1 - x0 + 1, h = y1 - y0 + 1;
            if (w + 2 * kPadding <= size_ && h + 2 * kPadding <= size_) {
                Impl& m = *impl_;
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
                g.x = m.shelfX + kPadding;
                g.y = m.shelfY + kPadding;
                g.width = w;
                g.height = h;
                g.offsetX = x0;
                g.offsetY = y0 - TTF_FontAscent(font);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        pixels_[static_cast<std::size_t>(g.y + y) * size_ +
                                static_cast<std::size_t>(g.x + x)] = alphaAt(x0 + x, y0 + y);
                    }
                }
                m.shelfX += w + kPadding;
                m.shelfHeight = std::max(m.shelfHeight, h + kPadding);
                ++revision_;
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return impl_->glyphs[key] = g;
}

int TextAtlas::MeasureWidth(std::u32string_view text, int pixelSize, GlyphStyle style) {
    int w = 0;
    for (char32_t ch : text) w += Glyph(ch, pixelSize, style).advance;
    return w;
}

}  // namespace render
