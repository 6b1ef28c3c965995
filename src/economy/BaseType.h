// The bases of a level, nearest the forest first. Shared with the bases; upgrades are tagged
// with one.
#pragma once

#include <optional>
#include <string_view>

enum class BaseType { None = 0, Base1 = 1, Base2 = 2, Base3 = 3 };

const char* ToString(BaseType type);
std::optional<BaseType> ParseBaseType(std::string_view name);
