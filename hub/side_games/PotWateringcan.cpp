/*
 * Plays the single step of the flower-pot game, from the can's entry to the end of the bloom. Init
 * picks the plant and brings the can in; a drag that carries the spout into the pot's collider
 * ends the press, tips the can and starts Pour. From there two chains run side by side: the can's
 * timed exit, and the plant's bloom, which alone leads to Bloomed and the step's callback. The
 * index num, set in Init, decides both the plant shown and the sound played.
 */
#include "hub/side_games/PotWateringcan.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hub/side_games/WindowStage.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// Gives null for an index outside the list as well as for an empty entry.
Engine::SkeletonAnimation* PotWateringcan::Plant() const {
    return num >= 0 && num < static_cast<int32_t>(flower.size()) ? flower[num].Get() : nullptr;
}

// The stored variant carries 10 while on offer, so the remainder drops the offer: 11 gives 1 and
// 10 gives 0. In C++ -1 % 10 stays -1, which max lifts to 0.
void PotWateringcan::Init(int32_t, Action<> done) {
    callback = std::move(done);
    first = true;
    // Before the lobby has ever picked the pot's variant it is below 0; the grass stands in.
    num = std::max(0, GameData::Instance()->minigameData[3] % 10);
    // A num past the end of the list matches no index and leaves the plants all hidden.
    for (size_t i = 0; i < flower.size(); ++i)
        if (flower[i]) flower[i]->gameObject()->SetActive(static_cast<int32_t>(i) == num);
    if (obj) {
        obj->SetLocalPosition(Vector3(0.016f, 0.831f, 0));
        Common::SetScale(obj.Get(), 1);
    }
    Common::SetSkeletonAnimation(Plant(), "idle", true, false);
    Common::PlaySound(Engine::Format("narr_hospital_{0:D3}", BASE_NARRATION + GameData::Instance()->nowDocter));
    if (obj)
        ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : obj.Get(), obj.Get(), "pot_water_guide",
                             obj->gameObject());
    // Kept for Pour, which switches it on and, POUR seconds later, off again.
    emission = Common::GetEmissionModule(effect.Get());
}

void PotWateringcan::OnClick(GameObject* sender) {
    if (!sender) return;
    ToolPattern::Take(*this, sender->transform(), HELD_SCALE, hand.Get());
    Common::PlaySound("pot_water_select");
}

// The test point is child 0 of the dragged object, not the finger, so a sender without children
// has to be turned away before GetChild.
void PotWateringcan::OnDrag(GameObject* sender) {
    if (!sender || sender->transform()->childCount() == 0) return;
    if (!ToolPattern::Contains(coll.Get(), sender->transform()->GetChild(0)->position())) return;
    // Ends the press at once.
    Common::SetUserTouch(sender, false);
    Transform* can = sender->transform();
    Engine::Tweens::Scale(can, 1.0f, TURN);
    if (pos) {
        // The two eases bend the path: halfway through the turn the can has covered a quarter of
        // the way in x but three quarters in y.
        Engine::Tweens::MoveX(can, pos->position().x, TURN).SetEase(EEase::InQuad);
        Engine::Tweens::MoveY(can, pos->position().y, TURN).SetEase(EEase::OutQuad);
    }
    // The turn ends later, so the can is held through a Ref and checked again before pouring.
    Engine::Ref<Transform> poured(can);
    Engine::Tweens::RotateZ(can, TIP, TURN).OnComplete(Action<>(this, [this, poured] {
        if (poured) Pour(poured.Get());
    }));
}

// The can starts to leave after 2 + 0.3 = 2.3 s, while a bloom of 3 s ends the step at 3 + 0.3 + 2
// = 5.3 s.
void PotWateringcan::Pour(Transform* can) {
    Common::SetParticleEmission(emission, true);
    const Vector3 pot = coll ? coll->transform()->position() : Vector3::zero;
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayEffect(WATER_EFFECT, pot + Vector3(0, 0.3f, 0), -1);
    Common::PlaySound("pot_water");
    Common::PlaySound(num != 0 ? "pot_tulip" : "pot_grass");
    Engine::Ref<Transform> leaving(can);
    Common::DelayCallback(POUR, Action<>(this, [this, leaving] {
                              Common::SetParticleEmission(emission, false);
                              // A can that has gone by now only skips its own exit; the bloom
                              // still ends the step.
                              if (!leaving) return;
                              Engine::Tweens::RotateZ(leaving.Get(), 0, TURN).OnComplete(Action<>(this, [leaving] {
                                  Common::PlaySound(ObjectHand::DISAPPEAR_KEY);
                                  Common::GoToOutSide(leaving.Get(), 1, 10, 0.8f);
                              }));
                          }));
    Common::SetSkeletonAnimation(Plant(), "blooming-blooming_idle", true, true, Action<>(this, [this] { Bloomed(); }));
}

void PotWateringcan::Bloomed() {
    // The bloom's own turn back, apart from the pour's; whichever runs last leaves the can upright.
    Action<> upright(this, [this] {
        EffectManager* effects = EffectManager::Instance();
        if (effects) {
            effects->StopEffect(WATER_EFFECT);
            effects->PlayEffect(DONE_EFFECT, Vector3::zero, -1);
        }
        // The offer goes before the last wait, so it is already withdrawn when the callback runs.
        SideGames::WithdrawOffer(miniGameManager.Get());
        Common::DelayCallback(AFTER_BLOOM, Action<>(this, [this] { callback.Invoke(); }));
    });
    // Without a can there is no turn to wait for, and the ending runs directly.
    if (obj)
        Engine::Tweens::RotateZ(obj.Get(), 0, TURN).OnComplete(upright);
    else
        upright.Invoke();
}

// A can dropped short of the pot is not sent back: its scale returns from 1.2 to 1 and the idle
// motion starts where it lies.
void PotWateringcan::OnRelease(GameObject* sender) {
    if (!sender) return;
    Common::SetScale(sender->transform(), 1);
    Common::ObjectCommonAnimationIdle(sender->transform(), 0.2f, 1);
}

void PotWateringcan::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<PotWateringcan>("PotWateringcan");
    type.Base<BaseLifeCycle>()
        .Field("hand", &PotWateringcan::hand)
        .Field("parent", &PotWateringcan::parent)
        .Field("obj", &PotWateringcan::obj)
        .Field("coll", &PotWateringcan::coll)
        .Field("pos", &PotWateringcan::pos)
        .Field("effect", &PotWateringcan::effect)
        .Field("miniGameManager", &PotWateringcan::miniGameManager)
        .Field("flower", &PotWateringcan::flower)
        .Field("num", &PotWateringcan::num);
    UserInputInterface::BindHandlers(type);
}
