#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "treatments/cold/ColdRoom.h"

namespace Engine {
class GameObject;
class TrackEntry;
class Transform;
class TypeRegistry;
struct SkeletonEvent;
}  // namespace Engine

class Basket;
class ColdStage01Gauge;

// The cold cure's first stage. The patient's nose runs: the child pulls a tissue from the box the
// doctor's hand holds up and wipes the nose, the patient blows, and the used tissue goes into the
// basket. Then the thermometer goes under the arm while the temperature gauge reads, and 6.5 s
// after it is in place the stage asks for stage 2.
class ColdStage01 : public ColdRoom {
public:
    static constexpr const char* TISSUE = "cure_tissue";
    static constexpr const char* USED_TISSUE = "cure_tissue_dirty";
    static constexpr const char* THERMOMETER = "Thermometer";
    static constexpr const char* RUNNY_NOSE = "runny_nose";
    static constexpr int HELD_ORDER = 9;
    static constexpr int THROWN_ORDER = 7;
    static constexpr float THROWN_SCALE = 0.5f;
    static constexpr float BASKET_WAIT = 0.8f;
    static constexpr float READING_EFFECT_WAIT = 3;
    static constexpr float NEXT_STAGE_WAIT = 2;
    static constexpr float SIDE_EXIT = 10;

    // 1 the used tissue, 2 the thermometer shown in place.
    std::vector<Engine::Ref<Engine::Transform>> sideObjects;
    Engine::Ref<Basket> basket;
    Engine::Ref<ColdStage01Gauge> gauge;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame();
    void InitStep();
    void HandleEvent(Engine::TrackEntry* trackEntry, const Engine::SkeletonEvent& e);
    void HandUpWithItem(int32_t index);
    void HandDown(int32_t index, Engine::Action<> callback = {});
    void SetActiveSideObject(int32_t index, bool value);

    void Stage01OnItemClick(Engine::GameObject* sender);
    void Stage01OnItemDrag(Engine::GameObject* sender);
    void Stage01OnItemRelease(Engine::GameObject* sender);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Tissue() const;
    Engine::Transform* Side(size_t index) const;
    // Shows only the tool of step `index` in the hand.
    void ShowOnlyTool(int32_t index);
    void TissuePressed(Engine::Transform* tissue);
    void NoseWiped(Engine::Transform* tissue);
    void UsedTissueDropped(Engine::Transform* tissue);
    void ThermometerPressed(Engine::Transform* thermometer);
    void ThermometerInPlace(Engine::Transform* thermometer, Engine::Transform* armpit);
};
