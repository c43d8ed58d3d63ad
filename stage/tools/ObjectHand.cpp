/*
 * Slides a hand between a raised and a lowered mark, carrying a tool along if one is given. HandUp
 * and HandDown differ in the sound, the mark and the tool's offset, and both leave the motion to
 * Move, which tweens the hand and places the tool after it on every update. The tool is not
 * reparented, so it is free again once the tween ends.
 */
#include "stage/tools/ObjectHand.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"

using Engine::Transform;
using Engine::Vector3;

Transform* ObjectHand::Mark(int i) const {
    // Only the upper bound is tested, so i must not be negative; the callers here pass 0 or 1.
    if (i >= static_cast<int>(handPos.size()) || !handPos[i]) {
        Engine::Debug::LogError("ObjectHand: " + gameObject()->name() + " has no hand mark " + std::to_string(i));
        return nullptr;
    }
    return handPos[i].Get();
}

void ObjectHand::Init() {
    transform()->SetPosition(Vector3::zero);
    Transform* lowered = Mark(1);
    if (hand && lowered) hand->SetPosition(lowered->position());
}

// An index that matches no entry hides every set.
void ObjectHand::Init(int index) {
    for (size_t i = 0; i < hands.size(); ++i)
        if (Engine::GameObject* set = hands[i].Get()) set->SetActive(static_cast<int>(i) == index);
}

void ObjectHand::Move(int mark, Transform* tr, const Vector3& offset, Engine::Action<> callback) {
    Transform* to = Mark(mark);
    if (!hand || !to) {
        // With nothing to move, the callback still runs, at once and inside this call, so a
        // waiting step can go on.
        callback.Invoke();
        return;
    }
    // The update lambda outlives this call, so it holds a Ref to the tool and tests it each time.
    Engine::Ref<Transform> tool(tr);
    Engine::Tweens::MoveY(hand.Get(), to->position().y, dur)
        .SetEase(Engine::EEase::InOutBack)
        .OnUpdate(Engine::Action<>(this,
                                   [this, tool, offset] {
                                       if (tool && objectPos) tool->SetPosition(objectPos->position() + offset);
                                   }))
        .OnComplete(std::move(callback));
}

void ObjectHand::HandUp(Transform* tr, Engine::Action<> callback) {
    Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(APPEAR_KEY);
    // A missing tool is logged but stops neither the rise nor its callback.
    if (!tr) Engine::Debug::LogError("ObjectHand: HandUp without a tool on " + gameObject()->name());
    Move(0, tr, Vector3::zero, std::move(callback));
}

void ObjectHand::HandDown(Transform* tr, Engine::Action<> callback) {
    Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(DISAPPEAR_KEY);
    // The tool goes down wherever the child left it against the grip.
    const Vector3 offset = tr && objectPos ? tr->position() - objectPos->position() : Vector3::zero;
    Move(1, tr, offset, std::move(callback));
}

void ObjectHand::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ObjectHand>("ObjectHand")
        .Base<ObjectCommonFunc>()
        .Field("handPos", &ObjectHand::handPos)
        .Field("hands", &ObjectHand::hands)
        .Field("objectPos", &ObjectHand::objectPos)
        .Field("hand", &ObjectHand::hand)
        .Field("dur", &ObjectHand::dur);
}
