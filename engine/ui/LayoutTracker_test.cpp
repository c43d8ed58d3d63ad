/*
 * Checks that the layout a frame does after a change ends where a layout of the whole canvas
 * would. SetUp builds one page and steps a frame so that it is settled. Each parameterized test
 * then takes a probe rectangle, makes one edit, steps a frame, records the placements, runs the
 * full layout and records them again. The two records must agree, and the probe must differ from
 * where it stood before the edit, so a case cannot pass by changing nothing. A last test checks
 * that frames without a change leave a hand-moved row alone.
 */
#include "engine/ui/LayoutTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {
namespace {

using namespace Testing;

// Where every rectangle of the canvas stands and how large it is.
struct Placement {
    // Compared by address, so two records match only when the same object stands at the same
    // index.
    const RectTransform* rect;
    // The raw local position: anchoredPosition() would realign the rectangle while reading it and
    // could hide a stale placement.
    Vector3 local;
    Rect box;
};

// A page as the game builds them: a fitted list of rows (each a picture and a wrapped label in a
// row group, one with a layout element), a grid of cells, a self-fitting caption and a panel
// stretched over a resizable frame, holding a list of its own.
class LayoutTrackerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("canvas");
        // The height of 10 is only a start; the fitter below replaces it with what the rows ask
        // for.
        list = Rect(MakeRect("list", canvas->transform(), {-300, 100}, {260, 10}));
        auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        column->spacing = 6;
        column->childForceExpandHeight = false;
        list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = EFitMode::PreferredSize;
        for (int i = 0; i < 5; ++i) {
            RectTransform* row = Rect(MakeRect("row" + std::to_string(i), list, {0, 0}, {10, 10}));
            row->gameObject()->AddComponent<Image>();
            auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            group->padding = RectOffset{4, 4, 4, 4};
            group->childForceExpandWidth = false;
            Image* icon = MakeImage("icon", row, {0, 0}, {30, 30});
            icon->gameObject()->AddComponent<LayoutElement>()->preferredWidthValue = 30;
            Text* label = CreateUIObject("label", row)->AddComponent<Text>();
            label->text = "Row " + std::to_string(i);
            label->fontSize = 20;
            rows.push_back(row);
            labels.push_back(label);
        }
        grid = Rect(MakeRect("grid", canvas->transform(), {200, 100}, {230, 200}));
        grid->gameObject()->AddComponent<GridLayoutGroup>()->cellSize = Vector2(70, 40);
        for (int i = 0; i < 6; ++i) cells.push_back(Rect(MakeRect("cell" + std::to_string(i), grid, {0, 0}, {5, 5})));
        caption = CreateUIObject("caption", canvas->transform())->AddComponent<Text>();
        caption->text = "A caption";
        auto* fit = caption->gameObject()->AddComponent<ContentSizeFitter>();
        fit->horizontalFit = fit->verticalFit = EFitMode::PreferredSize;
        // The frame spans the canvas's width but for 200 on each side.
        frame = Rect(MakeRect("frame", canvas->transform(), {0, -200}, {-400, 100}));
        frame->SetAnchorMin(Vector2(0, 0.5f));
        frame->SetAnchorMax(Vector2(1, 0.5f));
        panel = Rect(CreateUIObject("panel", frame));
        // The panel has no size of its own: a zero size delta on anchors 0 to 1 makes it follow
        // the frame, which the resize cases rely on.
        panel->ResetToFillParent();
        panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < 3; ++i) Rect(MakeRect("slot" + std::to_string(i), panel, {0, 0}, {20, 20}));
        // Lays the new page out once, so that the edit of a test is the only change the next frame
        // sees.
        StepFrames(1);
    }

public:
    // The cast is unchecked, so it fits only objects built with a RectTransform. Inside the
    // fixture this name hides the Rect type.
    static RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

    // Walks depth first, each parent before its children in sibling order, inactive objects
    // included. The same hierarchy therefore gives the same sequence, and two records can be
    // compared index by index. Objects without a RectTransform add no entry, but the walk still
    // goes on below them.
    std::vector<Placement> Placements() const {
        std::vector<Placement> out;
        std::function<void(const Transform*)> walk = [&](const Transform* t) {
            if (const RectTransform* rt = RectTransform::Of(t)) out.push_back({rt, rt->localPosition(), rt->rect()});
            for (const Transform* c : t->children()) walk(c);
        };
        walk(canvas->transform());
        return out;
    }

    Canvas* canvas = nullptr;
    RectTransform *list = nullptr, *grid = nullptr, *frame = nullptr, *panel = nullptr;
    std::vector<RectTransform*> rows, cells;
    std::vector<Text*> labels;
    Text* caption = nullptr;
};

