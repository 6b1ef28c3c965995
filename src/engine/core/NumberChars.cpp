/*
 * Converts floating-point numbers to their shortest round-trip text and parses decimal text back.
 * Where the library has floating-point to_chars and from_chars, the public functions use them
 * directly; elsewhere they forward to the portable pair in detail, built on snprintf and strtod.
 * The portable pair is compiled in both cases and adds its own checks to match the library's
 * results.
 */
#include "engine/core/NumberChars.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace detail {

std::string PortableShortestText(double value, bool asFloat) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Compares true for both zeros, so the sign has to be read from its bit.
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";

    // The fewest significant digits that read back as the same value, correctly rounded.
    char buf[64];
    // 9 significant digits always identify a float and 17 a double, so the loop ends with text
    // that reads back exactly.
    const int maxDigits = asFloat ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        // A float must be read back as a float: 0.1f widened to double is about 0.100000001, yet
        // "1e-01" already gives the same float, so one digit is enough.
        const bool same = asFloat ? std::strtof(buf, nullptr) == static_cast<float>(value)
                                  : std::strtod(buf, nullptr) == value;
        if (same) break;
    }
    // buf is "[-]d[.ddd]e[+-]XX": split it into its digits and its decimal exponent.
    std::string text(buf);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    // Both forms are built without the sign, which is put back at the end. 100000 gives "1e+05"
    // against "100000" and the scientific form wins; 10000 ties at five characters and stays
    // plain.
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        // For 0.075 the digits are "75" and the exponent is -2, so one zero goes between the point
        // and the digits.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        // A whole number is written with every digit of its exact value, as to_chars does.
        char whole[400];
        // The largest double has 309 digits before the point, which fits the buffer.
        std::snprintf(whole, sizeof whole, "%.0f", negative ? -value : value);
        fixed = whole;
    } else {
        // For 22.5 the digits are "225" and the exponent is 1, so the point goes after the second
        // digit.
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    // The shorter of the two, the plain one on a tie.
    const std::string& best = scientific.size() < fixed.size() ? scientific : fixed;
    return negative ? "-" + best : best;
}

std::optional<double> PortableParseDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars takes neither blanks, nor a '+', nor hexadecimal, which strtod would.
    const char first = text[0];
    if (first == '+' || first == ' ' || first == '\t' || first == '\n' || first == '\r' ||
        first == '\f' || first == '\v')
        return std::nullopt;
    for (char c : text) {
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return std::nullopt;
    }
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Trailing characters, as in "1.5abc", make the whole text invalid.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // ERANGE alone is not enough to refuse, since strtod may also set it for tiny subnormal
    // results that are still usable. Only overflow to infinity (1e400) and underflow to zero
    // (1e-400) are turned down.
    if (errno == ERANGE && (std::isinf(value) || value == 0.0)) return std::nullopt;
    return value;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

std::string ShortestText(double value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating null, so the length comes from the returned pointer.
    return std::string(buf, result.ptr);
}

std::string ShortestText(float value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

#else

std::string ShortestText(double value) {
    return detail::PortableShortestText(value, false);
}
std::string ShortestText(float value) {
    return detail::PortableShortestText(value, true);
}
std::optional<double> ParseDouble(std::string_view text) {
    return detail::PortableParseDouble(text);
}

#endif

}  // namespace engine
