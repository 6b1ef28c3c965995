// The event trace: when installed, every named Event reports its name and its arguments
// (as JSON value texts, by name). The headless runner prints them, one JSON object a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct TracedArg {
    const char* name;
    std::string json;  // a JSON value: 3, 2.5, "MainMenu", true
};

using EventTraceSink = std::function<void(const char* event, const std::vector<TracedArg>& args)>;

void SetEventTraceSink(EventTraceSink sink);  // empty = off
bool EventTraceEnabled();
void EmitTrace(const char* event, const std::vector<TracedArg>& args);

std::string JsonQuote(std::string_view text);

// How a value reads in the trace. Enums are given by name where the enum has an
// ADL-visible `const char* ToString(E)`, else by number.
template <class T>
std::string TraceValue(const T& value);

namespace detail {
template <class T, class = void>
struct HasToString : std::false_type {};
template <class T>
struct HasToString<T, std::void_t<decltype(ToString(std::declval<T>()))>> : std::true_type {};
}  // namespace detail

template <class T>
std::string TraceValue(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<D>) {
        if constexpr (detail::HasToString<D>::value) {
            return JsonQuote(ToString(value));
        } else {
            return std::to_string(static_cast<long long>(value));
        }
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(value));
        return buf;
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return JsonQuote(std::string_view(value));
    } else if constexpr (detail::HasToString<D>::value) {
        return JsonQuote(ToString(value));
    } else {
        return "null";
    }
}

template <class... Args>
void TraceEvent(const char* event, const std::vector<const char*>& names, const Args&... args) {
    std::vector<TracedArg> out;
    if constexpr (sizeof...(Args) > 0) {
        out.reserve(sizeof...(Args));
        std::size_t i = 0;
        auto add = [&](const auto& a) {
            const char* n = i < names.size() ? names[i] : "arg";
            out.push_back(TracedArg{n, TraceValue(a)});
            ++i;
        };
        (add(args), ...);
    } else {
        (void)names;
    }
    EmitTrace(event, out);
}

}  // namespace engine
