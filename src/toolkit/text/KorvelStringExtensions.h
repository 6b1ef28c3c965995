// Short texts for large numbers ("1.23k", "45.6m", "1.00aa") and currency symbols. Every
// currency read-out shows its amount through AbbrivateNum.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel_detail {

// The 676 two-letter suffixes "aa" ... "zz" back to back, first letter outer.
struct LetterPairs {
    char chars[26 * 26 * 2];
};

constexpr LetterPairs MakeLetterPairs() {
    LetterPairs p{};
    for (int i = 0; i < 26 * 26; ++i) {
        p.chars[2 * i] = static_cast<char>('a' + i / 26);
        p.chars[2 * i + 1] = static_cast<char>('a' + i % 26);
    }
    return p;
}

inline constexpr LetterPairs kLetterPairs = MakeLetterPairs();

// The thousands suffixes, preceded by `leadingEmpty` empty texts.
template <size_t N>
constexpr std::array<std::string_view, N> MakeSuffixTable(size_t leadingEmpty) {
    std::array<std::string_view, N> t{};
    constexpr std::string_view kFirst[] = {"k", "m", "b", "t", "q"};
    size_t i = leadingEmpty;
    for (std::string_view s : kFirst) t[i++] = s;
    for (int p = 0; p < 26 * 26; ++p) t[i++] = std::string_view(kLetterPairs.chars + 2 * p, 2);
    return t;
}

}  // namespace korvel_detail

class KorvelStringExtensions {
public:
    // Entry g - 1 is the suffix of 1000^g: "k", "m", "b", "t", "q", then "aa" ... "zz".
    static constexpr std::array<std::string_view, 681> CURRENCY_ABBREVATIONS =
        korvel_detail::MakeSuffixTable<681>(0);

    // Below 1000: grouped, no decimals, rounded to nearest ("999", "1,000", "-12,345").
    // From 1000: three significant digits and a suffix ("1.23k", "12.3k", "123k", "1000k").
    // NaN gives "NaN" and infinities "∞" / "-∞".
    static std::string AbbrivateNum(double n);
    // Below 1000 the plain integer, else as the double form.
    static std::string AbbrivateNum(uint64_t n);
    // Below 1000 (negatives included) the plain integer; from 1000 two decimals and a
    // suffix ("1.50k", "123.46k", "1000.00k").
    static std::string AbbrivateNum(int32_t n);
    // Rounded down to a 32-bit integer (out-of-range values held at its ends), then as that.
    static std::string AbbrivateNum(float n);

    // The symbol for an ISO 4217 code, ignoring case ("usd" -> "$", "TRY" -> "₺"); the code
    // itself when it is not known.
    static std::string ToCurrencySymbol(std::string_view isoCode);
};
