// A character that walks to a destination over the world's NavSurface (or in a straight
// line when there is none). SetDestination plans the whole path at once, so pathEndPosition
// answers at once whether the destination can be reached: when it cannot, the path ends at
// the reachable place nearest to it. The agent then walks the path's corners at `speed`
// metres a second in Update, turning to face its way, and stops `stoppingDistance` short of
// the end. It keeps its own height; planning is on the ground plane.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class NavMeshAgent : public Component {
    LW_COMPONENT(NavMeshAgent)

    float speed = 3.5f;
    float stoppingDistance = 0.f;
    bool updateRotation = true;
    bool isStopped = false;  // keeps the path but does not move

    // Plans a path; false (and no path) when the agent stands where nothing is walkable.
    bool SetDestination(const glm::vec3& target);
    void ResetPath();

    bool hasPath() const { return hasPath_; }
    const glm::vec3& destination() const { return destination_; }
    // Where the planned path ends: the destination, or the nearest reachable place.
    // The agent's own position when it has no path.
    glm::vec3 pathEndPosition() const;
    // Distance left along the path; 0 without one.
    float remainingDistance() const;
    const std::vector<glm::vec3>& corners() const { return corners_; }

    void Update() override;

private:
    std::vector<glm::vec3> corners_;
    std::size_t next_ = 0;
    glm::vec3 destination_{0.f};
    bool hasPath_ = false;
};

}  // namespace engine
