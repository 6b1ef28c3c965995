// What an animator is playing, in the form the renderer draws from: one layer per state
// that has weight (one, or two during a cross-fade, weights summing to 1). The renderer has
// no skinned clips; it poses its primitive rigs procedurally from a state's name and phase
// (a run cycle that runs faster with "RunSpeed", an attack swing, a fall, a dance, a
// turret's recoil) and mixes the layers by weight.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

struct ProceduralPose {
    std::string state;  // the state being left during a cross-fade, else the current one
    float normalizedTime = 0.f;
    float phase = 0.f;
    std::vector<PoseLayer> layers;  // source first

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
