#include "app/RoadLog.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/core/Action.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupManager.h"
#include "stage/common/UISetter.h"
#include "stage/framework/StageRoad.h"

namespace App {

namespace {

using Tovix::Module::Popup::PopupManager;

bool& ToTerminal() {
    static bool toTerminal = true;
    return toTerminal;
}

void Print(const std::string& line) {
    char time[32];
    std::snprintf(time, sizeof time, "%6.2f s  ", Engine::Time::unscaledTimeAsDouble());
    if (!ToTerminal()) {
        Engine::Debug::Log(time + line);
        return;
    }
    std::printf("%s%s\n", time, line.c_str());
    std::fflush(stdout);
}

// The texts a player reads on `object`, in drawing order.
std::string VisibleTexts(const Engine::GameObject& object) {
    std::string joined;
    for (const Engine::Text* text : object.GetComponentsInChildren<Engine::Text>()) {
        if (text->text.empty()) continue;
        if (!joined.empty()) joined += " | ";
        // One line per report, whatever the text's own line breaks.
        for (char c : text->text) joined += c == '\n' ? ' ' : c;
    }
    return joined;
}

// The popups of a frame are read once its settings are written.
constexpr int ROAD_LOG_PLACE = Engine::HookPlace::STORAGE + 100;

struct Seen {
    std::unordered_set<int> popups;
    std::unordered_set<int> toasts;
};

// Popups come and go through the one manager; a popup shown again after the one above it closed
// is not new.
void ReportNewPopups(Seen& seen) {
    if (!PopupManager::Exist()) return;
    PopupManager* manager = PopupManager::Instance();
    if (const auto* top = manager->Top(); top && seen.popups.insert(top->GetInstanceID()).second)
        Print("popup shown: " + top->gameObject()->name() + ": " + VisibleTexts(*top->gameObject()));
    if (Engine::Transform* toasts = manager->toastRoot()) {
        for (int i = 0; i < toasts->childCount(); ++i) {
            Engine::GameObject* toast = toasts->GetChild(i)->gameObject();
            if (!toast->activeInHierarchy()) continue;
            const std::string message = VisibleTexts(*toast);
            // A toast is built first and given its message a moment later.
            if (message.empty() || !seen.toasts.insert(toast->GetInstanceID()).second) continue;
            Print("toast shown: " + message);
        }
    }
}

const char* TransitionName(UISetter::ScreenEffectType type) {
    using Type = UISetter::ScreenEffectType;
    switch (type) {
        case Type::Fade:
            return "Fade";
        case Type::LoadingSpine:
            return "LoadingSpine";
        case Type::LoadingProgress:
            return "LoadingProgress";
        case Type::LoadingAnimation:
            return "LoadingAnimation";
        default:
            return "no transition";
    }
}

}  // namespace

void InstallRoadLog(bool toTerminal) {
    ToTerminal() = toTerminal;
    Engine::SceneManager::sceneLoaded().AddListener(
        Engine::Action<std::string>::Unowned([](const std::string& name) { Print("scene loaded: " + name); }));
    UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>::Unowned(
        [](const std::string& name, UISetter::ScreenEffectType type) {
            Print(std::string("scene move: ") + name + " (" + TransitionName(type) + ")");
        }));
    StageRoad::stageEntered().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([](int32_t index, const std::string& stage) {
            Print("stage " + std::to_string(index) + " entered: " + stage);
        }));
    StageRoad::stepBegun().AddListener(Engine::Action<int32_t, std::string>::Unowned(
        [](int32_t step, const std::string& object) { Print("step " + std::to_string(step) + " begun: " + object); }));
    static Seen seen;
    seen = {};
    Engine::FrameLoop::AddHook(Engine::EFramePhase::Commit, ROAD_LOG_PLACE, "road log", [] { ReportNewPopups(seen); });
}

}  // namespace App
