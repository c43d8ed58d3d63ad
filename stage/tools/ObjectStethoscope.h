#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ColdStage02Gauge;
class ObjectHand;

// The shared listening step: the hand brings the stethoscope, the child takes it, then drags its
// chest piece onto the patient's three listening points, shown one at a time in a random order.
// Each placement runs the listening gauge and an effect; after the third the stethoscope leaves
// downward and the step completes. It keeps its own press flag and guide, so hiding the step does
// not end the guide: only the first touch of the stethoscope or StopGuiddAni does.
//
// Scene bindings: the stethoscope's press to OnClickStethoscope, the chest piece's press, drag and
// release to OnClickButton, OnDragButton and OnReleaseButton, each with its object.
class ObjectStethoscope : public BaseLifeCycle {
public:
    static constexpr int POINTS = 3;
    static constexpr int CHEST_PIECE = 2;
    static constexpr int NARRATION_LINE = 27;
    static constexpr int EFFECT = 2;
    static constexpr float EFFECT_DELAY = 2.3f;
    static constexpr const char* GUIDE_KEY = "cold_stethoscope_plate_guide";
    static constexpr const char* SELECT_KEY = "cold_stethoscope_select";
    static constexpr const char* LISTEN_KEY = "cold_stethoscope";
    static constexpr const char* PUT_KEY = "cold_stethoscope_put";
    static constexpr const char* DISAPPEAR_KEY = "cold_stethoscope_disappear";

    Engine::Ref<ObjectHand> hand;
    // Where the taken stethoscope rests.
    Engine::Ref<Engine::Transform> stethPos;
    // Its third child is the chest piece the child drags.
    Engine::Ref<Engine::Transform> stethoscope;
    // Per patient column, a holder of the three listening points (each with a collider, hidden).
    std::vector<Engine::Ref<Engine::Transform>> hitPoints;
    // Where the chest piece goes back after each listening.
    Engine::Ref<Engine::Transform> stethoscopePos;
    Engine::Ref<ColdStage02Gauge> gauge;

    Engine::Action<> act;
    bool first = true;
    Engine::Sequence sequenceGuide;
    // Listening points done over the object's life.
    int32_t hitPointCount = 0;
    // The order in which the points are shown.
    std::vector<int32_t> randIndex{0, 1, 2};

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    void OnClickStethoscope(Engine::GameObject* sender);
    void OnClickButton(Engine::GameObject* sender);
    void OnDragButton(Engine::GameObject* sender);
    void OnReleaseButton(Engine::GameObject* sender);
    void StopGuiddAni();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* ChestPiece() const;
    Engine::Transform* Points() const;
    void Listen(Engine::Transform* point);
    void PutBack();
};
