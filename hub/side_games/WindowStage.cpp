/*
 * Hosts a side game made of steps and the scene that plays one on its own. Init shows the first
 * step and opens the popup; each step reports its end to Next, which moves on to the following one
 * or, after the last, stores the reward, closes the popup and calls the host's callback. The scene
 * uses that callback to load the lobby. The field count holds the current step and is shared by
 * SetStep, InitStep and Next.
 */
#include "hub/side_games/WindowStage.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/SoundManager.h"
#include "modules/sound/SoundSourceData.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/Popup.h"

using Engine::Action;
using Tovix::Module::Sound::SoundManager;

// The first step is started before the popup opens, while the hand stays hidden until it has
// opened. The callback is stored before that step starts, since the step's end leads to it through
// Next.
void WindowStage::Init(int32_t, Action<> callback) {
    if (hand) hand->gameObject()->SetActive(false);
    act = std::move(callback);
    count = 0;
    SetStep(0);
    InitStep();
    Action<> opened(this, [this] {
        if (!hand) return;
        hand->Init(GameData::Instance()->nowDocter);
        hand->gameObject()->SetActive(true);
    });
    if (popup)
        popup->Appear(std::move(opened));
    else
        opened.Invoke();
}

// An index that matches no entry, such as the -1 used at the end, hides all the steps.
void WindowStage::SetStep(int32_t index) {
    count = index;
    for (size_t i = 0; i < objs.size(); ++i)
        if (Engine::Transform* step = objs[i].Get()) step->gameObject()->SetActive(static_cast<int32_t>(i) == count);
}

void WindowStage::InitStep() {
    if (block) block->SetActive(false);
    if (count < 0 || count >= static_cast<int32_t>(objs.size()) || !objs[count]) return;
    // The step is found by its base class, so the host needs no knowledge of the concrete games.
    if (auto* step = objs[count]->gameObject()->GetComponent<BaseLifeCycle>())
        step->Init(0, Action<>(this, [this] { Next(); }));
}

void WindowStage::Next() {
    // With two steps, count 0 moves on to 1, and 1 < 1 then fails and ends the game. The cast
    // keeps an empty list at -1 instead of wrapping to a huge unsigned number.
    if (count < static_cast<int32_t>(objs.size()) - 1) {
        SetStep(count + 1);
        InitStep();
        return;
    }
    SetStep(-1);
    // The reward is written to the game data and the prefs before the popup closes, so both hold
    // it by the time the callback leaves for the lobby.
    GameData::Instance()->resultExp = SIDE_GAME_EXP;
    Common::SetPrefsData(GameData::RESULT_EXP_KEY, SIDE_GAME_EXP);
    Action<> closed(this, [this] { act.Invoke(); });
    if (popup)
        popup->Disappear(std::move(closed));
    else
        closed.Invoke();
}

void WindowStage::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<WindowStage>("WindowStage")
        .Base<BaseLifeCycle>()
        .Field("popup", &WindowStage::popup)
        .Field("hand", &WindowStage::hand)
        .Field("block", &WindowStage::block)
        .Field("objs", &WindowStage::objs)
        .Field("count", &WindowStage::count);
}

void SideGameScene::Awake() {
    if (soundSourceData) SoundManager::Instance()->InitSoundSourceData(soundSourceData);
}

void SideGameScene::Start() {
    if (!host) return;
    host->Init(0, Action<>(this, [] {
                   UISetter::OnMoveToScene(GameData::Instance()->Lobby, UISetter::ScreenEffectType::LoadingAnimation);
               }));
}

// Ends running tweens and sounds along with the scene, so they do not carry over into the next
// one.
void SideGameScene::OnDestroy() {
    Engine::Tweens::KillAll();
    if (SoundManager::Exist()) SoundManager::Instance()->StopAll();
}

void SideGameScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SideGameScene>("SideGameScene")
        .Base<Engine::Behaviour>()
        .Field("host", &SideGameScene::host)
        .Field("soundSourceData", &SideGameScene::soundSourceData);
}

namespace SideGames {

// The data is cleared first, so the refreshed slots find the offer gone. A null argument, as when
// no lobby slots are set, stops after that.
void WithdrawOffer(Engine::Behaviour* slots) {
    GameData::Instance()->ClearMinigameData();
    if (!slots) return;
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().TypeOf(*slots);
    // SetObject is looked up by name and void signature, which spares the side games a dependency
    // on the lobby's class; an unregistered type ends in the same error as a missing method.
    const Engine::MethodInfo* refresh = type ? type->FindMethod("SetObject", typeid(void)) : nullptr;
    if (refresh)
        refresh->invoke(*slots, nullptr);
    else
        Engine::Debug::LogError("side game: " + slots->gameObject()->name() + " has no SetObject to refresh its slots");
}

}  // namespace SideGames
