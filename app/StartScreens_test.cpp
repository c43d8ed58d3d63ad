// The start-up screens as a player meets them on the first-run road, in each language we ship:
// every text reads whole, in the device's language, and every button can be pressed on its own.
// Each row stops the road where a screen is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modules/core/UIButtonState.h"
#include "shell/popup/PopupManager.h"

namespace App::Testing {
namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;

// Rounding of glyph advances may reach past a box by a fraction of a pixel.
constexpr float SLACK = 0.5f;

// Goes depth first, a parent before its children. An inactive object ends the walk for its whole
// subtree, so nothing below it is measured.
template <class Visit>
void EachObject(Transform* t, const Visit& visit) {
    if (!t->gameObject()->activeInHierarchy()) return;
    visit(t->gameObject());
    for (Transform* child : t->children()) EachObject(child, visit);
}

// Walks the active scene and then the persistent one, so objects kept outside the current screen
// are measured with it. Either scene may be null and is then skipped.
template <class Visit>
void EachShownObject(const Visit& visit) {
    for (Engine::Scene* scene : {Engine::SceneManager::GetActiveScene(), Engine::SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) EachObject(root->transform(), visit);
    }
}

// Seen by the player: not faded out by a canvas group.
bool Shown(const GameObject* go) { return Engine::CanvasGroupsAt(go).alpha > 0.01f; }

// Climbs to the root and puts each parent's name in front, which gives paths such as
// Canvas/BackButton/Label, the form TextAt looks up.
std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Where a text does not fit its box: characters cut off, a line wider than the box, or lines
// taller than it. Empty when it fits.
std::string CutOf(const Engine::Text& text) {
    // A text without a rectangle has no box to outgrow, and an empty one has nothing to cut, so
    // both count as fitting.
    const auto* rt = RectTransform::Of(text.transform());
    if (!rt || text.text.empty()) return "";
    const Engine::Rect box = rt->rect();
    const Engine::TextGenerator& layout = text.cachedTextGenerator();
    // A negative line number marks a character that the layout put on no line. The first such
    // index is reported: if the last three of ten characters have no line, the message says
    // "characters from 7 on".
    for (int i = 0; i < layout.characterCount(); ++i)
        if (layout.CharacterLine(i) < 0) return "characters from " + std::to_string(i) + " on are cut off";
    // Widths are judged line by line, but height only as the sum of all lines. Three lines of 20
    // make 60, which passes in a box 59.5 high because of SLACK and fails in one 59 high.
    float height = 0;
    for (const Engine::TextLine& line : layout.lines()) {
        if (line.width > box.width + SLACK)
            return "a line " + std::to_string(line.width) + " wide in a box " + std::to_string(box.width) + " wide";
        height += line.height;
    }
    if (height > box.height + SLACK)
        return "lines " + std::to_string(height) + " high in a box " + std::to_string(box.height) + " high";
    return "";
}

// A rectangle in the space of a root canvas.
struct Area {
    // Starts inside out, so the first point added replaces both corners. An area that never gets a
    // point stays that way: every area then holds it and it overlaps none, so a text without lines
    // passes both checks.
    Engine::Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void Add(Engine::Vector2 p) {
        min = Engine::Vector2::Min(min, p);
        max = Engine::Vector2::Max(max, p);
    }
    bool Holds(const Area& a) const {
        // Each side may stick out by SLACK on its own: a panel from 0 to 100 holds a text that
        // ends at 100.5, but not one that ends at 101.
        return a.min.x >= min.x - SLACK && a.min.y >= min.y - SLACK && a.max.x <= max.x + SLACK &&
               a.max.y <= max.y + SLACK;
    }
    // More than a sliver of one lies on the other.
    bool Overlaps(const Area& a) const {
        // The sides of the common patch, negative along an axis where the two are apart.
        const float w = std::min(max.x, a.max.x) - std::max(min.x, a.min.x);
        const float h = std::min(max.y, a.max.y) - std::max(min.y, a.min.y);
        const float smaller = std::min((max.x - min.x) * (max.y - min.y), (a.max.x - a.min.x) * (a.max.y - a.min.y));
        // Both signs are tested first because two negative sides would multiply to a positive
        // patch. The limit is one hundredth of the smaller area: for a 100 by 40 label on
        // something larger that is 40, so a strip 0.5 by 40 passes and one 2 by 40 counts as an
        // overlap.
        return w > 0 && h > 0 && w * h > 0.01f * smaller;
    }
};

// Nested canvases lead to the same root, so whatever is drawn under one root can be compared in
// one space. Null when no canvas stands above the object.
const Engine::Canvas* RootCanvasOf(const GameObject* go) {
    const Engine::Canvas* canvas = go->GetComponentInParent<Engine::Canvas>();
    return canvas ? canvas->rootCanvas() : nullptr;
}

// `local`, a rectangle in `t`'s own space, in its root canvas's space.
Area InCanvasSpace(const Transform* t, const Engine::Canvas* canvas, const Engine::Rect& local) {
    // All four corners are converted because the transform may rotate. For a square turned by 45
    // degrees, two opposite corners alone could give a width of zero. The result is the upright
    // box around the turned rectangle.
    Area area;
    for (Engine::Vector2 corner :
         {Engine::Vector2(local.xMin(), local.yMin()), Engine::Vector2(local.xMax(), local.yMax()),
          Engine::Vector2(local.xMin(), local.yMax()), Engine::Vector2(local.xMax(), local.yMin())}) {
        const Engine::Vector3 world = t->TransformPoint(Engine::Vector3(corner.x, corner.y, 0));
        const Engine::Vector3 p = canvas->transform()->InverseTransformPoint(world);
        area.Add(Engine::Vector2(p.x, p.y));
    }
    return area;
}

// Where a text's letters are drawn.
Area DrawnArea(const Engine::Text& text, const Engine::Canvas* canvas) {
    // Built from the laid-out lines rather than the text's box, so empty room around a short text
    // does not count as written on.
    Area drawn;
    for (const Engine::TextLine& line : text.cachedTextGenerator().lines()) {
        // A line gives its top edge while the rectangle starts at its lower one: with a top of 20
        // and a height of 30 it spans -10 to 20.
        const Engine::Rect ink(line.left, line.top - line.height, line.width, line.height);
        const Area a = InCanvasSpace(text.transform(), canvas, ink);
        drawn.Add(a.min);
        drawn.Add(a.max);
    }
    return drawn;
}

// The nearest picture behind a text among its parents: the panel or button it is written on.
const GameObject* BackdropOf(const GameObject* go) {
    // The climb starts at the parent, so a picture on the text's own object is not considered.
    // Pictures that are disabled or nearly transparent are passed over in favour of one further
    // up, and null means there is no panel to stay inside.
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) {
        const auto* image = t->gameObject()->GetComponent<Engine::Image>();
        if (image && image->isActiveAndEnabled() && image->color.a > 0.01f && RectTransform::Of(t))
            return t->gameObject();
    }
    return nullptr;
}

