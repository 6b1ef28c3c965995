/*
 * Computes a grid from the active children and positions them in it. The number of children, or
 * the page capacity when paging, decides rows and columns; these decide the cell size on each
 * fitted axis, and the final loop places the children page by page. The results are written back
 * to rows, columns and cellSize, so in the fixed modes the configured count serves as input to
 * every pass.
 */
#include "hud/UiFlexableGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {

// Division rounded up, for b above 0: 7 items in rows of 3 give (7 + 3 - 1) / 3 = 3.
int FlexGridCeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

// Puts a child's top-left corner at (x, y) below and right of the parent's top-left corner,
// size x size, as a layout group does.
void FlexGridPlace(engine::RectTransform& child, float x, float y, const glm::vec2& size) {
    child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.pivot();
    // The anchored position locates the pivot and y points up, hence the negative y. A centred
    // pivot and a size of 100 at (0, 0) give (50, -50).
    child.SetAnchoredPosition({x + size.x * pivot.x, -y - size.y * (1.f - pivot.y)});
}

}  // namespace

void UiFlexableGrid::CalculateLayoutInputHorizontal() {
    std::vector<engine::RectTransform*> children;
    for (engine::Transform* t : transform()->children()) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeSelf()) continue;  // a hidden child takes no cell
        if (auto* rt = go->GetComponent<engine::RectTransform>()) children.push_back(rt);
    }
    const int childCount = static_cast<int>(children.size());

    if (paged && itemPerPage < 1) {
        engine::LogWarning("UiFlexableGrid \"" + name() + "\": itemPerPage " +
                           std::to_string(itemPerPage) + " must be at least 1 for paging");
        return;
    }
    // Paging counts a page's capacity, not its content, so a partly filled last page keeps the
    // same cells as a full one.
    const int n = paged ? itemPerPage : childCount;

    // Width and Height start from the same square and recompute one side below. Five children give
    // a side of 3: Uniform stays 3 by 3, Width becomes 3 columns by 2 rows.
    if (fitType == FitType::Uniform || fitType == FitType::Width || fitType == FitType::Height) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        rows = side;
        columns = side;
    }
    if (fitType == FitType::Width || fitType == FitType::FixedColumns) {
        if (columns < 1) {
            engine::LogWarning("UiFlexableGrid \"" + name() + "\": " + std::to_string(columns) +
                               " columns, using 1");
            columns = 1;
        }
        rows = FlexGridCeilDiv(n, columns);
    }
    if (fitType == FitType::Height || fitType == FitType::FixedRows) {
        if (rows < 1) {
            engine::LogWarning("UiFlexableGrid \"" + name() + "\": " + std::to_string(rows) +
                               " rows, using 1");
            rows = 1;
        }
        columns = FlexGridCeilDiv(n, rows);
    }
    // Uniform with no children arrives here as 0 by 0 and must stop before the divisions by
    // columns and rows.
    if (columns < 1 || rows < 1) return;  // nothing to lay out

    const engine::RectTransform* own = GetComponent<engine::RectTransform>();
    if (own) {
        const glm::vec2 size = own->rect().size();
        const auto c = static_cast<float>(columns);
        const auto r = static_cast<float>(rows);
        if (fitX) {
            // The width left after gaps and margins, shared among the columns: 320 wide, 3
            // columns, spacing 10 and no margins give 100.
            cellSize.x =
                size.x / c - spacing.x / c * (c - 1.f) - paddingLeft / c - paddingRight / c;
        }
        if (fitY) {
            cellSize.y =
                size.y / r - spacing.y / r * (r - 1.f) - paddingTop / r - paddingBottom / r;
        }
    }

    const int pages = paged ? FlexGridCeilDiv(childCount, itemPerPage) : 1;
    for (int p = 0; p < pages; ++p) {
        for (int j = 0; j < itemPerPage; ++j) {
            const int index = j + p * itemPerPage;
            // The last page may be short: 12 children at 5 per page make 3 pages, and the third
            // stops after two.
            if (index >= childCount) break;
            // Cells fill row by row for every fit type: with 3 columns, j = 4 lands in column 1,
            // row 1.
            const int column = j % columns;
            const int row = j / columns;
            const float x = (paged ? pageShiftX * static_cast<float>(p) : 0.f) +
                            (spacing.x + cellSize.x) * static_cast<float>(column) + paddingLeft;
            const float y = (spacing.y + cellSize.y) * static_cast<float>(row) + paddingTop;
            FlexGridPlace(*children[static_cast<std::size_t>(index)], x, y, cellSize);
        }
    }
}
