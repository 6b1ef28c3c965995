// What an animator is playing, in the form the renderer draws from: one layer per state
// that has weight (one, or two during a cross-fade, weights summing to 1). The renderer has
// no skinned clips; it poses its primitive rigs procedurally from a state's name and phase
// (a run cycle that runs faster with "RunSpeed", an attack swing, a fall, a dance, a
// turret's recoil) and mixes the layers by weight.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

struct PoseLayer {
    std::string state;
    int stateIndex = -1;
    float normalizedTime = 0.f;  // as in the state info: 2.25 = a quarter into the third loop
    float phase = 0.f;           // [0, 1): the loop's fraction; [0, 1] held at 1 when not looping
    float weight = 0.f;
    float length = 0.f;  // the clip's seconds at speed 1
    float speed = 0.f;   // effective: animator x state x speed parameter
    bool loop = false;
    bool mirror = false;
};

// The layers of a pose: at most two, kept inside the pose (so inside its animator), which is
// rewritten every step; a list on the heap would be one more cache miss per animator.
class PoseLayers {
public:
    static constexpr std::size_t kMax = 2;
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    // Grows or shrinks to n layers (at most kMax); layers kept keep their contents.
    void resize(std::size_t n) {
        for (std::size_t i = n; i < count_ && i < kMax; ++i) layers_[i] = PoseLayer{};
        count_ = n < kMax ? n : kMax;
    }
    PoseLayer& operator[](std::size_t i) { return layers_[i]; }
    const PoseLayer& operator[](std::size_t i) const { return layers_[i]; }
    const PoseLayer& at(std::size_t i) const {
        if (i >= count_) throw std::out_of_range("PoseLayers::at");
        return layers_[i];
    }
    PoseLayer& front() { return layers_[0]; }
    const PoseLayer& front() const { return layers_[0]; }
    PoseLayer* begin() { return layers_.data(); }
    PoseLayer* end() { return layers_.data() + count_; }
    const PoseLayer* begin() const { return layers_.data(); }
    const PoseLayer* end() const { return layers_.data() + count_; }

private:
    std::array<PoseLayer, kMax> layers_{};
    std::size_t count_ = 0;
};

struct ProceduralPose {
    std::string state;  // the state being left during a cross-fade, else the current one
    float normalizedTime = 0.f;
    float phase = 0.f;
    PoseLayers layers;  // source first

    // The weight of a state by name (both layers of a fade into itself), 0 when not playing.
    float WeightOf(std::string_view stateName) const {
        float w = 0.f;
        for (const PoseLayer& l : layers) {
            if (l.state == stateName) w += l.weight;
        }
        return w;
    }
    const PoseLayer* Layer(std::string_view stateName) const {
        for (const PoseLayer& l : layers) {
            if (l.state == stateName) return &l;
        }
        return nullptr;
    }
    // The layer with the most weight (the destination wins a tie), or none.
    const PoseLayer* Dominant() const {
        const PoseLayer* best = nullptr;
        for (const PoseLayer& l : layers) {
            if (!best || l.weight >= best->weight) best = &l;
        }
        return best;
    }
};

}  // namespace engine
