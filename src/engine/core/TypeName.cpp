/*
 * Turns a mangled type name into readable text with the C++ ABI demangler, or returns it unchanged
 * if that fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || text == nullptr) return mangled;
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace engine
