/*
 * Moves a character along a list of corners that SetDestination plans once and Update consumes
 * frame by frame. next_ is the index of the corner being walked to; corners before it are done.
 * Lengths are measured flat, with each corner lifted to the agent's own height.
 */
#include "engine/nav/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// The old path is dropped before planning, so a failed plan leaves the agent standing rather than
// on its former route. destination_ keeps the new target even then.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    destination_ = target;
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    const glm::vec3 from = transform()->position();
    const NavSurface* surface = gameObject()->world()->FindObjectOfType<NavSurface>();
    if (surface) {
        if (!surface->FindPath(from, target, corners_)) return false;
    } else {
        corners_.push_back(glm::vec3(target.x, from.y, target.z));
    }
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
}

glm::vec3 NavMeshAgent::pathEndPosition() const {
    if (!hasPath_ || corners_.empty()) return transform()->position();
    return corners_.back();
}

// Starts at next_, so corners already passed do not count.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    glm::vec3 at = transform()->position();
    float total = 0.f;
    for (std::size_t i = next_; i < corners_.size(); ++i) {
        const glm::vec3 c(corners_[i].x, at.y, corners_[i].z);
        total += glm::distance(at, c);
        at = c;
    }
    return total;
}

// Arriving does not clear hasPath_; a caller that wants to know whether the agent is there has to
// look at remainingDistance.
void NavMeshAgent::Update() {
    if (!hasPath_ || isStopped) return;
    Transform* t = transform();
    glm::vec3 position = t->position();
    float budget = speed * Time::deltaTime();
    // One frame's distance may span several corners: with 0.35 m to go and a corner 0.1 m away,
    // the remaining 0.25 m is spent on the next leg, so corners cost no speed.
    while (next_ < corners_.size() && budget > 0.f) {
        if (next_ + 1 == corners_.size() && remainingDistance() <= stoppingDistance) break;
        const glm::vec3 corner(corners_[next_].x, position.y, corners_[next_].z);
        glm::vec3 way = corner - position;
        float length = glm::length(way);
        // On the last leg stop stoppingDistance short of the end.
        const float allowed = next_ + 1 == corners_.size() ? length - stoppingDistance : length;
        if (allowed <= 0.f) break;
        const float step = budget < allowed ? budget : allowed;
        if (length > 0.f) {
            way /= length;
            position += way * step;
            if (updateRotation) t->SetForward(way);
        }
        budget -= step;
        // On the last leg a positive stoppingDistance keeps step below length, so next_ stays on
        // the last corner and remainingDistance goes on reporting the gap.
        if (step >= length) ++next_;  // reached this corner
        t->SetPosition(position);
    }
}

}  // namespace engine
