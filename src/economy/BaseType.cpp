/*
 * Converts a base type to its name and back, with parsing built on ToString so that both
 * directions share one spelling.
 */
#include "economy/BaseType.h"

const char* ToString(BaseType type) {
    switch (type) {
        case BaseType::None:
            return "None";
        case BaseType::Base1:
            return "Base1";
        case BaseType::Base2:
            return "Base2";
        case BaseType::Base3:
            return "Base3";
    }
    return "Unknown";
}

std::optional<BaseType> ParseBaseType(std::string_view name) {
    // A type missing from this list never parses, even if ToString names it.
    for (auto t : {BaseType::None, BaseType::Base1, BaseType::Base2, BaseType::Base3}) {
        if (name == ToString(t)) return t;
    }
    return std::nullopt;
}
