/*
 * Plays the drinking once MouthTool reports a drop on the mouth through Hit. Sounds and animation
 * start at once, the splash runs on its own timer, and the end of the drinking animation alone
 * leads to the callback.
 */
#include "treatments/stomachache/Cup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/MoveEyeBone.h"
#include "stage/tools/ObjectHand.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;

const MouthTool::Keys& Cup::keys() const {
    static const Keys cup{"stomach_water_plate_guide", "stomach_water_select", 1.2f, 1.0f};
    return cup;
}

void Cup::Hit(Engine::GameObject* sender, const Engine::Vector3& mouth) {
    // Hidden straight away, so there is no flight that a further press could stop.
    sender->SetActive(false);
    // Worked out now and captured by value, so the delayed splash needs neither the cup nor the
    // mouth position again.
    const Engine::Vector3 splash = mouth + Engine::Vector3(0, SPLASH_ABOVE, 0);
    Common::DelayCallback(SPLASH_DELAY, Action<>(this, [splash] {
                              // Without an effect manager the splash is left out and the drinking
                              // goes on.
                              if (EffectManager* effects = EffectManager::Instance())
                                  effects->PlayEffectTimer(EFFECT, splash, SPLASH_TIME);
                          }));
    StomachacheTool::Play(WATER_KEY);
    StomachacheTool::Play(StomachacheTool::PatientKey(DRINK_KEY, patient.Get()));
    Common::SetSkeletonAnimation(patient.Get(), StomachacheTool::Animation("drink"), false, false,
                                 Action<>(this, [this] {
                                     Common::SetAnimation(patient.Get(), StomachacheTool::Animation("idle_2"), true);
                                     callback.Invoke();
                                 }));
}

void Cup::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Cup>("Cup");
    Register(type, "cup");
}
