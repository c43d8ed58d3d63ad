#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// Inside the stomach the swallowed capsule fights the bacteria. Five sit at random places; the
// child drags the capsule over them and every one it touches dies, several in one move if the
// capsule crosses them together. Each of the first five kills lets a reserve bacterium grow at a
// free place (it cannot be hit while it grows), so ten must go; then the capsule flies out along
// a curve and the cure moves on to the heat pack.
//
// A scene with too few places still plays: when no place is free a bacterium shares one.
//
// Scene bindings: the press, drag and release of the capsule to OnClick, OnDrag and OnRelease
// with the capsule.
class StomachacheStage04 : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int32_t NEXT_STAGE = 5;
    static constexpr int FIRST_WAVE = 5;
    static constexpr int TO_KILL = 10;
    static constexpr int END_EFFECT = 13;
    static constexpr float ARRIVE = 0.8f;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float SHRINK = 0.5f;
    static constexpr float GROW = 0.5f;
    static constexpr float RESERVE_SCALE = 0.7f;
    static constexpr float EXIT_TURN = -30;
    static constexpr float EXIT_TURN_TIME = 1.2f;
    static constexpr float EXIT_TIME = 2;
    static constexpr const char* MUSIC_KEY = "bgm_stomach_mini";
    static constexpr const char* APPEAR_KEY = "stomach_mini_virus_appear";
    static constexpr const char* DRUG_APPEAR_KEY = "stomach_mini_drug_appear";
    static constexpr const char* GUIDE_KEY = "stomach_mini_drug_guide";
    static constexpr const char* ENERGY_KEY = "stomach_mini_drug_energy";
    static constexpr const char* DIE_KEY = "stomach_mini_virus_die";
    static constexpr const char* OUT_KEY = "stomach_mini_drug_out";

    // The capsule, with "idle" and "attack"; it carries the touch target.
    Engine::Ref<Engine::SkeletonAnimation> capsule;
    // 0 to 4 the first wave, 5 to 9 the reserve (hidden, colliders off); each named with its
    // colour ("Yellow", "Red", "Purple", "Pink", "Blue") and with a skeleton that can "die".
    std::vector<Engine::Ref<Engine::GameObject>> bacteria;
    // Where bacteria may sit; six or more let every newcomer find a place of its own.
    std::vector<Engine::Ref<Engine::Transform>> pos;
    // Where the capsule waits for the child.
    Engine::Ref<Engine::Transform> capsulePos;
    // Its three children: start, control and end of the way out.
    Engine::Ref<Engine::Transform> bezierParent;
    // The free places.
    std::vector<Engine::Vector2> posList;
    int32_t hitPointCount = 0;
    std::vector<int32_t> randIndex{0, 1, 2, 3, 4};

    using BaseLifeCycle::Init;
    // Both arguments are ignored: the stage moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    // Takes a free place at random.
    Engine::Vector2 GetRandomPos();
    void AddPos(const Engine::Vector2& place);
    void CreateBacteria();
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    // The effect of a bacterium by the colour in its name; -1 for a name with none.
    static int EffectOf(const std::string& name);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Kill(Engine::GameObject* bacterium, Engine::GameObject* sender);
    void FlyOut(Engine::GameObject* sender);
    static void PlaceAt(Engine::Transform* t, const Engine::Vector2& place);

    bool _ended = false;
};
