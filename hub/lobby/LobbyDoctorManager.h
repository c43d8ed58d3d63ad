#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The doctor of the lobby: walks in, greets, answers taps with a smile or a word, and shows the
// moods of the other lobby flows. `docSk[v]` is the figure of the doctor whose turn comes after
// v, because the lobby hands this manager the doctor in turn just before the turn passes.
class LobbyDoctorManager : public Engine::Behaviour {
public:
    static constexpr const char* GREETING_FORMAT = "narr_hospital_{0:D3}";
    static constexpr int32_t GREETING_LINE = 6;
    static constexpr const char* JOY_FORMAT = "contetnts_{0}_joy";
    static constexpr double WALK_SECONDS = 1.0;

    std::vector<Engine::Ref<Engine::SkeletonAnimation>> docSk;
    // [0] where the doctor stands, [1] where the doctor comes in.
    std::vector<Engine::Ref<Engine::Transform>> pos;
    Engine::Ref<Engine::SkeletonAnimation> nowDoc;
    bool aniCheck = false;

    void Init();
    void SetDoc(int32_t value, Engine::Action<> act);
    // `act` is used only by a single play, once it has returned to "idle".
    void SetDocAni(const std::string& str, bool loop, Engine::Action<> act = {});
    void OnClickDoc(Engine::GameObject* sender);

    static std::string Greeting();
    static std::string JoyKey();

    static void RegisterType(Engine::TypeRegistry& registry);
};
