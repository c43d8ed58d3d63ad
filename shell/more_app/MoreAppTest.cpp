#include "shell/more_app/MoreAppTest.h"

#include <algorithm>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "modules/localize/LocalizeTypes.h"
#include "modules/native/desktop/DesktopPlugin.h"
#include "shell/more_app/MoreAppPage.h"
#include "shell/more_app/MoreAppTypes.h"
#include "shell/more_app/SideAds.h"

namespace MoreApp::Testing {

using Tovix::Module::Server::Testing::Standin;

// The order matters: the service fixture comes first, then the modules and component types that
// the prefabs need, and last the objects that the prefabs are placed under.
void MoreAppTest::SetUp() {
    ServiceTest::SetUp();
    InstallSceneModules(HOSPITAL_ASSETS_DIR);
    RegisterMoreAppTypes(Engine::TypeRegistry::Instance());
    // The page's title is written in the device's language.
    Tovix::Module::Localize::RegisterLocalizeTypes(Engine::TypeRegistry::Instance());
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    StepFrames(1);
}

// Returns null when the prefab gives no object or the object has no page component, so callers
// check the result before using it.
MoreAppPage* MoreAppTest::MakePage() {
    auto prefab = Engine::Resources::Load<Engine::Prefab>("CommonScene/MoreApp/MoreAppPage");
    Engine::GameObject* go = Engine::Instantiate(prefab, canvas->transform());
    return go ? go->GetComponent<MoreAppPage>() : nullptr;
}

SideAds* MoreAppTest::MakeSideAds(MoreAppPage* page) {
    auto prefab = Engine::Resources::Load<Engine::Prefab>("CommonScene/MoreApp/SideAds");
    Engine::GameObject* go = Engine::Instantiate(prefab, canvas->transform());
    SideAds* side = go ? go->GetComponent<SideAds>() : nullptr;
    // The page reference is set after the panel is built and may be null if the test needs no
    // page.
    if (side) side->moreAppPage = page;
    return side;
}

// Takes the rectangle's centre to world space and turns y round. With a screen 720 high, a world y
// of 20 becomes 700 in script pixels. The part must be on a RectTransform.
Engine::Vector2 MoreAppTest::ScriptPoint(const Engine::Component* part) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    const Engine::Vector3 world =
        rect->TransformPoint(Engine::Vector3(rect->rect().center().x, rect->rect().center().y, 0));
    // An overlay canvas: world units are screen pixels from the bottom left.
    return Engine::Vector2(world.x, static_cast<float>(Engine::Screen::height()) - world.y);
}

void MoreAppTest::Tap(const Engine::Component* part) {
    const Engine::Vector2 p = ScriptPoint(part);
    Engine::Headless::HeadlessInput::Press(p);
    // A frame between press and release lets the event system handle the press before the release
    // arrives.
    StepFrames(1);
    Engine::Headless::HeadlessInput::Release(p);
    StepFrames(1);
}

void MoreAppTest::Drag(const Engine::Component* part, Engine::Vector2 delta, int steps, bool release) {
    DragFrom(ScriptPoint(part), delta, steps, release);
}

void MoreAppTest::DragFrom(Engine::Vector2 start, Engine::Vector2 delta, int steps, bool release) {
    Engine::Headless::HeadlessInput::Press(start);
    StepFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the start, so rounding does not add up. From y 700 with
        // a delta of 200 in 5 steps, y goes 660, 620, 580, 540, 500.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        // Script pixels grow downwards; `delta` is in screen pixels (up is positive).
        Engine::Headless::HeadlessInput::Move(Engine::Vector2(start.x + delta.x * f, start.y - delta.y * f));
        StepFrames(1);
    }
    // Without a release the pointer stays down at the end point, so a test can look at the state
    // in mid-drag.
    if (!release) return;
    Engine::Headless::HeadlessInput::Release(Engine::Vector2(start.x + delta.x, start.y - delta.y));
    StepFrames(1);
}

std::string MoreAppTest::LastField(const Standin& standin, const std::string& path, const std::string& field) {
    std::string out;
    for (const auto& r : standin.Requests()) {
        if (r.path != path) continue;
        // Clearing for each matching request means that a last request without the field gives "",
        // not the value of an earlier one.
        out.clear();
        for (const auto& f : r.fields)
            if (f.first == field) out = f.second;
    }
    return out;
}

std::vector<std::string> MoreAppTest::Logs(const Standin& standin, const std::string& path) {
    std::vector<std::string> out;
    for (const auto& r : standin.Requests()) {
        if (r.path != path) continue;
        std::string line;
        // Looping over the keys on the outside fixes the order of the numbers, whatever order the
        // request's fields have. A missing field adds neither a value nor a comma.
        for (const char* key : {"home", "list", "banner", "popup"}) {
            for (const auto& f : r.fields)
                if (f.first == key) line += f.second + ",";
        }
        // The package goes last without a comma: a click on a row gives
        // "0,1,0,0,com.tovix.garden", and a log without a package ends in the comma after popup.
        for (const auto& f : r.fields)
            if (f.first == "popup_package" || f.first == "click_package") line += f.second;
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> MoreAppTest::SortedLogs(const Standin& standin, const std::string& path) {
    std::vector<std::string> out = Logs(standin, path);
    std::sort(out.begin(), out.end());
    return out;
}

// Counts over all recorded calls, so a test that needs only its own must subtract an earlier
// count.
int MoreAppTest::PluginCalls(const std::string& part) {
    const auto& calls = Tovix::Module::Native::Desktop::DesktopPlugin::calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.find(part) != std::string::npos; }));
}

}  // namespace MoreApp::Testing
