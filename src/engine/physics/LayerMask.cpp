/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers or bit masks.
 * Lookups, renames and the reset go through Names(). SetLayerName keeps non-empty names unique, so
 * a lookup has at most one answer.
 */
#include "engine/physics/LayerMask.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them (layer 1 in the start-up table).
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            LogWarning(fmt::format("LayerMask::GetMask: no layer is named \"{}\"", n));
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned because layer 31 uses the sign bit.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        LogError(fmt::format("LayerMask::SetLayerName: layer {} is outside 0..31", layer));
        return false;
    }
    // Giving a layer its own name again passes. An empty name finds -1, so it clears the layer and
    // many layers may share it.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        LogError(
            fmt::format("LayerMask::SetLayerName: \"{}\" already names layer {}", name, existing));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

void LayerMask::ResetLayerNames() {
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[0] = "Default";
}

}  // namespace engine
