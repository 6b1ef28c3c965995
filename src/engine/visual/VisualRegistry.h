// The world's list of visual components that are enabled on active objects, kept up to date
// by the components themselves (they join in OnEnable and leave in OnDisable), so the
// renderer walks exactly what it draws instead of searching every object each frame.
// It also steps the engine-side visuals (trails, particle systems) in the LateFrame phase,
// after everything has moved, so they behave the same headless and on screen.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class World;
class MeshRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;

// A component's place in one of the registry's lists. A copy (Instantiate) starts unlisted.
struct VisualSlot {
    int index = -1;
    VisualSlot() = default;
    VisualSlot(const VisualSlot&) {}
    VisualSlot& operator=(const VisualSlot&) { return *this; }
};

// Unordered list with O(1) add and remove. Pointers are removed by their owners before they
// are destroyed (OnDisable always precedes OnDestroy), so every entry is live.
template <class T>
class VisualList {
public:
    void Add(T* item, VisualSlot& slot) {
        if (slot.index >= 0) return;
        slot.index = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void Remove(VisualSlot& slot) {
        if (slot.index < 0) return;
        const auto i = static_cast<std::size_t>(slot.index);
        if (i + 1 != items_.size()) {
            items_[i] = items_.back();
            SlotOf(items_[i]).index = slot.index;
        }
        items_.pop_back();
        slot.index = -1;
    }
    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

private:
    static VisualSlot& SlotOf(T* item) { return item->visualSlot_; }
    std::vector<T*> items_;
};

class VisualRegistry {
public:
    explicit VisualRegistry(World& world);
    ~VisualRegistry();
    VisualRegistry(const VisualRegistry&) = delete;
    VisualRegistry& operator=(const VisualRegistry&) = delete;

    VisualList<MeshRenderer>& meshes() { return meshes_; }
    VisualList<LineRenderer>& lines() { return lines_; }
    VisualList<TrailRenderer>& trails() { return trails_; }
    VisualList<ParticleSystem>& particleSystems() { return particles_; }
    const VisualList<MeshRenderer>& meshes() const { return meshes_; }
    const VisualList<LineRenderer>& lines() const { return lines_; }
    const VisualList<TrailRenderer>& trails() const { return trails_; }
    const VisualList<ParticleSystem>& particleSystems() const { return particles_; }

    // Ages trails and steps particle systems by `dt` seconds of game time. The LateFrame
    // hook calls it with the frame's scaled delta.
    void Step(float dt);

private:
    World& world_;
    int hookId_ = 0;
    VisualList<MeshRenderer> meshes_;
    VisualList<LineRenderer> lines_;
    VisualList<TrailRenderer> trails_;
    VisualList<ParticleSystem> particles_;
};

}  // namespace engine
