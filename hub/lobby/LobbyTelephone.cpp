/*
 * Runs an emergency call from ring to departure. OnTelephone stores the call in data, makes the
 * telephone tappable, shows the caller's icon and sets a timer that ends in OffTelephone. OnClick
 * takes the other way out: it silences the ring, blocks the screen and, after a pause, turns data
 * into the shared doctor, patient and next scene before moving to the run. Init must come first,
 * since it fetches the components the other methods use.
 */
#include "hub/lobby/LobbyTelephone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hub/lobby/LobbyDoctorManager.h"
#include "hub/lobby/LobbyTail.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"

namespace {

constexpr double ICON_IN = 0.8;
constexpr float PULSE = 1.05f;
constexpr double PULSE_TIME = 1.6;
constexpr double ICON_OUT = 0.3;

}  // namespace

void LobbyTelephone::Init() {
    sk = gameObject()->GetComponent<Engine::SkeletonAnimation>();
    userInput = gameObject()->GetComponent<Tovix::Module::Input::UserInput>();
    if (userInput) userInput->SetInteractable(false);
}

// Ringing has no flag of its own: it is read from whether the telephone can be tapped, so each
// SetInteractable call here also changes this answer.
bool LobbyTelephone::IsRinging() const { return userInput && userInput->Interactable(); }

void LobbyTelephone::OnTelephone(int32_t docId, int32_t index, Engine::Action<> act) {
    const GameData* game = GameData::Instance();
    // An index outside the list ends the call before anything starts, and act is then never
    // invoked.
    if (index < 0 || index >= static_cast<int32_t>(game->emergencyList.size())) return;
    LobbyTail::Play(APPEAR_KEY);
    LobbyTail::Play(PHONE_KEY);
    if (userInput) userInput->SetInteractable(true);
    Common::SetAnimation(sk.Get(), "ring", true);

    const auto& row = game->emergencyList[static_cast<size_t>(index)];
    data = {row[0], docId, row[1]};
    // With fewer pictures than calls, the icon keeps the picture it had.
    if (index < static_cast<int32_t>(sprite.size()) && iconSprite)
        iconSprite->sprite = sprite[static_cast<size_t>(index)];
    if (Engine::Transform* shown = icon.Get()) {
        shown->gameObject()->SetActive(true);
        // A shrink left from an earlier OffTelephone would compete with this growth and could hide
        // the icon at its end.
        Engine::Tweens::KillTarget(shown);
        Engine::Tweens::Scale(shown, 1.0f, ICON_IN)
            .SetEase(Engine::EEase::OutBack)
            .OnComplete(Engine::Action<>(this, [this] {
                // The pulse waits for the growth to finish, as both tweens drive the same scale;
                // -1 makes it loop until it is killed.
                if (Engine::Transform* pulsing = icon.Get())
                    Engine::Tweens::Scale(pulsing, PULSE, PULSE_TIME).SetEase(curve).SetLoops(-1);
            }));
    }
    // The timer is not cancelled by an answer. The callback holds its own copy of act, which it
    // invokes before the telephone is put to rest.
    Common::DelayCallback(RING_SECONDS, Engine::Action<>(this, [this, act] {
                              act.Invoke();
                              OffTelephone();
                          }));
}

void LobbyTelephone::OffTelephone() {
    if (LobbyDoctorManager* doctor = docManagert.Get()) doctor->SetDocAni("idle", true);
    LobbyTail::Stop(PHONE_KEY);
    // Has to be asked before the input is disabled on the next line, as IsRinging would be false
    // from then on. A call that was answered has already disabled it and so gets no disappearing
    // sound.
    if (IsRinging()) LobbyTail::Play(DISAPPEAR_KEY);
    if (userInput) userInput->SetInteractable(false);
    Common::SetAnimation(sk.Get(), "off", true);
    if (Engine::Transform* shown = icon.Get()) {
        // The endless pulse has to be stopped before the icon can shrink to 0.
        Engine::Tweens::KillTarget(shown);
        Engine::Tweens::Scale(shown, 0.0f, ICON_OUT).OnComplete(Engine::Action<>(this, [this] {
            if (icon) icon->gameObject()->SetActive(false);
        }));
    }
}

void LobbyTelephone::OnClick() {
    // The block goes up first and the input is disabled below, so that nothing else is started
    // during the second before the move.
    SetBlock(true);
    LobbyTail::Stop(PHONE_KEY);
    LobbyTail::Play(SELECT_KEY);
    GameData::Instance()->normalCureCountForEmergency = 0;
    if (userInput) userInput->SetInteractable(false);
    Common::SetAnimation(sk.Get(), "on", true);
    Common::DelayCallback(ANSWER_SECONDS, Engine::Action<>(this, [this] {
                              GameData* game = GameData::Instance();
                              const int32_t cure = data[0];
                              // The run sits among the cure scenes but is not counted in the cure
                              // number, hence the +1: cure 14 leads to cureScene[15]. It is set
                              // before the move because the run reads nextScene to know where to
                              // go on.
                              game->SetNextScene(game->cureScene[static_cast<size_t>(cure + 1)]);
                              Common::docIndex = data[1];
                              Common::patiIndex =
                                  game->GetPatiId(cure, game->patientList[static_cast<size_t>(data[2])]);
                              game->normalCure = true;
                              UISetter::OnMoveToScene(game->RunGame, UISetter::ScreenEffectType::LoadingProgress);
                          }));
}

void LobbyTelephone::SetBlock(bool value) {
    if (block) block->SetActive(value);
}

void LobbyTelephone::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyTelephone>("LobbyTelephone")
        .Base<Engine::Behaviour>()
        .Field("docManagert", &LobbyTelephone::docManagert)
        .Field("sprite", &LobbyTelephone::sprite)
        .Field("iconSprite", &LobbyTelephone::iconSprite)
        .Field("icon", &LobbyTelephone::icon)
        .Field("curve", &LobbyTelephone::curve)
        .Field("block", &LobbyTelephone::block)
        .Method("OnClick", &LobbyTelephone::OnClick);
}
