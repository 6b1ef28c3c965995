/*
 * Turns amounts into short read-outs and currency codes into symbols. Each numeric overload
 * handles its small or special values first, then finds the power of 1000 by logarithm and appends
 * that power's suffix. The double and uint64_t forms share ShortenDouble, while float is narrowed
 * and passed to the int32_t form, so the two pairs differ in their decimals.
 */
#include "toolkit/text/KorvelStringExtensions.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>

#include "toolkit/text/KorvelNumberCulture.h"

namespace {

constexpr double kLnThousand = 6.907755278982137;
constexpr float kLnThousandF = 6.9077554f;

// Three significant digits: the two-decimal text cut to four characters, without a dangling
// decimal point.
std::string ShortenDouble(double n) {
    // Needs n of at least 1000, so that g is at least 1 and g - 1 is a valid index. For 5,000,000
    // g is 2, which leaves 5.00 and entry 1, "m".
    const int g = static_cast<int>(std::log(n) / kLnThousand);
    const double m = n / std::pow(1000.0, g);
    // Rounding comes before the cut: 123456 gives "123.46", then "123." and, once the point is
    // dropped, "123". 999999 rounds up to "1000.00" and so reads "1000k".
    std::string text = fmt::format("{:.2f}", m).substr(0, 4);
    while (!text.empty() && text.back() == '.') text.pop_back();
    while (!text.empty() && text.front() == '.') text.erase(text.begin());
    return KorvelNumberCulture::Localize(text, false) +
           std::string(KorvelStringExtensions::CURRENCY_ABBREVATIONS[static_cast<size_t>(g - 1)]);
}

}  // namespace

std::string KorvelStringExtensions::AbbrivateNum(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "∞" : "-∞";
    // Every finite negative also ends here, whatever its size, as it has no real logarithm.
    if (n < 1000.0) {
        double rounded = std::round(n);     // halves away from zero
        if (rounded == 0.0) rounded = 0.0;  // no "-0"
        return KorvelNumberCulture::Localize(fmt::format("{:.0f}", rounded), true);
    }
    return ShortenDouble(n);
}

std::string KorvelStringExtensions::AbbrivateNum(uint64_t n) {
    if (n < 1000) return std::to_string(n);
    // The largest input, about 1.8e19, has g = 6 and reads "18.4aa". Digits lost in the conversion
    // to double lie far below the three shown.
    return ShortenDouble(static_cast<double>(n));
}

std::string KorvelStringExtensions::AbbrivateNum(int32_t n) {
    if (n < 1000) return std::to_string(n);
    // An int32_t stays under 1000^4, so only "k", "m" and "b" can occur; the largest reads
    // "2.15b".
    const int g = static_cast<int>(std::log(static_cast<float>(n)) / kLnThousandF);
    const float m = static_cast<float>(n) / std::pow(1000.f, static_cast<float>(g));
    return KorvelNumberCulture::Localize(fmt::format("{:.2f}", m), false) +
           std::string(CURRENCY_ABBREVATIONS[static_cast<size_t>(g - 1)]);
}

std::string KorvelStringExtensions::AbbrivateNum(float n) {
    if (std::isnan(n)) return "NaN";
    // Floors towards minus infinity, so -0.5 shows as "-1" and 999.9 as "999".
    const double down = std::floor(static_cast<double>(n));
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Held in double, which represents both limits exactly, because casting an out-of-range value
    // to int32_t is undefined. Infinities end at the limits too.
    const double held = down < kMin ? kMin : (down > kMax ? kMax : down);
    return AbbrivateNum(static_cast<int32_t>(held));
}

std::string KorvelStringExtensions::ToCurrencySymbol(std::string_view isoCode) {
    struct Entry {
        const char* code;
        const char* symbol;
    };
    static constexpr Entry kSymbols[] = {
        {"USD", "$"},  {"EUR", "€"},   {"TRY", "₺"},   {"GBP", "£"},   {"JPY", "¥"},
        {"CNY", "¥"},  {"RUB", "₽"}, {"INR", "₹"},   {"KRW", "₩"},   {"BRL", "R$"},
        {"CAD", "$"},  {"AUD", "$"},   {"MXN", "$"},   {"CHF", "CHF"}, {"PLN", "zł"},
        {"SEK", "kr"}, {"NOK", "kr"},  {"DKK", "kr."}, {"UAH", "₴"},   {"VND", "₫"},
        {"THB", "฿"},  {"ILS", "₪"},   {"PHP", "₱"},   {"IDR", "Rp"},  {"NGN", "₦"},
        {"ZAR", "R"},  {"CZK", "Kč"},  {"HUF", "Ft"},  {"TWD", "$"},   {"HKD", "$"},
        {"SGD", "$"},  {"NZD", "$"},   {"KZT", "₸"},   {"AZN", "₼"}, {"GEL", "₾"},
    };
    // Only this copy is upper-cased; an unknown code goes back in the caller's own spelling.
    std::string upper(isoCode);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Entry& e : kSymbols) {
        if (upper == e.code) return e.symbol;
    }
    return std::string(isoCode);
}
