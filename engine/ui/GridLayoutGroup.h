#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

enum class EGridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class EGridAxis { Horizontal, Vertical };
enum class EGridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of one size, filling rows (or columns) from a start corner. Without a
// constraint as many columns as fit the group's width are used.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    EGridCorner startCorner = EGridCorner::UpperLeft;
    EGridAxis startAxis = EGridAxis::Horizontal;
    EGridConstraint constraint = EGridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void RegisterType(TypeRegistry& registry);

protected:
    bool SettingsChanged() override;

private:
    void SetCellsAlongAxis(int axis);

    struct Settings {
        float cellSize[2] = {}, spacing[2] = {};
        EGridCorner startCorner = EGridCorner::UpperLeft;
        EGridAxis startAxis = EGridAxis::Horizontal;
        EGridConstraint constraint = EGridConstraint::Flexible;
        int constraintCount = 0;
        friend bool operator==(const Settings&, const Settings&) = default;
    } _watchedSettings;
};

}  // namespace Engine
