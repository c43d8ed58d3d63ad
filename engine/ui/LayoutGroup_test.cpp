/*
 * Checks layout from the outside: each case builds rectangles under one canvas, steps a frame so
 * the layout pass runs, then compares the resulting boxes or heights with sums worked out by hand.
 * Settings are written as plain fields, so the cases that edit them between frames also check that
 * the pass notices changes by itself. Boxes are read from the parent's top-left corner, which
 * keeps the expected numbers in the same terms as padding and spacing.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

using namespace Testing;

class LayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("canvas");
    }
    // A row that asks for a size of its own.
    RectTransform* Row(Transform* parent, const std::string& name, float preferredWidth, float preferredHeight,
                       float flexibleWidth = -1) {
        // Starts at 10 by 10, so a height of 40 or 60 seen later has to come from the layout.
        GameObject* go = MakeRect(name, parent, {0, 0}, {10, 10});
        auto* e = go->AddComponent<LayoutElement>();
        e->preferredWidthValue = preferredWidth;
        e->preferredHeightValue = preferredHeight;
        // The default of -1 means the row has no say about spare room, which differs from a share
        // it asks for.
        e->flexibleWidthValue = flexibleWidth;
        return static_cast<RectTransform*>(go->transform());
    }
    // The child's box in its parent's space, from the parent's top-left corner (y grows down).
    static Rect FromTopLeft(const RectTransform* child) {
        const auto* parent = static_cast<const RectTransform*>(child->parent());
        const Rect pr = parent->rect();
        const auto c = child->GetWorldCorners();
        const Vector3 lo = parent->InverseTransformPoint(c[0]);
        const Vector3 hi = parent->InverseTransformPoint(c[2]);
        // Flips y by measuring down from the parent's top: with yMax 62, a child from 17 to 57
        // gets y = 62 - 57 = 5 and a bottom of 62 - 17 = 45, so height 40.
        return Rect::MinMaxRect(lo.x - pr.xMin(), pr.yMax() - hi.y, hi.x - pr.xMin(), pr.yMax() - lo.y);
    }
    Canvas* canvas = nullptr;
};

// The small tolerance absorbs rounding from the trip through world space and back.
void ExpectBox(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

TEST_F(LayoutTest, AColumnFittedToItsContentStacksRowsWithPaddingAndSpacing) {
    GameObject* list = MakeRect("list", canvas->transform(), {0, 0}, {300, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, so the inner width is 300 - 10 - 20 = 270.
    group->padding = RectOffset{10, 20, 5, 15};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = EFitMode::PreferredSize;
    RectTransform* a = Row(list->transform(), "a", 100, 40);
    RectTransform* b = Row(list->transform(), "b", 150, 60);
    StepFrames(1);
    auto* rt = static_cast<RectTransform*>(list->transform());
    // The fitter replaces the starting height of 10 with 124: both rows, one gap, and the top and
    // bottom padding.
    EXPECT_NEAR(rt->rect().height, 5 + 40 + 4 + 60 + 15, 1e-3);
    // Widths: the group controls them and forces them to fill its inner width.
    ExpectBox(FromTopLeft(a), 10, 5, 270, 40, "a");
    // The top is 5 + 40 + 4 = 49, and the preferred width of 150 gives way to the inner 270.
    ExpectBox(FromTopLeft(b), 10, 49, 270, 60, "b");
}

TEST_F(LayoutTest, ARowGivesSpareRoomByFlexibilityAndAligns) {
    GameObject* bar = MakeRect("bar", canvas->transform(), {0, 0}, {500, 50});
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childAlignment = ETextAnchor::MiddleCenter;
    RectTransform* fixed = Row(bar->transform(), "fixed", 100, 20);
    RectTransform* stretchy = Row(bar->transform(), "stretchy", 100, 30, 1);
    StepFrames(1);
    // Nothing is left over across once stretchy has grown, so centring shows on y alone: (50 - 20)
    // / 2 = 15.
    ExpectBox(FromTopLeft(fixed), 0, 15, 100, 20, "fixed");
    ExpectBox(FromTopLeft(stretchy), 100, 10, 400, 30, "stretchy takes the spare 300");
    // No mark is made here; the next frame's pass has to find the new value by looking at the
    // element.
    stretchy->GetComponent<LayoutElement>()->flexibleWidthValue = -1;
    StepFrames(1);
    // The two rows need 200 of 500, and half of the spare 300 puts the first at 150.
    ExpectBox(FromTopLeft(fixed), 150, 15, 100, 20, "nothing flexible: the pair is centred");
}

TEST_F(LayoutTest, AnInactiveOrIgnoringChildTakesNoPlace) {
    GameObject* list = MakeRect("list", canvas->transform(), {0, 0}, {300, 300});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    RectTransform* a = Row(list->transform(), "a", 10, 40);
    RectTransform* hidden = Row(list->transform(), "hidden", 10, 40);
    RectTransform* floating = Row(list->transform(), "floating", 10, 40);
    RectTransform* b = Row(list->transform(), "b", 10, 40);
    // The two children drop out for different reasons: this one is inactive, the next stays active
    // but asks to be ignored.
    hidden->gameObject()->SetActive(false);
    floating->GetComponent<LayoutElement>()->ignoreLayoutFlag = true;
    StepFrames(1);
    EXPECT_NEAR(FromTopLeft(a).y, 0, 1e-3);
    // Only a's 40 lies above b; had one of the two between them taken a place, this would be 80,
    // and with both 120.
    EXPECT_NEAR(FromTopLeft(b).y, 40, 1e-3);
}

TEST_F(LayoutTest, AGridFillsRowsFromItsStartCorner) {
    GameObject* grid = MakeRect("grid", canvas->transform(), {0, 0}, {250, 300});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = Vector2(100, 50);
    g->spacing = Vector2(10, 5);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(static_cast<RectTransform*>(
            MakeRect("c" + std::to_string(i), grid->transform(), {0, 0}, {1, 1})->transform()));
    StepFrames(1);
    // Two columns fit in 250; five cells make three rows.
    ExpectBox(FromTopLeft(cells[0]), 0, 0, 100, 50, "first");
    // One cell and one gap across: 100 + 10 = 110.
    ExpectBox(FromTopLeft(cells[1]), 110, 0, 100, 50, "second");
    // Index 4 with two columns is column 0 of row 2, so y is 2 * (50 + 5) = 110.
    ExpectBox(FromTopLeft(cells[4]), 0, 110, 100, 50, "fifth");
    // Counts the three rows and two gaps, 160, and not the rectangle's own height of 300.
    EXPECT_NEAR(g->preferredHeight(), 3 * 50 + 2 * 5, 1e-3);
    g->startCorner = EGridCorner::UpperRight;
    g->constraint = EGridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    StepFrames(1);
    // The right corner is that of the block of cells, 210 wide and aligned left, so the first cell
    // starts at 110 and not at 250 - 100 = 150.
    ExpectBox(FromTopLeft(cells[0]), 110, 0, 100, 50, "from the right");
}

TEST_F(LayoutTest, ARebuildAskedForNowSizesTheListAtOnce) {
    GameObject* list = MakeRect("list", canvas->transform(), {0, 0}, {300, 10});
    list->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = EFitMode::PreferredSize;
    StepFrames(1);
    // Rows added by code: their sizes are readable in the same step after a rebuild.
    for (int i = 0; i < 3; ++i) Row(list->transform(), "row" + std::to_string(i), 10, 100);
    auto* rt = static_cast<RectTransform*>(list->transform());
    // The first frame fitted the empty list to 0, and adding rows does not resize it by itself.
    EXPECT_NEAR(rt->rect().height, 0, 1e-3) << "not yet laid out";
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    EXPECT_NEAR(rt->rect().height, 300, 1e-3);
    Row(list->transform(), "row3", 10, 100);
    // The other way to get sizes without stepping a frame: this call is given no root, yet the
    // fourth row has to be counted after it.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->rect().height, 400, 1e-3);
}

TEST_F(LayoutTest, RowsOfTextGrowWithTheirWrappedText) {
    GameObject* list = MakeRect("list", canvas->transform(), {0, 0}, {200, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = EFitMode::PreferredSize;
    auto* text = MakeRect("text", list->transform(), {0, 0}, {10, 10})->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "한 줄";
    StepFrames(1);
    // Measured instead of written as a number, so the test does not depend on the font's line
    // height.
    const float oneLine = text->rectTransform()->rect().height;
    // Guards the checks below: with a height of 0, three times one line would match without any
    // growth.
    EXPECT_GT(oneLine, 0.0f);
    text->text = "첫째 줄\n둘째 줄\n셋째 줄";
    StepFrames(1);
    EXPECT_NEAR(text->rectTransform()->rect().height, 3 * oneLine, 1e-3);
    // With no padding and a single child, the list has to be exactly as tall as its text.
    EXPECT_NEAR(static_cast<RectTransform*>(list->transform())->rect().height, 3 * oneLine, 1e-3);
}

}  // namespace
}  // namespace Engine
