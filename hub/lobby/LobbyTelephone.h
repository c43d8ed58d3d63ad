#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Input {
class UserInput;
}

class LobbyDoctorManager;

// The emergency telephone: it rings for 8 s with the caller's picture pulsing above it, and
// answering it sends the child through the ambulance run into the emergency cure.
class LobbyTelephone : public Engine::Behaviour {
public:
    static constexpr const char* APPEAR_KEY = "contetnts_emergency_appear";
    static constexpr const char* PHONE_KEY = "contetnts_emergency_phone";
    static constexpr const char* DISAPPEAR_KEY = "contetnts_emergency_disappear";
    static constexpr const char* SELECT_KEY = "contetnts_emergency_select";
    static constexpr float RING_SECONDS = 8;
    static constexpr float ANSWER_SECONDS = 1;

    Engine::Ref<LobbyDoctorManager> docManagert;
    std::vector<std::shared_ptr<Engine::Sprite>> sprite;
    Engine::Ref<Engine::SpriteRenderer> iconSprite;
    Engine::Ref<Engine::Transform> icon;
    Engine::AnimationCurve curve;
    Engine::Ref<Engine::GameObject> block;
    Engine::Ref<Engine::SkeletonAnimation> sk;
    Engine::Ref<Tovix::Module::Input::UserInput> userInput;
    // The call's cure, doctor and patient.
    std::array<int32_t, 3> data{0, 0, 0};

    void Init();
    void OnTelephone(int32_t docId, int32_t index, Engine::Action<> act);
    void OffTelephone();
    void OnClick();
    void SetBlock(bool value);

    bool IsRinging() const;

    static void RegisterType(Engine::TypeRegistry& registry);
};
