/*
 * Places a group's children in a grid of equal cells. The two Calculate methods report the size
 * wanted for a number of columns or rows; the two SetLayout methods then place the children of
 * _rectChildren in order. The sequence matters: without a constraint the height is worked out from
 * the rectangle's current width, so the width has to be settled first. The horizontal pass only
 * gives children their width, and the vertical pass sets the final positions on both axes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Rounds up for positive b, so a part-filled line counts as a whole one: 7 cells in lines of 3
// give (7 + 2) / 3 = 3. No cells give 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
// How many cells of `cell` with `gap` between them fit in `room`; at least one.
int CellsThatFit(float room, float cell, float gap) {
    if (cell + gap <= 0) return 1;
    // A line of cells has one gap fewer than cells, so one gap is added to the room before
    // dividing: room 320, cell 100 and gap 10 give 330 / 110 = 3. The 0.001 keeps float rounding
    // from losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}
}  // namespace

bool GridLayoutGroup::SettingsChanged() {
    // Settings is filled by position, so the values must keep the order of its fields; a new field
    // that affects the layout has to be added in both places to be watched.
    return Remember(
        _watchedSettings,
        Settings{
            {cellSize.x, cellSize.y}, {spacing.x, spacing.y}, startCorner, startAxis, constraint, constraintCount});
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(_rectChildren.size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == EGridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == EGridConstraint::FixedRowCount) {
        minColumns = preferredColumns = std::max(1, CeilDiv(n, std::max(1, constraintCount)));
    } else {
        // The minimum stays at one column, while the preferred width aims at a roughly square
        // grid: 10 children give ceil(3.16) = 4 columns.
        preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    }
    auto width = [&](int columns) {
        return static_cast<float>(padding.horizontal()) + cellSize.x * static_cast<float>(columns) +
               spacing.x * static_cast<float>(columns - 1);
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(_rectChildren.size());
    int rows;
    if (constraint == EGridConstraint::FixedColumnCount) {
        rows = CeilDiv(n, std::max(1, constraintCount));
    } else if (constraint == EGridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
    } else {
        // A width that is out of date here gives the wrong row count. With 320 of room, cells of
        // 100 and gaps of 10, 3 columns fit and 7 children need 3 rows.
        const float room = rectTransform()->rect().width - static_cast<float>(padding.horizontal());
        rows = CeilDiv(n, CellsThatFit(room, cellSize.x, spacing.x));
    }
    rows = std::max(rows, 1);
    const float height = static_cast<float>(padding.vertical()) + cellSize.y * static_cast<float>(rows) +
                         spacing.y * static_cast<float>(rows - 1);
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        // Sizes first; positions once both axes are known.
        for (RectTransform* child : _rectChildren) SetChildAlongAxis(child, 0, 0.0f, cellSize.x, 1.0f);
        return;
    }
    const Rect r = rectTransform()->rect();
    int columns, rows;
    if (constraint == EGridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        rows = CeilDiv(n, columns);
    } else if (constraint == EGridConstraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = CeilDiv(n, rows);
    } else {
        columns = CellsThatFit(r.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        rows = CellsThatFit(r.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    const bool byRows = startAxis == EGridAxis::Horizontal;
    // Children fill one line of perLine cells before starting the next. The floor of 1 covers an
    // empty group, where a fixed count on one side leaves 0 on the other.
    const int perLine = std::max(1, byRows ? columns : rows);
    const int lines = CeilDiv(n, perLine);
    // Only cells in use count towards the block that gets aligned: 2 children where 5 columns fit
    // make a block 2 columns wide.
    const int usedColumns =
        byRows ? std::clamp(columns, 1, std::max(1, n)) : std::clamp(lines, 1, std::max(1, columns));
    const int usedRows = byRows ? std::clamp(lines, 1, std::max(1, rows)) : std::clamp(rows, 1, std::max(1, n));
    const float needX = cellSize.x * static_cast<float>(usedColumns) + spacing.x * static_cast<float>(usedColumns - 1);
    const float needY = cellSize.y * static_cast<float>(usedRows) + spacing.y * static_cast<float>(usedRows - 1);
    const float startX = StartOffset(0, needX);
    const float startY = StartOffset(1, needY);
    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < n; ++i) {
        int x = byRows ? i % perLine : i / perLine;
        int y = byRows ? i / perLine : i % perLine;
        // This relies on the order of EGridCorner: odd values are right corners, 2 and above are
        // lower ones. LowerRight is 3, so both indices are mirrored; with 3 used columns, x = 0
        // becomes 2.
        if (corner % 2 == 1) x = usedColumns - 1 - x;
        if (corner / 2 == 1) y = usedRows - 1 - y;
        RectTransform* child = _rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x, 1.0f);
        SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y, 1.0f);
    }
}

void GridLayoutGroup::RegisterType(TypeRegistry& registry) {
    registry.Register<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace Engine
