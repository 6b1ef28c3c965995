/*
 * Resets and tests the same set of weights, so Active is false right after Clear.
 */
#include "engine/anim/IkTargets.h"

namespace engine {

void IkTargets::Clear() {
    // bodyWeight, headWeight and clampWeight are settings and keep their values.
    lookAt.weight = 0.f;
    for (IkGoal& g : goals) g.positionWeight = g.rotationWeight = 0.f;
    for (IkHint& h : hints) h.weight = 0.f;
}

bool IkTargets::Active() const {
    if (lookAt.weight > 0.f) return true;
    for (const IkGoal& g : goals) {
        if (g.positionWeight > 0.f || g.rotationWeight > 0.f) return true;
    }
    for (const IkHint& h : hints) {
        if (h.weight > 0.f) return true;
    }
    return false;
}

}  // namespace engine
