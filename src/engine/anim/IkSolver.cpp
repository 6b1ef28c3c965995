/*
 * Places the elbow and hand of a two-bone limb in closed form, and blends a position towards a
 * goal. The solver rejects bad input first, then finds a unit direction to the target, limits the
 * distance to what the bones can span, and solves the triangle in the plane given by that
 * direction and the pole.
 */
#include "engine/anim/IkSolver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The part of v across the unit direction axis, normalised; none when too short.
bool Across(const glm::vec3& v, const glm::vec3& axis, glm::vec3& out) {
    // Removes the share of v that runs along axis, which must have unit length: (1, 2, 0) across
    // (0, 1, 0) leaves (1, 0, 0).
    const glm::vec3 across = v - axis * glm::dot(v, axis);
    const float len = glm::length(across);
    // Written as a negated test so that not-a-number fails too. out is then untouched, and the
    // caller can try another vector.
    if (!(len > 1e-5f)) return false;
    out = across / len;
    return true;
}

}  // namespace

TwoBoneIkResult SolveTwoBoneIk(const glm::vec3& shoulder, float upperLength, float lowerLength,
                               const glm::vec3& target, const glm::vec3& pole) {
    TwoBoneIkResult r;
    r.elbow = r.hand = Finite(shoulder) ? shoulder : glm::vec3(0.f);
    if (!Finite(shoulder) || !Finite(target) || !Finite(pole)) {
        LogError("Two-bone IK: shoulder, target and pole must be finite positions");
        return r;
    }
    if (!std::isfinite(upperLength) || !std::isfinite(lowerLength) || upperLength <= 0.f ||
        lowerLength <= 0.f) {
        LogError("Two-bone IK: bone lengths must be finite and above 0");
        return r;
    }
    r.valid = true;

    const glm::vec3 toTarget = target - shoulder;
    const float distance = glm::length(toTarget);
    glm::vec3 dir;
    if (distance > 1e-6f) {
        dir = toTarget / distance;
    } else if (glm::length(pole - shoulder) > 1e-6f) {
        dir = glm::normalize(pole - shoulder);  // target on the shoulder: reach towards the pole
    } else {
        dir = glm::vec3(0.f, 0.f, 1.f);
    }

    const float maxReach = upperLength + lowerLength;
    const float minReach = std::fabs(upperLength - lowerLength);
    // Bones of 3 and 2 span distances from 1 to 5, so a target 7 away gives a reach of 5.
    const float reach = std::clamp(distance, minReach, maxReach);
    const float tolerance = 1e-4f * maxReach;
    // The tolerance keeps rounding error at full stretch from reporting a miss.
    r.reached = distance <= maxReach + tolerance && distance >= minReach - tolerance;

    // Law of cosines: how far along dir the elbow lies, and how far off the line.
    float along = (upperLength * upperLength - lowerLength * lowerLength + reach * reach);
    // With bones 3 and 4 and reach 5, along is (9 - 16 + 25) / 10 = 1.8 and off is 2.4. A reach
    // near 0 needs bones of nearly equal length; the elbow then goes straight out along dir and
    // the hand folds back to the shoulder.
    along = reach > 1e-6f ? along / (2.f * reach) : upperLength;
    along = std::clamp(along, -upperLength, upperLength);
    // Rounding can push the difference just below 0, where the root would be not-a-number.
    const float off = std::sqrt(std::max(0.f, upperLength * upperLength - along * along));

    glm::vec3 bend;
    // dir cannot be parallel to both world up and +x, so one of the fallbacks sets bend.
    if (!Across(pole - shoulder, dir, bend) && !Across(glm::vec3(0.f, 1.f, 0.f), dir, bend)) {
        Across(glm::vec3(1.f, 0.f, 0.f), dir, bend);
    }
    r.elbow = shoulder + dir * along + bend * off;
    r.hand = shoulder + dir * reach;
    return r;
}

glm::vec3 BlendIkPosition(const glm::vec3& animated, const glm::vec3& goal, float weight) {
    // A weight that is not finite counts as 0 and keeps the animated position.
    const float w = std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
    return animated + (goal - animated) * w;
}

}  // namespace engine
