#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class Bone;
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// What the three cold stages share: each drives its tools itself. The room holds one background
// and one hand picture per doctor and both patients; the doctor's hand carries the tools between
// its up and down marks, and a tool leaves the hand for `tempParent` when first pressed. The
// stages' handlers are bound to the tools' touch targets by name and branch on the pressed
// tool's name, which `objectName` keeps.
class ColdRoom : public BaseLifeCycle {
public:
    static constexpr float HAND_TIME = 1;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float GUIDE_INTERVAL = 4;
    static constexpr float GUIDE_WAIT = 4;
    static constexpr float BOB = 0.2f;
    static constexpr float BOB_TIME = 1;

    std::vector<Engine::Ref<Engine::Transform>> backgrounds;
    std::vector<Engine::Ref<Engine::Transform>> patients;
    std::vector<Engine::Ref<Engine::Transform>> objects;
    // 0 the hand's up mark, 1 its down mark.
    std::vector<Engine::Ref<Engine::Transform>> handPos;
    std::vector<Engine::Ref<Engine::Transform>> hands;
    std::vector<Engine::Ref<Engine::Transform>> hitPoint;
    Engine::Ref<Engine::Transform> hand;
    Engine::Ref<Engine::Transform> tempParent;

    Engine::Ref<Engine::SkeletonAnimation> patient;
    int32_t step = 0;
    std::string objectName;

    void SetStep(int32_t index) { step = index; }
    // Only hitPoint[index]; -1 hides them all.
    void SetHitPoint(int32_t index);

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    // The chosen patient (who becomes `patient`), and the doctor's background and hand.
    void ShowCast();
    // The shown patient's eye bone, its resting place kept in Common::eyeLocalPos.
    void KeepEyeRest();
    Engine::Bone* Eye();
    // The eye leans toward the tool; Back puts it to rest.
    void EyeFollow(const Engine::Transform* tool);
    void EyeBack();
    // The patient's object name, which the sound keys of this patient carry.
    std::string PatientName();
    // The patient's animation on track 0, looping.
    void PatientLoop(const char* animation);

    // The hand to mark 0 (up) or 1 (down) in 1 s, InOutBack.
    void MoveHand(int mark, Engine::Action<> then);
    // Once the tool is in reach: a pulse of `guided` (sounding `oneShotKey`), whose end lets
    // `touch` be touched, and the looping guide with `guideKey` in sequenceGuide.
    void GuideTool(Engine::Transform* guided, Engine::GameObject* touch, const std::string& oneShotKey,
                   const std::string& guideKey);
    // Tells the road which tool this step is about.
    void AnnounceStep(const Engine::Transform* tool) const;

    Engine::Transform* Object(size_t index) const;
    Engine::Transform* HitPoint(size_t index) const;
    // Whether the tool lies within the bounds of the collider on `target`.
    static bool Inside(const Engine::Transform* tool, const Engine::Transform* target);
    // Leaves the hand on the first press.
    bool InHand(const Engine::Transform* tool) const;
    void TakeFromHand(Engine::Transform* tool);
    // Left where it was dropped, bobbing.
    static void Bob(Engine::Transform* tool);
    static void Play(const std::string& key);
    static void PlayEffect(int index, const Engine::Vector3& at, int max = -1);
    static void AskStage(int32_t index);
};
