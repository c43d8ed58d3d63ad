#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Collider2D;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class Basket;
class ObjectHand;

// The floor game's first step: the child throws every piece of rubbish on the floor into the waste
// basket; a piece dropped elsewhere slides back to its place.
class FloorTrash : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int32_t PIECES = 8;
    static constexpr int BASE_NARRATION = 12;
    static constexpr int LANDED_EFFECT = 11;
    static constexpr int HELD_ORDER = 140;
    static constexpr int THROWN_ORDER = 137;
    static constexpr int REST_ORDER = 123;
    static constexpr float BACK_TIME = 0.3f;
    static constexpr const char* GUIDE_KEY = "floor_garbage_guide";

    Engine::Ref<Basket> basket;
    // Its children are the rubbish slots; child 0 of each is the piece.
    Engine::Ref<Engine::Transform> trashParent;
    // Its children are the dust slots of the vacuum step; child 0 of each is the pile.
    Engine::Ref<Engine::Transform> dustParent;
    int32_t num = 0;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> done) override;
    void PlayTouchGuide(const std::string& soundId);
    void StopTouchGuide();
    void SetUserTouch(bool value);
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Landed(Engine::Transform* piece);
};

// The floor game's second step: the child leads the vacuum cleaner's nozzle over the dust piles,
// one pile a press; the vacuum flies beside the pile and sucks it in.
class FloorVacuum : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int32_t PILES = 6;
    static constexpr int SUCK_EFFECT = 12;
    static constexpr int DONE_EFFECT = 9;
    static constexpr float HELD_SCALE = 1.1f;
    static constexpr float REST_SCALE = 0.8f;

    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::Transform> parent;
    // The vacuum cleaner; its child 0 is the nozzle.
    Engine::Ref<Engine::Transform> obj;
    // The lobby's side-game slots, when the game is played inside the lobby.
    Engine::Ref<Engine::Behaviour> miniGameManager;
    std::vector<Engine::Ref<Engine::Collider2D>> coll;
    Engine::AnimationCurve curve;
    int32_t count = 0;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::SkeletonAnimation* Vacuum() const;
    void SuckUp(Engine::Collider2D* pile, Engine::Transform* vacuum);
    void Sucked(Engine::Collider2D* pile, Engine::Transform* vacuum);
    void PlaceAtRest();
};
