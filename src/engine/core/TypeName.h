// The full (namespace-qualified) name of a type as the language prints it: "BulletController"
// for the game's types, "engine::Transform" for the engine's.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string DemangleTypeName(const char* mangled);

template <class T>
const std::string& TypeName() {
    static const std::string name = DemangleTypeName(typeid(T).name());
    return name;
}

inline std::string TypeNameOf(const std::type_info& info) {
    return DemangleTypeName(info.name());
}

}  // namespace engine
