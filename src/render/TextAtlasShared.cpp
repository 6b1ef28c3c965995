// What both platforms' glyph atlases share: UTF-8 decoding and finding the font files.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "render/TextAtlas.h"

namespace render {

// Turns UTF-8 text into code points and looks font files up by name in the system font folders.
// Both functions are free-standing and share no state. The decoder reads the sequence length from
// the lead byte and masks off its marker bits; a bad lead, a truncated tail, a surrogate or a
// value above U+10FFFF yields one U+FFFD and skips a single byte, so decoding picks up again at
// the next byte. The font search walks each root recursively, returns the first regular file whose
// name matches exactly, and gives an empty string when neither root has it.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        const int extra = b0 < 0x80           ? 0
                          : (b0 >> 5) == 0x6  ? 1
                          : (b0 >> 4) == 0xE  ? 2
                          : (b0 >> 3) == 0x1E ? 3
                                              : -1;
        char32_t cp = extra <= 0 ? b0 : b0 & (0x3F >> extra);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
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

std::string FindFontFile(std::string_view fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, ec)) continue;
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