// A NaN on either side compares as not near, so a broken coordinate fails the comparison of the
// two layouts.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f; }
bool SamePlace(const Placement& a, const Placement& b) {
    return a.rect == b.rect && Near(a.local.x, b.local.x) && Near(a.local.y, b.local.y) && Near(a.box.x, b.box.x) &&
           Near(a.box.y, b.box.y) && Near(a.box.width, b.box.width) && Near(a.box.height, b.box.height);
}

// The probe is picked before the edit runs, so its index refers to the old page. That rectangle
// must outlive the edit: row_destroyed removes row 0 and probes row 1.
struct EditCase {
    const char* name;
    std::function<void(LayoutTrackerTest&)> edit;
    // What the edit must have moved or resized (the frame really laid something out).
    std::function<const RectTransform*(LayoutTrackerTest&)> moved;
    // GoogleTest finds this through the argument type and prints the case's name in place of its
    // raw bytes.
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class LayoutTrackerEdits : public LayoutTrackerTest, public ::testing::WithParamInterface<EditCase> {};

// Whatever changed, the frame's layout leaves every rectangle where a full layout of the whole
// canvas puts it.
TEST_P(LayoutTrackerEdits, TheFrameLaysOutTheChangeAsAFullPassWould) {
    const EditCase& c = GetParam();
    const RectTransform* probe = c.moved(*this);
    const Placement before{probe, probe->localPosition(), probe->rect()};
    c.edit(*this);
    StepFrames(1);
    // Recorded before RunFullLayout, which overwrites the positions this frame produced.
    const std::vector<Placement> incremental = Placements();
    CanvasUpdate::RunFullLayout();
    const std::vector<Placement> full = Placements();
    ASSERT_EQ(incremental.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_TRUE(SamePlace(incremental[i], full[i])) << full[i].rect->name() << " left where no full pass puts it";
    const Placement after{probe, probe->localPosition(), probe->rect()};
    EXPECT_FALSE(SamePlace(before, after)) << probe->name() << " should have moved or changed size";
}

// A sprite with unwritten pixels; only its size matters to the cases.
std::shared_ptr<Sprite> Picture(int w, int h) {
    auto t = Texture2D::Create(w, h, ETextureFormat::RGBA32, false);
    t->Apply();
    return Sprite::Create(t);
}

// Each probe stands where the change must arrive, often outside the object that was edited: a
// taller row 1 pushes row 4 down, a hidden row 1 lets row 2 up. A spacing of 30 instead of 6 puts
// row 4, with four gaps above it, 4 * 24 = 96 further from the list's top edge. GoogleTest needs
// case names that are unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Edits, LayoutTrackerEdits,
    ::testing::Values(
        EditCase{"label_text_grows_a_line", [](LayoutTrackerTest& t) { t.labels[1]->text += "\nand another line"; },
                 [](LayoutTrackerTest& t) { return t.rows[4]; }},
        EditCase{"label_font_size", [](LayoutTrackerTest& t) { t.labels[0]->fontSize = 40; },
                 [](LayoutTrackerTest& t) { return t.rows[3]; }},
        EditCase{"row_hidden", [](LayoutTrackerTest& t) { t.rows[1]->gameObject()->SetActive(false); },
                 [](LayoutTrackerTest& t) { return t.rows[2]; }},
        EditCase{"row_added",
                 [](LayoutTrackerTest& t) {
                     RectTransform* extra = LayoutTrackerTest::Rect(MakeRect("extra", t.list, {0, 0}, {10, 10}));
                     extra->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 70;
                     // First in line, with a preferred height of 70 and the spacing of 6, it
                     // pushes row 0 down by 76 from the list's top edge.
                     extra->SetAsFirstSibling();
                 },
                 [](LayoutTrackerTest& t) { return t.rows[0]; }},
        EditCase{"row_destroyed", [](LayoutTrackerTest& t) { Destroy(t.rows[0]->gameObject()); },
                 [](LayoutTrackerTest& t) { return t.rows[1]; }},
        EditCase{"row_moved_last", [](LayoutTrackerTest& t) { t.rows[0]->SetAsLastSibling(); },
                 [](LayoutTrackerTest& t) { return t.rows[0]; }},
        EditCase{"icon_preferred_width",
                 [](LayoutTrackerTest& t) {
                     t.rows[2]->GetChild(0)->GetComponent<LayoutElement>()->preferredWidthValue = 90;
                 },
                 [](LayoutTrackerTest& t) { return static_cast<const RectTransform*>(t.rows[2]->GetChild(1)); }},
        EditCase{"icon_starts_ignoring_layout",
                 [](LayoutTrackerTest& t) {
                     t.rows[2]->GetChild(0)->GetComponent<LayoutElement>()->ignoreLayoutFlag = true;
                 },
                 [](LayoutTrackerTest& t) { return static_cast<const RectTransform*>(t.rows[2]->GetChild(1)); }},
        EditCase{"icon_picture_set",
                 [](LayoutTrackerTest& t) {
                     // Without the element, the fixed width of 30 no longer speaks for the icon;
                     // the picture decides its size and makes row 3 taller.
                     Destroy(t.rows[3]->GetChild(0)->GetComponent<LayoutElement>());
                     t.rows[3]->GetChild(0)->GetComponent<Image>()->sprite = Picture(120, 90);
                 },
                 [](LayoutTrackerTest& t) { return t.rows[4]; }},
        EditCase{"group_spacing",
                 [](LayoutTrackerTest& t) { t.list->GetComponent<VerticalLayoutGroup>()->spacing = 30; },
                 [](LayoutTrackerTest& t) { return t.rows[4]; }},
        EditCase{"row_padding",
                 [](LayoutTrackerTest& t) {
                     t.rows[0]->GetComponent<HorizontalLayoutGroup>()->padding = RectOffset{20, 4, 30, 4};
                 },
                 [](LayoutTrackerTest& t) { return t.rows[1]; }},
        EditCase{"row_group_switched_off",
                 [](LayoutTrackerTest& t) { t.rows[0]->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false); },
                 [](LayoutTrackerTest& t) { return t.rows[1]; }},
        EditCase{"list_width", [](LayoutTrackerTest& t) { t.list->SetSizeDelta(Vector2(120, 10)); },
                 [](LayoutTrackerTest& t) { return t.rows[4]; }},
        EditCase{"fitter_let_go",
                 [](LayoutTrackerTest& t) {
                     // With the fitter unconstrained, the height of 600 set next is kept, where
                     // the fitter would have replaced it in the layout.
                     t.list->GetComponent<ContentSizeFitter>()->verticalFit = EFitMode::Unconstrained;
                     t.list->SetSizeDelta(Vector2(260, 600));
                 },
                 [](LayoutTrackerTest& t) { return t.rows[0]; }},
        EditCase{"grid_cell_size",
                 [](LayoutTrackerTest& t) { t.grid->GetComponent<GridLayoutGroup>()->cellSize = Vector2(100, 30); },
                 [](LayoutTrackerTest& t) { return t.cells[5]; }},
        EditCase{"caption_text", [](LayoutTrackerTest& t) { t.caption->text = "A much longer caption"; },
                 [](LayoutTrackerTest& t) { return t.caption->rectTransform(); }},
        EditCase{"frame_resized_stretching_its_panel",
                 [](LayoutTrackerTest& t) { t.frame->SetSizeDelta(Vector2(-100, 100)); },
                 [](LayoutTrackerTest& t) { return static_cast<const RectTransform*>(t.panel->GetChild(2)); }},
        EditCase{"screen_resized", [](LayoutTrackerTest&) { Screen::SetSize(800, 600); },
                 [](LayoutTrackerTest& t) { return static_cast<const RectTransform*>(t.panel->GetChild(2)); }},
        EditCase{"canvas_pixel_density",
                 [](LayoutTrackerTest& t) {
                     // A picture without a layout element gives the icon a size that depends on
                     // the pixel density changed below.
                     t.rows[3]->GetChild(0)->GetComponent<Image>()->sprite = Picture(120, 90);
                     Destroy(t.rows[3]->GetChild(0)->GetComponent<LayoutElement>());
                     t.canvas->referencePixelsPerUnit = 50;
                 },
                 [](LayoutTrackerTest& t) { return t.rows[4]; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTrackerTest, ASteadyFrameLaysNothingOut) {
    const std::vector<Placement> before = Placements();
    // Something moved by hand inside a group stays where code put it: no input of the layout
    // changed, so nothing is laid out again.
    rows[2]->SetLocalPosition(rows[2]->localPosition() + Vector3(0, 7, 0));
    // More than one frame, so that a layout arriving a frame late would show too.
    StepFrames(3);
    const std::vector<Placement> after = Placements();
    for (size_t i = 0; i < before.size(); ++i) {
        // Placements are local to the parent, so the row's icon and label are expected unchanged
        // although they moved along with it.
        if (before[i].rect == rows[2]) {
            EXPECT_NEAR(after[i].local.y, before[i].local.y + 7, 1e-3);
        } else {
            EXPECT_TRUE(SamePlace(before[i], after[i])) << before[i].rect->name();
        }
    }
}

}  // namespace
}  // namespace Engine
