#include "toolkit/text/DuoExtensions.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace {

// A whole decimal integer with an optional sign and surrounding blanks, as save texts are
// written by hand now and then.
std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string DuoExtensions::ConvertToSaveAsString(const Duo& duo) {
    return fmt::format("{0},{1}", duo.value, duo.baseValue);
}

std::string DuoExtensions::TryConvertToSaveString(const Duo& duo) {
    return ConvertToSaveAsString(duo);
}

std::optional<Duo> DuoExtensions::ConvertToDuo(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // At most two parts: everything after the first comma is the second one.
    const std::optional<int> value = ParseInt(text.substr(0, comma));
    const std::optional<int> baseValue = ParseInt(text.substr(comma + 1));
    if (!value || !baseValue) return std::nullopt;
    // A group past the last suffix would have no text.
    if (*value < 0 || *value > 9 || *baseValue < 0 ||
        *baseValue >= static_cast<int>(Duo::baseTexts.size())) {
        return std::nullopt;
    }
    return Duo(*value, *baseValue);
}

bool DuoExtensions::TryConvertDuo(std::string_view text, std::optional<Duo>& duo) {
    duo = ConvertToDuo(text);
    return duo.has_value();
}
