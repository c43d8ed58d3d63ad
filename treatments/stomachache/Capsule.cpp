/*
 * Plays the swallowing once MouthTool reports a drop on the mouth through Hit. The capsule shrinks
 * while it flies in, then the patient chews and eats, and the callback runs when the eating
 * animation ends. Each stage starts from the end of the one before, so a broken link would leave
 * the step unfinished.
 */
#include "treatments/stomachache/Capsule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TransformTweens.h"
#include "stage/common/Common.h"
#include "stage/tools/MoveEyeBone.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;

// Static, because the caller gets a reference that must outlive the call.
const MouthTool::Keys& Capsule::keys() const {
    static const Keys capsule{"stomach_drug_plate_guide", "stomach_drug_select", 0.96f, 0.8f};
    return capsule;
}

void Capsule::Hit(Engine::GameObject* sender, const Engine::Vector3& mouth) {
    // Off while it flies: a press now would stop the flight that carries the step's end.
    Common::SetUserTouch(sender, false);
    StomachacheTool::Play(SWALLOW_KEY);
    Engine::Transform* capsule = sender->transform();
    // Runs for the same 0.3 s as the flight, so the capsule reaches its smallest size at the
    // mouth.
    Engine::Tweens::Scale(capsule, SWALLOWED_SCALE, FLY);
    Engine::Ref<Engine::GameObject> swallowed(sender);
    ToolPattern::FlyOnto(capsule, mouth, FLY, Action<>(this, [this, swallowed] {
                             if (swallowed) swallowed->SetActive(false);
                             StomachacheTool::Play(StomachacheTool::PatientKey(CHEW_KEY, patient.Get()));
                             Common::SetSkeletonAnimation(patient.Get(), StomachacheTool::Animation("eat"), false,
                                                          false, Action<>(this, [this] {
                                                              // The resting loop is started before the callback,
                                                              // so whatever the callback plays on the patient
                                                              // comes later and wins.
                                                              Common::SetAnimation(patient.Get(), GetAniString(), true);
                                                              callback.Invoke();
                                                          }));
                         }));
}

void Capsule::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Capsule>("Capsule");
    Register(type, "capsule");
}
