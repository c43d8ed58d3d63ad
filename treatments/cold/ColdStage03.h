#pragma once

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "treatments/cold/ColdRoom.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

class ColdStage01Gauge;
class ColdStage03Popup;

// The cold cure's last treatment stage: the syrup is made in the bottle close-up (cork, flavour
// sticker, three shakes), then the child gives it to the patient, whose fever runs down on the
// temperature gauge. The praise follows, and once the patient's joy has played through twice the
// stage asks for the ending, stage 4.
class ColdStage03 : public ColdRoom {
public:
    static constexpr const char* MEDICINE = "Liquid";
    static constexpr float POPUP_WAIT = 1;
    static constexpr float HELD_MEDICINE = 0.42f;
    static constexpr float REST_MEDICINE = 0.35f;
    static constexpr float DRINK_EFFECT_WAIT = 0.3f;
    static constexpr float DRINK_EFFECT_TIME = 1.4f;
    static constexpr int ENDING = 4;

    Engine::Ref<ColdStage03Popup> popup;
    Engine::Ref<ColdStage01Gauge> gauge;
    // 0 apple, 1 lemon, 2 grape.
    int32_t liquidIndex = -1;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame();
    void InitStep();
    void PopupCallback(int32_t index);
    void HandUpWithItem(int32_t index);
    void HandDown(int32_t index, Engine::Action<> callback = {});
    // For the mouth targets also the current patient's own.
    void SetHitPoint(int32_t index);

    void Stage03OnItemClick(Engine::GameObject* sender);
    void Stage03OnItemDrag(Engine::GameObject* sender);
    void Stage03OnItemRelease(Engine::GameObject* sender);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void PutBandOn();
    void Drink(Engine::Transform* medicine, Engine::Transform* mouth);
    void Praise();

    // The joy chain calls back at the end of every loop; the ending is asked for once.
    bool _endingAsked = false;
};
