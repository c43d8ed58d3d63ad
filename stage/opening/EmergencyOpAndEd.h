#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "stage/framework/UserInputInterface.h"
#include "stage/opening/OpeningStage.h"

namespace Engine {
class Collider2D;
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The first and the last stage of the emergency cures. As the opening an ambulance backs in and
// opens, the stretcher rolls out and the child drags the patient onto it; the ambulance takes
// both in, drives off and the scene fades to stage 1. As the ending the patient, dressed with the
// look the treatment left, says goodbye, the cure pays 7 and the scene goes back to the lobby.
// Each patient column of `patientParent` holds the patient's skeleton as its child 0, whose
// touch target is bound to the three handlers and starts switched off. The stage leaves
// Common::stageName as the last ordinary cure set it: its own keys use the field `stageName`.
class EmergencyOpAndEd : public OpeningStage, public UserInputInterface {
public:
    static constexpr float ARRIVE_DELAY = 1;
    static constexpr float ARRIVE = 1.2f;
    static constexpr float BED_DELAY = 0.5f;
    static constexpr float BED_OUT = 0.8f;
    static constexpr float GUIDE_BLINK = 0.5f;
    static constexpr float TURN_BACK = 0.1f;
    static constexpr float FLY = 0.3f;
    static constexpr float LAID_ANGLE = -90;
    static constexpr int DROP_EFFECT = 2;
    static constexpr int LAID_SORTING = 9;
    static constexpr float LOAD_DELAY = 0.5f;
    static constexpr float LOAD_DISTANCE = 5;
    static constexpr float LOAD = 0.8f;
    static constexpr float DRIVE_OFF_X = 6.35f;
    static constexpr float DRIVE_OFF = 0.8f;
    static constexpr float FADE_DELAY = 1.5f;

    // The patient's poses for SetPatiAni.
    enum EPose { Pain = 0, Held = 1, Down = 2 };

    // Per mode, one column per patient.
    std::vector<Engine::Ref<Engine::Transform>> patientParent;
    // One doctor skeleton per doctor.
    Engine::Ref<Engine::Transform> doctorParent;
    std::vector<Engine::Ref<Engine::Transform>> opAndEd;
    // Blinks on the stretcher while the patient is held.
    Engine::Ref<Engine::SpriteRenderer> guide;
    std::string stageName;
    Engine::Ref<Engine::SkeletonAnimation> ambulance;
    Engine::Ref<Engine::SkeletonAnimation> bed;
    // The drop zone on the stretcher.
    Engine::Ref<Engine::Collider2D> bedCollider;

    // Pressed: the patient is held and the stretcher's marker blinks.
    void OnClick(Engine::GameObject* sender) override;
    // The input module moves the patient.
    void OnDrag(Engine::GameObject* sender) override;
    // On the stretcher the patient is laid down and taken away; elsewhere it goes back.
    void OnRelease(Engine::GameObject* sender) override;
    // Pain (with the skeleton object's children shown), held or lying, looping; an animation
    // that already plays goes on.
    void SetPatiAni(int index);

    static void RegisterType(Engine::TypeRegistry& registry);

protected:
    void SetUp() override;
    void TakeSkeletons() override;
    void Opening() override;
    void Ending() override;

private:
    void Arrived();
    void LayDown();
    void Laid();
    void DriveOff();
    Engine::Transform* Patient() const;
};
