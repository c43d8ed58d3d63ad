#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "treatments/cold/ColdRoom.h"

namespace Engine {
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ColdStage02Gauge;
class ColdStage02Popup;
class ColdStage02Syringe;

// The cold cure's second stage, in four steps: the stethoscope listens at three points of the
// chest, one at a time in a shuffled order; an alcohol swab wipes five bacteria off the arm in a
// close-up; the syringe goes onto the arm and the child pushes its plunger; a band covers the
// spot, which the patient still wears in stage 3. Then the stage asks for stage 3.
class ColdStage02 : public ColdRoom {
public:
    static constexpr const char* STETHOSCOPE = "Stethoscope";
    static constexpr const char* CHEST_PIECE = "cure_stethoscope_button";
    static constexpr const char* ALCOHOL = "Alcohol";
    static constexpr const char* SYRINGE = "Syringe";
    static constexpr const char* PLUNGER = "cure_syringe_stick";
    static constexpr const char* BAND = "Band";
    static constexpr int POINTS = 3;
    static constexpr int BACTERIA = 5;
    static constexpr float SETTLE = 0.8f;
    static constexpr float ONTO_POINT = 0.5f;
    static constexpr float LISTEN_EFFECT_WAIT = 2.3f;
    static constexpr float STETHOSCOPE_EXIT = 12;
    static constexpr float SHRINK = 0.8f;
    static constexpr float POPUP_CLOSE_WAIT = 2;
    static constexpr float SYRINGE_TURN = 7;
    static constexpr float SYRINGE_MOVE = 0.3f;
    static constexpr float PULL_WAIT = 1;
    static constexpr float PULL = 0.5f;
    static constexpr float TOOL_EXIT = 10;
    static constexpr float NEXT_STAGE_WAIT = 2;
    // Where the syringe sits on the arm, and where it is pulled back to, in world units.
    static constexpr Engine::Vector3 ON_ARM{-1.55f, 1.09f, 0};
    static constexpr Engine::Vector3 PULLED{-0.2f, 1.26f, 0};
    static constexpr Engine::Vector3 CHEST_PIECE_SET{-1.8f, 2.7f, 0};

    Engine::Ref<Engine::Transform> stethPos;
    Engine::Ref<ColdStage02Gauge> gauge;
    Engine::Ref<Engine::Transform> stethoscopePos;
    Engine::Ref<ColdStage02Popup> popup;
    std::vector<Engine::Ref<Engine::Transform>> frame;
    Engine::Ref<ColdStage02Syringe> syringe;

    // The pointer's last screen position while the plunger is pushed.
    Engine::Vector3 tempPos;
    bool touchAgain = false;
    int32_t hitPointCount = 0;
    std::vector<int32_t> randIndex;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame();
    void InitStep();
    void HandUpWithItem(int32_t index);
    void HandDown(int32_t index, Engine::Action<> callback = {});
    void SetBand(bool value);

    void Stage02OnItemClick(Engine::GameObject* sender);
    void Stage02OnItemDrag(Engine::GameObject* sender);
    void Stage02OnItemRelease(Engine::GameObject* sender);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    // "Select": the select sound and the held scale.
    static void Select(Engine::Transform* tool);
    // The current patient's group of listening points.
    Engine::Transform* Points() const;
    void StartExclamation();
    void StethoscopePressed(Engine::Transform* stethoscope);
    void ChestPieceOnPoint(Engine::Transform* chestPiece, Engine::Transform* point);
    void ChestPieceBack(Engine::Transform* chestPiece);
    void Wipe(Engine::Transform* swab, Engine::Transform* bacterium);
    void SyringeOnArm(Engine::Transform* syringeTool);
    void PlungerArrived();
    void BandDropped(Engine::Transform* band);
};
