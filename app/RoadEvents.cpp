#include "app/RoadEvents.h"

#include <unordered_set>

#include "engine/core/Action.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "modules/sound/SoundManager.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupManager.h"
#include "stage/common/UISetter.h"
#include "stage/framework/StageRoad.h"

namespace App {

namespace {

using Kind = RoadEvent::EKind;
using Tovix::Module::Popup::PopupManager;
using Tovix::Module::Sound::SoundManager;

struct Road {
    bool installed = false;
    std::vector<RoadEvent> events;
    std::function<void(const RoadEvent&)> listener;
    // Popups, toasts and sounds already told of, by instance.
    std::unordered_set<int> popups, toasts, sounds;
};

Road& R() {
    static Road road;
    static const bool resetRegistered = [] {
        Engine::RegisterReset("app.road_events", [] { road = {}; });
        return true;
    }();
    (void)resetRegistered;
    return road;
}

void Record(Kind kind, std::string name, std::string detail = {}, int32_t index = -1) {
    Road& road = R();
    road.events.push_back({kind, std::move(name), std::move(detail), index, Engine::Time::unscaledTimeAsDouble()});
    if (road.listener) road.listener(road.events.back());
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

// Popups come and go through the one manager; a popup shown again after the one above it closed
// is not new.
void RecordNewPopups(Road& road) {
    if (!PopupManager::Exist()) return;
    PopupManager* manager = PopupManager::Instance();
    if (const auto* top = manager->Top(); top && road.popups.insert(top->GetInstanceID()).second)
        Record(Kind::PopupShown, top->gameObject()->name(), VisibleTexts(*top->gameObject()));
    if (Engine::Transform* toasts = manager->toastRoot()) {
        for (int i = 0; i < toasts->childCount(); ++i) {
            Engine::GameObject* toast = toasts->GetChild(i)->gameObject();
            if (!toast->activeInHierarchy()) continue;
            const std::string message = VisibleTexts(*toast);
            // A toast is built first and given its message a moment later.
            if (message.empty() || !road.toasts.insert(toast->GetInstanceID()).second) continue;
            Record(Kind::ToastShown, message);
        }
    }
}

// Every playing sound is an object of its own under its channel's root while it plays.
void RecordNewSounds(Road& road) {
    if (!SoundManager::Exist()) return;
    for (const auto channel : Tovix::Module::Sound::SOUND_TYPES)
        for (const auto* sound : SoundManager::Instance()->GetSounds(channel))
            if (road.sounds.insert(sound->GetInstanceID()).second) Record(Kind::SoundBegun, sound->sourceData.key);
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

// What a frame showed is read once its settings are written.
constexpr int ROAD_EVENTS_PLACE = Engine::HookPlace::STORAGE + 100;

}  // namespace

void InstallRoadEvents() {
    if (R().installed) return;
    R().installed = true;
    Engine::SceneManager::sceneLoaded().AddListener(
        Engine::Action<std::string>::Unowned([](const std::string& name) { Record(Kind::SceneLoaded, name); }));
    UISetter::sceneMoveStarted().AddListener(Engine::Action<std::string, UISetter::ScreenEffectType>::Unowned(
        [](const std::string& name, UISetter::ScreenEffectType type) {
            Record(Kind::SceneMove, name, TransitionName(type));
        }));
    StageRoad::stageEntered().AddListener(Engine::Action<int32_t, std::string>::Unowned(
        [](int32_t index, const std::string& stage) { Record(Kind::StageEntered, stage, {}, index); }));
    StageRoad::stepBegun().AddListener(Engine::Action<int32_t, std::string>::Unowned(
        [](int32_t step, const std::string& object) { Record(Kind::StepBegun, object, {}, step); }));
    Engine::FrameLoop::AddHook(Engine::EFramePhase::Commit, ROAD_EVENTS_PLACE, "road events", [] {
        RecordNewPopups(R());
        RecordNewSounds(R());
    });
}

const std::vector<RoadEvent>& RoadEvents() { return R().events; }

void SetRoadEventListener(std::function<void(const RoadEvent&)> listener) { R().listener = std::move(listener); }

}  // namespace App
