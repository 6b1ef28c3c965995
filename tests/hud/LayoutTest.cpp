/*
 * Exercises the layout side of the HUD: a grid that sizes and places its children, a level label,
 * the canvas's scaling choice and a play timer. The grid tests build a grid and its cells through
 * one helper, set fields on it, then either call the layout pass directly or let a frame run it,
 * and read the result back as corners relative to the grid. The other tests add one component to
 * the bare fixture and drive it through shared state (saved level, screen size, game state), so
 * the order matters: that state or a time step must come before the text or value is read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "game/session/GameManager.h"
#include "game/session/SaveData.h"
#include "hud/UiEditorHelper.h"
#include "hud/UiFlexableGrid.h"
#include "hud/UiLevelUpdater.h"
#include "hud/UiTestTimer.h"

namespace {

// Cells are kept in creation order, so an index into them is also the child's position in the
// grid's layout order.
struct GridTest : WidgetFixture {
    UiFlexableGrid* grid = nullptr;
    std::vector<engine::RectTransform*> cells;

    // A 600 x 400 grid centred on the canvas; its top-left corner is at (240, 1160).
    void Make(int children, UiFlexableGrid::FitType fit) {
        // The batch holds back activation until the fit type and the children are in place, so the
        // grid does not wake up half built.
        world->BeginActivationBatch();
        // On the 1080 x 1920 canvas the centre is (540, 960), so the left edge is 540 - 300 = 240
        // and the top edge is 960 + 200 = 1160. Corner() has these two numbers built in and must
        // change if this size or position does.
        engine::RectTransform* rt = Rect("Grid", nullptr, glm::vec2(0.f), {600.f, 400.f});
        grid = rt->gameObject()->AddComponent<UiFlexableGrid>();
        grid->fitType = fit;
        for (int i = 0; i < children; ++i) {
            cells.push_back(Rect("Cell" + std::to_string(i), rt->transform()));
        }
        world->EndActivationBatch();
    }
    // A cell's top-left corner relative to the grid's, y growing downwards.
    glm::vec2 Corner(int i) const {
        const engine::Rect r = cells[static_cast<std::size_t>(i)]->CanvasRect();
        // Canvas y grows upwards, so the top edge is max.y and the subtraction flips it: a cell
        // whose top is at 1110 gives 50.
        return {r.min.x - 240.f, 1160.f - r.max.y};
    }
};

}  // namespace

TEST_F(GridTest, RowsAndColumnsByFitType) {
    using Fit = UiFlexableGrid::FitType;
    struct Case {
        Fit fit;
        int children, rows, columns;  // rows and columns as set before the pass
        int wantRows, wantColumns;
    };
    // Uniform takes the square root of the child count rounded up for both sides: 5 gives 3 x 3,
    // 10 gives 4 x 4. Width and Height derive the other side from that, so 5 children need ceil(5
    // / 3) = 2 rows or columns. The fixed types keep their own count and overwrite the other: with
    // 2 columns, the 9 rows become ceil(5 / 2) = 3. No children gives 0 rows and leaves the
    // columns alone.
    const Case cases[] = {
        {Fit::Uniform, 5, 1, 1, 3, 3},   {Fit::Uniform, 9, 1, 1, 3, 3},
        {Fit::Uniform, 10, 1, 1, 4, 4},  {Fit::Width, 5, 1, 1, 2, 3},
        {Fit::Height, 5, 1, 1, 3, 2},    {Fit::FixedColumns, 5, 9, 2, 3, 2},
        {Fit::FixedRows, 5, 2, 9, 2, 3}, {Fit::FixedColumns, 0, 4, 3, 0, 3},
    };
    for (const Case& c : cases) {
        // Make() only appends, so the cells of the previous case have to be dropped here, before
        // their objects' pointers are mixed with new ones.
        cells.clear();
        Make(c.children, c.fit);
        grid->rows = c.rows;
        grid->columns = c.columns;
        grid->CalculateLayoutInputHorizontal();
        EXPECT_EQ(grid->rows, c.wantRows) << static_cast<int>(c.fit) << ", " << c.children;
        EXPECT_EQ(grid->columns, c.wantColumns) << static_cast<int>(c.fit) << ", " << c.children;
        world->Destroy(grid->gameObject());
        world->StepFrames(1);
    }
}

TEST_F(GridTest, FittedCellsFillTheRectangleInsideTheMarginsInRowOrder) {
    // Five children make a 3 x 3 grid, so the height is shared among three rows although only two
    // of them hold cells.
    Make(5, UiFlexableGrid::FitType::Uniform);
    grid->fitX = true;
    grid->fitY = true;
    grid->spacing = {10.f, 20.f};
    grid->paddingLeft = 30.f;
    grid->paddingRight = 10.f;
    grid->paddingTop = 40.f;
    grid->paddingBottom = 0.f;
    grid->CalculateLayoutInputHorizontal();
    // (600 - 2 * 10 - 30 - 10) / 3 = 180 wide; (400 - 2 * 20 - 40) / 3 = 106.67 high.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 180.f);
    EXPECT_NEAR(grid->cellSize.y, 320.f / 3.f, 1e-3f);
    // Each step is a cell plus its spacing: 30 + 180 + 10 = 220, then 410. The fourth cell wraps
    // to the second row, at 40 + 106.67 + 20 = 166.67.
    const glm::vec2 want[] = {{30.f, 40.f},
                              {220.f, 40.f},
                              {410.f, 40.f},
                              {30.f, 40.f + 20.f + 320.f / 3.f},
                              {220.f, 40.f + 20.f + 320.f / 3.f}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(Corner(i).x, want[i].x, 1e-2f) << "cell " << i;
        EXPECT_NEAR(Corner(i).y, want[i].y, 1e-2f) << "cell " << i;
        EXPECT_NEAR(cells[static_cast<std::size_t>(i)]->rect().width(), 180.f, 1e-3f);
    }
    // The last column ends at the right margin.
    EXPECT_NEAR(cells[2]->CanvasRect().max.x, 240.f + 600.f - 10.f, 1e-2f);
}

TEST_F(GridTest, PagesShiftRightAndAnUnpagedGridPlacesOnePageAtMost) {
    Make(7, UiFlexableGrid::FitType::FixedColumns);
    grid->columns = 2;
    grid->cellSize = {50.f, 50.f};
    grid->paged = true;
    grid->itemPerPage = 4;
    grid->pageShiftX = 600.f;
    // Four items a page in two columns give 4 / 2 = 2 rows. Cell 6 is item 6 - 4 = 2 of the second
    // page, so it sits in row 1, column 0, moved right by one page shift of 600.
    grid->CalculateLayoutInputHorizontal();
    EXPECT_EQ(grid->rows, 2);  // from the items on a page, not the children
    EXPECT_EQ(Corner(0), glm::vec2(0.f, 0.f));
    EXPECT_EQ(Corner(3), glm::vec2(50.f, 50.f));
    EXPECT_EQ(Corner(4), glm::vec2(600.f, 0.f));  // first item of the second page
    EXPECT_EQ(Corner(6), glm::vec2(600.f, 50.f));

    // Unpaged: the sixth and seventh children are left where they were.
    for (auto* c : cells) c->SetAnchoredPosition({-999.f, -999.f});
    grid->paged = false;
    grid->itemPerPage = 5;
    grid->CalculateLayoutInputHorizontal();
    // Cell 4 is in row 4 / 2 = 2, column 0, hence y = 2 * 50. Indices 5 and 6 are past the limit
    // of 5 items and keep the marker.
    EXPECT_EQ(Corner(4), glm::vec2(0.f, 100.f));
    EXPECT_EQ(cells[5]->anchoredPosition(), glm::vec2(-999.f));
    EXPECT_EQ(cells[6]->anchoredPosition(), glm::vec2(-999.f));
}

TEST_F(GridTest, ChildrenAddedLaterArePlacedByTheNextFrame) {
    Make(1, UiFlexableGrid::FitType::FixedColumns);
    grid->columns = 2;
    grid->cellSize = {50.f, 50.f};
    world->StepFrames(1);
    cells.push_back(Rect("Late", grid->transform()));
    // No layout call is made here: the frame itself must notice the new child and place it in
    // column 1, at x = 50.
    world->StepFrames(1);
    EXPECT_EQ(Corner(1), glm::vec2(50.f, 0.f));
}

TEST_F(GridTest, NonsenseCountsAreRefusedWithoutACrash) {
    Make(3, UiFlexableGrid::FitType::FixedColumns);
    grid->columns = 0;
    grid->fitX = true;
    // Zero columns would mean a division by zero, so the count is raised to 1: three children then
    // need three rows, and the fitted width is 600 / 1.
    grid->CalculateLayoutInputHorizontal();
    EXPECT_EQ(grid->columns, 1);
    EXPECT_EQ(grid->rows, 3);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 600.f);
    grid->paged = true;
    grid->itemPerPage = 0;
    grid->CalculateLayoutInputHorizontal();  // logged, nothing laid out
    EXPECT_FLOAT_EQ(grid->cellSize.x, 600.f);
}

TEST_F(WidgetFixture, TheLevelLabelCountsFromOne) {
    engine::Label* label = Text("Level");
    struct Case {
        int saved;
        bool addLevelText;
        const char* text;
    };
    const Case cases[] = {{0, true, " LVL. 1"}, {4, true, " LVL. 5"}, {4, false, "5"}};
    for (const Case& c : cases) {
        SaveData::SetCurrentLevel(c.saved);
        // The updater writes the label as it wakes, so its fields and the saved level must be set
        // before the batch ends. The saved level counts from zero: 4 is shown as 5.
        world->BeginActivationBatch();
        auto* updater = label->gameObject()->AddComponent<UiLevelUpdater>();
        updater->levelText = label;
        updater->addLevelText = c.addLevelText;
        world->EndActivationBatch();
        EXPECT_EQ(label->text(), c.text);
        // Removed at once, so that the next case has a single updater writing to the shared label.
        world->DestroyImmediate(updater);
    }
}

TEST_F(WidgetFixture, TheCanvasFitsTheWidthOfTallScreensAndTheHeightOfSquareOnes) {
    struct Case {
        int width, height;
        float match;
    };
    // The figures are height / width. From 1.5 upwards the width is fitted (match 0), below that
    // the height (match 1); 1080 / 1920 = 0.56 falls well below.
    const Case cases[] = {
        {1080, 1920, 0.f},  // 1.78
        {1536, 2048, 1.f},  // 1.33
        {1000, 1500, 0.f},  // exactly 1.5 fits the width
        {1920, 1080, 1.f},  // landscape
    };
    auto* helper = canvas->gameObject()->AddComponent<UiEditorHelper>();
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        world->StepFrames(1);  // the size change is noticed on the next frame
        EXPECT_EQ(canvas->matchWidthOrHeight(), c.match) << c.width << " x " << c.height;
    }
    // A direct check applies the rule at once.
    canvas->SetMatchWidthOrHeight(0.5f);
    // The screen is still 1920 x 1080 from the last case, so the rule must replace the 0.5 with 1
    // without a frame passing.
    helper->CheckRes();
    EXPECT_EQ(canvas->matchWidthOrHeight(), 1.f);
}

TEST_F(WidgetFixture, TheTimerCountsWholeSecondsOfPlayAndStartsOverWhenPlayStops) {
    engine::Label* label = Text("Timer");
    auto* timer = label->gameObject()->AddComponent<UiTestTimer>();
    EXPECT_EQ(label->text(), "0");
    GameManager::SetCurrentState(GameStates::Gameplay);
    Seconds(2.5f);
    EXPECT_EQ(label->text(), "2");
    // Setting the same state again must neither restart the count nor add a second one: 2.5 s plus
    // 1 s is 3.5 s, shown as 3.
    GameManager::SetCurrentState(GameStates::Gameplay);  // again: still one count
    Seconds(1.f);
    EXPECT_EQ(label->text(), "3");
    // Leaving play clears the text straight away, with no time step, and the two seconds that
    // follow must not be counted.
    GameManager::SetCurrentState(GameStates::GameOver);
    EXPECT_EQ(label->text(), "0");
    Seconds(2.f);
    EXPECT_EQ(label->text(), "0");
    GameManager::SetCurrentState(GameStates::Gameplay);
    Seconds(1.1f);
    EXPECT_EQ(label->text(), "1");
    EXPECT_EQ(timer->seconds, 1);
}
