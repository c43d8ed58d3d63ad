#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The first stage of the cure: the patient holds the belly and groans. Nothing is touched; after
// 2 s the cure goes on to the examination behind the white fade.
class StomachacheStage01 : public BaseLifeCycle {
public:
    static constexpr float GROAN_TIME = 2;
    static constexpr int32_t NEXT_STAGE = 2;
    static constexpr const char* SICK_KEY = "stomach_stethoscope_{0}_sick";

    // Per doctor.
    std::vector<Engine::Ref<Engine::Transform>> backgrounds;
    // Per patient column, each a skeleton.
    std::vector<Engine::Ref<Engine::Transform>> patients;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    int32_t step = 0;

    using BaseLifeCycle::Init;
    // Both arguments are ignored: the stage moves on by itself.
    void Init(int32_t index, Engine::Action<> callback) override;
    void SetGame();
    void SetStep(int32_t index);
    void InitStep();

    static void RegisterType(Engine::TypeRegistry& registry);
};
