/*
 * Walks one doctor figure in, then lets it greet, answer taps and play moods for the other lobby
 * flows. SetDoc picks the figure into `nowDoc`, and each later step reads it from there again. The
 * voice keys come from GameData's `nowDocter` at the moment of speaking, so they follow the turn
 * even when it passes during the walk. Init has to run before SetDoc, because it hides all the
 * figures.
 */
#include "hub/lobby/LobbyDoctorManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TransformTweens.h"
#include "hub/lobby/LobbyTail.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"

namespace {

constexpr const char* SELECT_HAPPY = "04_contents_select/happy";
constexpr const char* SELECT_TALK = "04_contents_select/talk";
constexpr const char* SELECT_IDLE = "04_contents_select/idle";

// A missing index and an empty reference both give null, so callers need one check for the two.
Engine::Transform* At(const std::vector<Engine::Ref<Engine::Transform>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

// With `nowDocter` 0 the number is 0 + 6, padded to three digits: "narr_hospital_006". With 1 it
// is "narr_hospital_007".
std::string LobbyDoctorManager::Greeting() {
    return Engine::Format(GREETING_FORMAT, GameData::Instance()->nowDocter + GREETING_LINE);
}

std::string LobbyDoctorManager::JoyKey() { return Engine::Format(JOY_FORMAT, GameData::Instance()->nowDocter); }

void LobbyDoctorManager::Init() {
    for (auto& doctor : docSk) {
        if (!doctor) continue;
        doctor->gameObject()->SetActive(false);
        if (Engine::Transform* entrance = At(pos, 1)) doctor->transform()->SetPosition(entrance->position());
    }
}

void LobbyDoctorManager::SetDoc(int32_t value, Engine::Action<> act) {
    // A value without a figure changes nothing: `nowDoc` keeps its old figure and `act` is not
    // invoked.
    if (value < 0 || value >= static_cast<int32_t>(docSk.size()) || !docSk[static_cast<size_t>(value)]) return;
    nowDoc = docSk[static_cast<size_t>(value)];
    Engine::SkeletonAnimation* doctor = nowDoc.Get();
    Engine::Transform* entrance = At(pos, 1);
    Engine::Transform* place = At(pos, 0);
    if (entrance) doctor->transform()->SetPosition(entrance->position());
    doctor->gameObject()->SetActive(true);
    Common::SetAnimation(doctor, Common::GetAniName("walk"), true);
    // Without a place to stand, the target is the figure's own x. The tween then moves nothing,
    // but its completion still leads on to the greeting.
    const float x = place ? place->position().x : doctor->transform()->position().x;
    Engine::Tweens::MoveX(doctor->transform(), x, WALK_SECONDS).OnComplete(Engine::Action<>(this, [this, act] {
        // Read again after the wait instead of capturing the pointer, as the figure may be gone or
        // replaced. If it is gone, the chain stops here and `act` is not invoked.
        Engine::SkeletonAnimation* greeting = nowDoc.Get();
        if (!greeting) return;
        Common::SetAnimation(greeting, Common::GetAniName("talk"), true);
        Common::PlaySound(Greeting(), 0, Engine::Action<>(this, [this, act] {
                              Engine::SkeletonAnimation* done = nowDoc.Get();
                              if (!done) return;
                              Common::SetAnimation(done, Common::GetAniName("idle"), true);
                              act.Invoke();
                              // Touch is switched on after the greeting has ended, so a tap's
                              // voice does not start over it.
                              Common::SetUserTouch(done->gameObject(), true);
                          }));
    }));
}

void LobbyDoctorManager::SetDocAni(const std::string& str, bool loop, Engine::Action<> act) {
    Engine::SkeletonAnimation* doctor = nowDoc.Get();
    if (!doctor) return;
    const std::string name = Common::GetAniName(str);
    if (loop) {
        doctor->SetAnimation(0, name, true);
        return;
    }
    // A single play falls back to the looping "idle" before `act` runs, so an animation that `act`
    // sets is not overwritten by it.
    Common::SetSkeletonAnimation(doctor, name, false, false, Engine::Action<>(this, [this, act] {
                                     if (Engine::SkeletonAnimation* d = nowDoc.Get())
                                         d->SetAnimation(0, Common::GetAniName("idle"), true);
                                     act.Invoke();
                                 }));
}

void LobbyDoctorManager::OnClickDoc(Engine::GameObject* sender) {
    if (!sender) return;
    // Touch stays off until the voice ends, which keeps quick taps from stacking sounds.
    Common::SetUserTouch(sender, false);
    auto* sk = sender->GetComponent<Engine::SkeletonAnimation>();
    std::string key;
    // `aniCheck` starts false and flips at the end of each tap: the first tap gives the joy line,
    // the second the greeting, the third joy again.
    if (!aniCheck) {
        Common::SetAnimation(sk, SELECT_HAPPY, true);
        key = JoyKey();
    } else {
        Common::SetAnimation(sk, SELECT_TALK, true);
        key = Greeting();
    }
    Engine::Ref<Engine::GameObject> tapped(sender);
    Common::PlaySound(key, 0, Engine::Action<>(this, [tapped] {
                          if (!tapped) return;
                          Common::SetAnimation(tapped->GetComponent<Engine::SkeletonAnimation>(), SELECT_IDLE, true);
                          Common::SetUserTouch(tapped.Get(), true);
                      }));
    aniCheck = !aniCheck;
}

void LobbyDoctorManager::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LobbyDoctorManager>("LobbyDoctorManager")
        .Base<Engine::Behaviour>()
        .Field("docSk", &LobbyDoctorManager::docSk)
        .Field("pos", &LobbyDoctorManager::pos)
        .Method<Engine::GameObject*>("OnClickDoc", &LobbyDoctorManager::OnClickDoc);
}