// The pointers are borrowed from the live scenes, so a list of these is good only until the scenes
// change.
struct Pressable {
    const GameObject* object;
    const Engine::Canvas* canvas;
    Engine::Vector2 min, max;  // in the canvas's space
};

// A Selectable must be interactable as well as enabled, so a greyed-out button does not count. A
// UIButtonState is asked only whether it is enabled.
bool IsPressable(const Component* c) {
    if (const auto* s = dynamic_cast<const Engine::Selectable*>(c))
        return s->isActiveAndEnabled() && s->IsInteractable();
    if (const auto* b = dynamic_cast<const Tovix::Module::Core::UIButtonState*>(c)) return b->isActiveAndEnabled();
    return false;
}

std::vector<Pressable> ShownButtons() {
    std::vector<Pressable> out;
    EachShownObject([&](GameObject* go) {
        if (!Shown(go)) return;
        const auto* rt = RectTransform::Of(go->transform());
        if (!rt) return;
        bool pressable = false;
        // One pressable component is enough, and an object with several still gives one entry. Two
        // entries for one object would be needless work in the pairwise check.
        for (int i = 0; i < go->componentCount(); ++i) pressable = pressable || IsPressable(go->GetComponentAt(i));
        if (!pressable) return;
        const Engine::Canvas* canvas = go->GetComponentInParent<Engine::Canvas>();
        if (!canvas) return;
        // The corners come in world space and are brought into the root canvas's space, where
        // buttons under the same root share one scale. The bounds start inside out, as in Area.
        const Transform* space = canvas->rootCanvas()->transform();
        Pressable p{go, canvas->rootCanvas(), {1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const Engine::Vector3& corner : rt->GetWorldCorners()) {
            const Engine::Vector3 local = space->InverseTransformPoint(corner);
            p.min = Engine::Vector2::Min(p.min, Engine::Vector2(local.x, local.y));
            p.max = Engine::Vector2::Max(p.max, Engine::Vector2(local.x, local.y));
        }
        out.push_back(p);
    });
    return out;
}

// The climb starts at the inner object itself, so an object contains itself.
bool Contains(const GameObject* outer, const GameObject* inner) {
    for (const Transform* t = inner->transform(); t; t = t->parent())
        if (t == outer->transform()) return true;
    return false;
}

struct ScreenCase {
    const char* name;
    const char* scene;  // the screen that must be up
    // Matched as a part of the popup object's name, so it need not be the full name.
    const char* popup;  // the popup in front, or none
    double seconds;     // on the first-run road
    bool withService;
    // Each line starts with its time in seconds. In the settings row the press at 11.8 and the
    // release at 11.9 leave half a second before the look at 12.4.
    std::vector<std::string> moreInput;  // touches after the road's own
    // GoogleTest finds this by argument lookup and prints the row's name in failures instead of
    // its raw bytes.
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

// The two splash rows stop at the same second and differ only in the service: without it the
// Exception popup must be in front.
const ScreenCase kScreens[] = {
    {"Logo", "0.Logo", nullptr, 0.5, true, {}},
    {"SplashLoading", "1.Splash", nullptr, 2.0, true, {}},
    {"SplashWithoutAConnection", "1.Splash", "Exception", 2.0, false, {}},
    {"ConsentUnticked", "2.PrivacyPolicy", nullptr, 4.2, true, {}},
    {"ConsentTicked", "2.PrivacyPolicy", nullptr, 6.5, true, {}},
    {"HomeNotice", "3.Home", "SimpleOneButton", 8.0, true, {}},
    {"HomeEvent", "3.Home", "Affiliate", 9.3, true, {}},
    {"HomePromotion", "3.Home", "Advertisement", 10.5, true, {}},
    {"Home", "3.Home", nullptr, 12.0, true, {}},
    {"HomeSettings", "3.Home", "Setting", 12.4, true, {"11.8 press 1200 80", "11.9 release 1200 80"}},
    {"HomeExitQuestion", "3.Home", "SimpleOneButton", 12.4, true, {"11.8 press 270 80", "11.9 release 270 80"}},
};

// The device languages with a bundle of their own.
const char* const kLanguages[] = {"english", "korean", "japanese", "chinese", "spanish", "indonesian"};

class StartScreens : public GameRunTest, public ::testing::WithParamInterface<std::tuple<ScreenCase, const char*>> {};

// First makes sure that the expected screen and popup are up, then measures each text against its
// box and panel, the texts against each other and the buttons against each other. The measurements
// use EXPECT, so one run lists every misfit on the screen.
TEST_P(StartScreens, ShowEveryTextWholeAndNoButtonOverAnother) {
    const ScreenCase& c = std::get<0>(GetParam());
    const char* language = std::get<1>(GetParam());
    std::vector<std::string> input = FirstRunInput();
    // A touch of the row's own replaces the road's press of play, so the home screen stays.
    if (!c.moreInput.empty())
        input.erase(std::find_if(input.begin(), input.end(),
                                 [](const std::string& line) { return line.ends_with("press PlayButton"); }),
                    input.end());
    input.insert(input.end(), c.moreInput.begin(), c.moreInput.end());
    ASSERT_TRUE(Start("0.Logo", c.withService, input, language));
    StepSeconds(c.seconds);

    ASSERT_NE(Engine::SceneManager::GetActiveScene(), nullptr);
    // Fatal, because measurements of another screen would say nothing about this row.
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), c.scene);
    auto* popups = Tovix::Module::Popup::PopupManager::Instance();
    const auto* top = popups->Top();
    if (c.popup) {
        ASSERT_NE(top, nullptr);
        EXPECT_NE(top->gameObject()->name().find(c.popup), std::string::npos) << top->gameObject()->name();
    } else {
        // A row without a popup demands that none is up, since a stray one would add its own texts
        // and buttons to the measurements.
        EXPECT_EQ(top, nullptr) << (top ? top->gameObject()->name() : "");
    }

    struct Drawn {
        const GameObject* object;
        const Engine::Canvas* canvas;
        Area area;
    };
    std::vector<Drawn> texts;
    EachShownObject([&](GameObject* go) {
        const auto* text = go->GetComponent<Engine::Text>();
        if (!text || !text->isActiveAndEnabled() || !Shown(go) || text->text.empty()) return;
        const std::string cut = CutOf(*text);
        EXPECT_TRUE(cut.empty()) << PathOf(go) << " \"" << text->text << "\": " << cut;
        const Engine::Canvas* canvas = RootCanvasOf(go);
        if (!canvas) return;
        // Stored before the panel check, which reads the area back from the end of the list.
        texts.push_back({go, canvas, DrawnArea(*text, canvas)});
        if (const GameObject* backdrop = BackdropOf(go)) {
            const Area panel =
                InCanvasSpace(backdrop->transform(), canvas, RectTransform::Of(backdrop->transform())->rect());
            EXPECT_TRUE(panel.Holds(texts.back().area))
                << PathOf(go) << " \"" << text->text << "\" runs out of " << PathOf(backdrop);
        }
    });
    // Starting b after a compares each pair once and no text with itself: four texts make six
    // pairs. Texts under different root canvases are left out because their areas lie in different
    // spaces.
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
            if (texts[a].canvas == texts[b].canvas) {
                EXPECT_FALSE(texts[a].area.Overlaps(texts[b].area))
                    << PathOf(texts[a].object) << " is written over " << PathOf(texts[b].object);
            }

    const std::vector<Pressable> buttons = ShownButtons();
    for (size_t a = 0; a < buttons.size(); ++a)
        for (size_t b = a + 1; b < buttons.size(); ++b) {
            const Pressable &p = buttons[a], &q = buttons[b];
            // A button inside another lies over it by design. Both directions are asked because
            // either of the two may be the parent.
            if (p.canvas != q.canvas || Contains(p.object, q.object) || Contains(q.object, p.object)) continue;
            const float w = std::min(p.max.x, q.max.x) - std::max(p.min.x, q.min.x);
            const float h = std::min(p.max.y, q.max.y) - std::max(p.min.y, q.min.y);
            const float smaller =
                std::min((p.max.x - p.min.x) * (p.max.y - p.min.y), (q.max.x - q.min.x) * (q.max.y - q.min.y));
            // The same limit as in Area::Overlaps: two buttons of 100 by 100 may share up to 100
            // square units, so a common strip 0.5 wide passes and one 2 wide fails.
            EXPECT_FALSE(w > 0 && h > 0 && w * h > 0.01f * smaller)
                << PathOf(p.object) << " overlaps " << PathOf(q.object);
        }
}

