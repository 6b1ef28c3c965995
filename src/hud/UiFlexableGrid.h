// A grid layout that fits its cells to its own rectangle: rows and columns from the number
// of children (or of items on a page), cells stretched to fill the width and / or height,
// children placed from the top-left corner inside the margins. With paging, every
// itemPerPage children start a new page pageShiftX further right.
//
// The layout runs when the grid is enabled and again after every frame's Update
// (LateUpdate), so children added or removed during a frame are in place before drawing.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

class UiFlexableGrid : public engine::Component {
    LW_COMPONENT(UiFlexableGrid)

    enum class FitType { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4 };

    FitType fitType = FitType::Uniform;
    int rows = 1;
    int columns = 1;
    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f, 0.f};
    bool fitX = false;
    bool fitY = false;
    bool paged = false;
    float pageShiftX = 0.f;
    int itemPerPage = 20;
    // The layout group's inner margins.
    float paddingLeft = 0.f;
    float paddingRight = 0.f;
    float paddingTop = 0.f;
    float paddingBottom = 0.f;

    // Works out rows, columns and the cell size, and places the children.
    void CalculateLayoutInputHorizontal();
    // The other passes of a layout group; this grid does all its work in the one above.
    void CalculateLayoutInputVertical() {}
    void SetLayoutHorizontal() {}
    void SetLayoutVertical() {}

    void OnEnable() override { CalculateLayoutInputHorizontal(); }
    void LateUpdate() override { CalculateLayoutInputHorizontal(); }
};
