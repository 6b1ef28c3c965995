// Numbers to text and back, the same on every platform: the shortest text that reads back as
// the same value ("0.75", "22.5", "1e+20"), as std::to_chars writes it. The browser build's
// library has no floating-point to_chars, so it gets a portable version that writes the very
// same characters (a test holds the two side by side on the desktop).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string ShortestText(double value);
std::string ShortestText(float value);

// A decimal number as std::from_chars reads it (no blanks, no leading '+', no hex); none when
// the text is not wholly a number or lies out of range.
std::optional<double> ParseDouble(std::string_view text);

namespace detail {
// The portable versions, kept callable everywhere so the test can compare them.
std::string PortableShortestText(double value, bool asFloat);
std::optional<double> PortableParseDouble(std::string_view text);
}  // namespace detail

}  // namespace engine
