// Where navigation agents may walk: a grid of square cells over the ground plane (x, z),
// each walkable or blocked. Paths run from cell centre to cell centre in eight directions,
// never cutting the corner of a blocked cell, and are then straightened where the way is
// clear, so an open floor gives a straight line.
//
// A destination that cannot be reached (blocked, off the grid, or walled in) gets a path
// to the nearest reachable cell instead: the path's end then lies away from the
// destination, which is how a caller learns that the place cannot be reached. Without any
// surface in the world an agent walks in a straight line and everything is reachable.
//
// Heights are ignored for planning: paths lie at the height of the agent that asked.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class NavSurface : public Component {
    LW_COMPONENT(NavSurface)

    // The grid: `cellsX` x `cellsZ` cells of `cellSize` metres, its lower corner at `origin`
    // (world x, z). Resizing makes every cell walkable. Sizes below 1 cell or a cell size
    // that is not positive are refused with a logged warning.
    void SetGrid(const glm::vec2& origin, float cellSize, int cellsX, int cellsZ);
    const glm::vec2& origin() const { return origin_; }
    float cellSize() const { return cellSize_; }
    int cellsX() const { return cellsX_; }
    int cellsZ() const { return cellsZ_; }

    // Blocks (or frees) every cell whose centre lies inside the box, given in world x, z.
    void SetArea(const glm::vec2& min, const glm::vec2& max, bool walkable);
    bool IsWalkable(int x, int z) const;
    // The cell under a world point, or false when it is off the grid.
    bool CellAt(const glm::vec3& point, int& x, int& z) const;
    glm::vec3 CellCentre(int x, int z, float height) const;

    // Corners from `from` to `to` (or to the nearest reachable place), `from` excluded.
    // False, with no corners, when `from` itself is off the grid and no walkable cell exists.
    bool FindPath(const glm::vec3& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;

private:
    int Index(int x, int z) const { return z * cellsX_ + x; }
    bool NearestWalkable(int& x, int& z) const;
    bool ClearLine(const glm::vec3& a, const glm::vec3& b) const;

    glm::vec2 origin_{0.f};
    float cellSize_ = 1.f;
    int cellsX_ = 0;
    int cellsZ_ = 0;
    std::vector<uint8_t> walkable_;
};

}  // namespace engine
