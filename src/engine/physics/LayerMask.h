// Layers: 32 numbered groups a GameObject can be in (GameObject::layer()), a table of their
// names that the game's content fills in, and LayerMask, a bit set of layers that queries and
// the collision matrix take. Layer 0 is "Default"; every other name is empty until set.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: a mask reads as its bits
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer) & 1u;
    }

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of this layer ("" for an unnamed or out-of-range layer).
    static std::string LayerToName(int layer);
    // The mask of the named layers. An unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Content sets the names once at start-up. A bad index or a name used twice is logged
    // and refused.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the start-up table (only "Default"); tests use it.
    static void ResetLayerNames();
};

}  // namespace engine
