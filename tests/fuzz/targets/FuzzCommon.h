// Shared bits of the fuzz targets: the input as text, and a check that stops the run when a
// reader breaks a promise of its own (libFuzzer reports the abort as a crash, with the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
        std::abort();
    }
}

// A refusal must say where and what: the file label, a JSON path and "expected".
inline void RequireClearMessage(const std::string& message, const std::string& source) {
    Require(message.rfind(source, 0) == 0, "the message starts with the file name");
    Require(message.find("expected") != std::string::npos, "the message says what was expected");
}

}  // namespace fuzz
