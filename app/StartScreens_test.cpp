// The start-up screens as a player meets them on the first-run road: every text reads whole and
// every button can be pressed on its own. Each row stops the road where a screen is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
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

template <class Visit>
void EachObject(Transform* t, const Visit& visit) {
    if (!t->gameObject()->activeInHierarchy()) return;
    visit(t->gameObject());
    for (Transform* child : t->children()) EachObject(child, visit);
}

template <class Visit>
void EachShownObject(const Visit& visit) {
    for (Engine::Scene* scene : {Engine::SceneManager::GetActiveScene(), Engine::SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) EachObject(root->transform(), visit);
    }
}

// Seen by the player: not faded out by a canvas group.
bool Shown(const GameObject* go) { return Engine::CanvasGroupsAt(go).alpha > 0.01f; }

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Where a text does not fit its box: characters cut off, a line wider than the box, or lines
// taller than it. Empty when it fits.
std::string CutOf(const Engine::Text& text) {
    const auto* rt = RectTransform::Of(text.transform());
    if (!rt || text.text.empty()) return "";
    const Engine::Rect box = rt->rect();
    const Engine::TextGenerator& layout = text.cachedTextGenerator();
    for (int i = 0; i < layout.characterCount(); ++i)
        if (layout.CharacterLine(i) < 0) return "characters from " + std::to_string(i) + " on are cut off";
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

struct Pressable {
    const GameObject* object;
    const Engine::Canvas* canvas;
    Engine::Vector2 min, max;  // in the canvas's space
};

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
        for (int i = 0; i < go->componentCount(); ++i) pressable = pressable || IsPressable(go->GetComponentAt(i));
        if (!pressable) return;
        const Engine::Canvas* canvas = go->GetComponentInParent<Engine::Canvas>();
        if (!canvas) return;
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

bool Contains(const GameObject* outer, const GameObject* inner) {
    for (const Transform* t = inner->transform(); t; t = t->parent())
        if (t == outer->transform()) return true;
    return false;
}

struct ScreenCase {
    const char* name;
    const char* scene;  // the screen that must be up
    const char* popup;  // the popup in front, or none
    double seconds;     // on the first-run road
    bool withService;
    std::vector<std::string> moreInput;  // touches after the road's own
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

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

class StartScreens : public GameRunTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(StartScreens, ShowEveryTextWholeAndNoButtonOverAnother) {
    const ScreenCase& c = GetParam();
    std::vector<std::string> input = FirstRunInput();
    // A touch of the row's own replaces the road's press of play, so the home screen stays.
    if (!c.moreInput.empty()) input.erase(input.end() - 2, input.end());
    input.insert(input.end(), c.moreInput.begin(), c.moreInput.end());
    ASSERT_TRUE(Start("0.Logo", c.withService, input));
    StepSeconds(c.seconds);

    ASSERT_NE(Engine::SceneManager::GetActiveScene(), nullptr);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), c.scene);
    auto* popups = Tovix::Module::Popup::PopupManager::Instance();
    const auto* top = popups->Top();
    if (c.popup) {
        ASSERT_NE(top, nullptr);
        EXPECT_NE(top->gameObject()->name().find(c.popup), std::string::npos) << top->gameObject()->name();
    } else {
        EXPECT_EQ(top, nullptr) << (top ? top->gameObject()->name() : "");
    }

    EachShownObject([&](GameObject* go) {
        const auto* text = go->GetComponent<Engine::Text>();
        if (!text || !text->isActiveAndEnabled() || !Shown(go)) return;
        const std::string cut = CutOf(*text);
        EXPECT_TRUE(cut.empty()) << PathOf(go) << " \"" << text->text << "\": " << cut;
    });

    const std::vector<Pressable> buttons = ShownButtons();
    for (size_t a = 0; a < buttons.size(); ++a)
        for (size_t b = a + 1; b < buttons.size(); ++b) {
            const Pressable &p = buttons[a], &q = buttons[b];
            if (p.canvas != q.canvas || Contains(p.object, q.object) || Contains(q.object, p.object)) continue;
            const float w = std::min(p.max.x, q.max.x) - std::max(p.min.x, q.min.x);
            const float h = std::min(p.max.y, q.max.y) - std::max(p.min.y, q.min.y);
            const float smaller =
                std::min((p.max.x - p.min.x) * (p.max.y - p.min.y), (q.max.x - q.min.x) * (q.max.y - q.min.y));
            EXPECT_FALSE(w > 0 && h > 0 && w * h > 0.01f * smaller)
                << PathOf(p.object) << " overlaps " << PathOf(q.object);
        }
}

INSTANTIATE_TEST_SUITE_P(FirstRun, StartScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace App::Testing