// Every row is run in every language, 11 by 6, which makes 66 tests.
INSTANTIATE_TEST_SUITE_P(FirstRun, StartScreens,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             // Gives names such as HomeNotice_korean. GoogleTest takes only
                             // letters, digits and underscores here and needs each name to be
                             // unique.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

struct SpokenCase {
    const char* name;
    const char* language;
    // What the consent form's title and its first row say, and the home screen's settings and back
    // buttons.
    const char* title;
    const char* terms;
    const char* settings;
    const char* back;
    friend void PrintTo(const SpokenCase& c, std::ostream* os) { *os << c.name; }
};

const SpokenCase kSpoken[] = {
    {"Korean", "korean", "시작하기 전에", "서비스 이용약관에 동의해요", "설정", "뒤로"},
    {"Japanese", "japanese", "はじめる まえに", "りようきやくに どういします", "せってい", "もどる"},
    {"English", "english", "Before you start", "I agree to the Terms of Service", "Settings", "Back"},
};

class SpokenScreens : public GameRunTest, public ::testing::WithParamInterface<SpokenCase> {};

// A missing object or text comes back as a message with the path, so the comparison fails with a
// readable reason instead of reading through a null pointer.
std::string TextAt(const char* path) {
    const GameObject* go = GameObject::Find(path);
    const auto* text = go ? go->GetComponent<Engine::Text>() : nullptr;
    return text ? text->text : std::string("(no text at ") + path + ")";
}

// One run serves both screens: it stops on the consent form, compares, and then goes on along the
// same road to the home screen.
TEST_P(SpokenScreens, TheConsentFormAndTheHomeScreenSpeakTheDevicesLanguage) {
    const SpokenCase& c = GetParam();
    ASSERT_TRUE(Start("0.Logo", true, FirstRunInput(), c.language));
    StepSeconds(4.2);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "2.PrivacyPolicy");
    EXPECT_EQ(TextAt("Canvas/PrivacyPolicyPopup/Title"), c.title);
    EXPECT_EQ(TextAt("Canvas/PrivacyPolicyPopup/ServiceForm/ServiceText"), c.terms);
    // Steps add up, so this moves on by 7.8 seconds to second 12, the moment the Home row above
    // looks at.
    StepSeconds(12.0 - 4.2);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "3.Home");
    EXPECT_EQ(TextAt("Canvas/SettingButton/Label"), c.settings);
    EXPECT_EQ(TextAt("Canvas/BackButton/Label"), c.back);
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenScreens, ::testing::ValuesIn(kSpoken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace App::Testing
