/*
 * Keeps a flat grid of walkable flags and plans paths over it. SetGrid comes first, as it sizes
 * the grid and makes every cell walkable; SetArea then blocks or reopens rectangles. FindPath
 * turns both ends into cells, searches between them with A*, follows the parent links back and
 * uses ClearLine to drop needless corners. Cells are numbered row by row, so a number splits into
 * x by % cellsX_ and z by / cellsX_. In the 2D vectors y stands for world z.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// A refused call leaves the former grid as it was. An accepted one wipes all areas set before.
void NavSurface::SetGrid(const glm::vec2& origin, float cellSize, int cellsX, int cellsZ) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(cellSize > 0.f) || !std::isfinite(cellSize) || cellsX < 1 || cellsZ < 1) {
        LogWarning("NavSurface \"" + name() + "\": grid of " + std::to_string(cellsX) + " x " +
                   std::to_string(cellsZ) + " cells of " + std::to_string(cellSize) + " m refused");
        return;
    }
    origin_ = origin;
    cellSize_ = cellSize;
    cellsX_ = cellsX;
    cellsZ_ = cellsZ;
    walkable_.assign(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ), 1);
}

// A cell belongs to the area when its centre does, edges included: with 1 m cells from origin 0, a
// span from 0.6 to 2.4 takes only the cell centred at 1.5. Where areas overlap, the later call
// wins.
void NavSurface::SetArea(const glm::vec2& min, const glm::vec2& max, bool walkable) {
    for (int z = 0; z < cellsZ_; ++z) {
        for (int x = 0; x < cellsX_; ++x) {
            const glm::vec3 c = CellCentre(x, z, 0.f);
            if (c.x >= min.x && c.x <= max.x && c.z >= min.y && c.z <= max.y) {
                walkable_[static_cast<std::size_t>(Index(x, z))] = walkable ? 1 : 0;
            }
        }
    }
}

// Cells outside the grid count as blocked, which lets the neighbour loop in FindPath probe past
// the edges without its own bounds checks.
bool NavSurface::IsWalkable(int x, int z) const {
    if (x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return false;
    return walkable_[static_cast<std::size_t>(Index(x, z))] != 0;
}

bool NavSurface::CellAt(const glm::vec3& point, int& x, int& z) const {
    // floor, not a plain cast, which would round -0.5 up to 0 and put a point just outside the
    // grid into its first cell.
    const float fx = std::floor((point.x - origin_.x) / cellSize_);
    const float fz = std::floor((point.z - origin_.y) / cellSize_);
    // Compared as floats before the cast, because converting a float beyond int's range is
    // undefined; NaN fails the test as well. x and z are left untouched on failure.
    if (!(fx >= 0.f && fz >= 0.f && fx < static_cast<float>(cellsX_) &&
          fz < static_cast<float>(cellsZ_))) {
        return false;
    }
    x = static_cast<int>(fx);
    z = static_cast<int>(fz);
    return true;
}

glm::vec3 NavSurface::CellCentre(int x, int z, float height) const {
    return {origin_.x + (static_cast<float>(x) + 0.5f) * cellSize_, height,
            origin_.y + (static_cast<float>(z) + 0.5f) * cellSize_};
}

// x and z are the cell to search from and, on success, the cell found. The whole grid is scanned
// by straight distance, ignoring walls; of equally near cells the first in row order wins. Returns
// false only when no cell is walkable.
bool NavSurface::NearestWalkable(int& x, int& z) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int cz = 0; cz < cellsZ_; ++cz) {
        for (int cx = 0; cx < cellsX_; ++cx) {
            if (!IsWalkable(cx, cz)) continue;
            const float d = static_cast<float>((cx - x) * (cx - x) + (cz - z) * (cz - z));
            if (d < bestDistance) {
                bestDistance = d;
                best = Index(cx, cz);
            }
        }
    }
    if (best < 0) return false;
    x = best % cellsX_;
    z = best / cellsX_;
    return true;
}

bool NavSurface::ClearLine(const glm::vec3& a, const glm::vec3& b) const {
    // Samples at a quarter cell; each sample must stand on a walkable cell.
    const glm::vec2 d(b.x - a.x, b.z - a.z);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A 3 m line over 1 m cells gets 12 steps and 13 samples, both ends included. At least one
    // step keeps the division for t valid when a and b coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (cellSize_ * 0.25f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        int x = 0, z = 0;
        if (!CellAt({a.x + d.x * t, 0.f, a.z + d.y * t}, x, z) || !IsWalkable(x, z)) return false;
    }
    return true;
}

// Returns true with at least one corner whenever the grid has a walkable cell, even if the
// destination cannot be reached; the caller sees that from where the last corner lies. False
// leaves corners empty.
bool NavSurface::FindPath(const glm::vec3& from, const glm::vec3& to,
                          std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (cellsX_ < 1 || cellsZ_ < 1) return false;
    // The entire path is laid at the starting height; the grid itself knows no heights.
    const float height = from.y;

    int sx = 0, sz = 0;
    if (!CellAt(from, sx, sz)) {
        // Off the grid: clamp onto its edge, then step onto walkable ground.
        sx = std::clamp(static_cast<int>(std::floor((from.x - origin_.x) / cellSize_)), 0,
                        cellsX_ - 1);
        sz = std::clamp(static_cast<int>(std::floor((from.z - origin_.y) / cellSize_)), 0,
                        cellsZ_ - 1);
    }
    if (!IsWalkable(sx, sz) && !NearestWalkable(sx, sz)) return false;

    int gx = 0, gz = 0;
    // Remembered because a clamped goal cell only stands in for the destination, and the path must
    // then end at the cell's centre. The goal cell may be blocked: the search never enters it and
    // falls back to the nearest reached cell.
    const bool goalOnGrid = CellAt(to, gx, gz);
    if (!goalOnGrid) {
        gx = std::clamp(static_cast<int>(std::floor((to.x - origin_.x) / cellSize_)), 0,
                        cellsX_ - 1);
        gz = std::clamp(static_cast<int>(std::floor((to.z - origin_.y) / cellSize_)), 0,
                        cellsZ_ - 1);
    }

    // A* over the cells reachable from the start; the goal cell, or failing that the
    // reached cell nearest the destination, ends the path.
    const int count = cellsX_ * cellsZ_;
    std::vector<float> cost(static_cast<std::size_t>(count), std::numeric_limits<float>::max());
    std::vector<int> parent(static_cast<std::size_t>(count), -1);
    std::vector<uint8_t> closed(static_cast<std::size_t>(count), 0);
    using Open = std::pair<float, int>;
    // Ordered by estimated total cost, smallest first. Equal estimates go by cell number, so the
    // same grid and ends give the same path.
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    // Straight distance in cells, never more than the steps really cost, so the goal's cost is the
    // lowest possible when it is taken from the queue.
    auto heuristic = [&](int x, int z) {
        return std::hypot(static_cast<float>(x - gx), static_cast<float>(z - gz));
    };
    const int start = Index(sx, sz);
    cost[static_cast<std::size_t>(start)] = 0.f;
    open.push({heuristic(sx, sz), start});
    int reached = start;
    float reachedDistance = heuristic(sx, sz);
    const int goal = Index(gx, gz);
    bool found = false;
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        // The queue cannot lower an entry's cost, so a cell is pushed again when a cheaper way
        // turns up. The cheaper entry comes out first and the stale one is skipped here.
        if (closed[static_cast<std::size_t>(current)]) continue;
        closed[static_cast<std::size_t>(current)] = 1;
        const int cx = current % cellsX_;
        const int cz = current / cellsX_;
        const float h = heuristic(cx, cz);
        // Tracks the fallback end. It begins as the start cell, so even a walled-in start yields a
        // path.
        if (h < reachedDistance) {
            reachedDistance = h;
            reached = current;
        }
        // Tested on leaving the queue, not on entering it, since a cheaper way to the goal may
        // still turn up while it waits.
        if (current == goal) {
            found = true;
            break;
        }
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int nx = cx + dx;
                const int nz = cz + dz;
                if (!IsWalkable(nx, nz)) continue;
                // No squeezing diagonally past a blocked corner.
                if (dx != 0 && dz != 0 && (!IsWalkable(cx + dx, cz) || !IsWalkable(cx, cz + dz))) {
                    continue;
                }
                const int next = Index(nx, nz);
                // Costs are in cells, like the heuristic; mixing in metres would upset the
                // ordering for any cell size other than 1.
                const float step = (dx != 0 && dz != 0) ? 1.41421356f : 1.f;
                const float c = cost[static_cast<std::size_t>(current)] + step;
                if (c < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = c;
                    parent[static_cast<std::size_t>(next)] = current;
                    open.push({c + heuristic(nx, nz), next});
                }
            }
        }
    }
    const int end = found ? goal : reached;

    std::vector<glm::vec3> cells;
    // The start cell keeps parent -1, as nothing undercuts its cost of 0, and that ends the walk.
    // The cells come out from end to start, hence the reverse below.
    for (int at = end; at != -1; at = parent[static_cast<std::size_t>(at)]) {
        cells.push_back(CellCentre(at % cellsX_, at / cellsX_, height));
    }
    std::reverse(cells.begin(), cells.end());
    // The exact destination when it was reached on the grid; else the reached cell's centre.
    if (found && goalOnGrid) cells.back() = glm::vec3(to.x, height, to.z);
    // Straighten: from each kept point, jump to the farthest point still in clear view.
    glm::vec3 anchor(from.x, height, from.z);
    std::size_t i = 0;
    while (i < cells.size()) {
        // If no cell is in view, as when the agent stands off the grid, the next cell is taken
        // anyway, so the loop always moves on.
        std::size_t far = i;
        // Runs from the last cell down to i itself; the test comes before the decrement, so the
        // unsigned index is safe at 0. In open ground the last cell is seen at once and becomes
        // the only corner.
        for (std::size_t j = cells.size(); j-- > i;) {
            if (ClearLine(anchor, cells[j])) {
                far = j;
                break;
            }
        }
        corners.push_back(cells[far]);
        anchor = cells[far];
        i = far + 1;
    }
    return true;
}

}  // namespace engine
