#pragma once

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class Transform;
class TypeRegistry;
}  // namespace Engine

// The microscope slides up into view and the view zooms into its eyepiece; the step is over while
// the zoom still runs, so the white fade to the search covers its end.
class Microscope : public BaseLifeCycle {
public:
    static constexpr const char* APPEAR_KEY = "virus_microscope_appear";
    static constexpr const char* ZOOM_KEY = "virus_microscope_zoom";
    static constexpr float RISE = 0.8f;
    static constexpr float ZOOM_AT = 1.6f;
    static constexpr float ZOOM = 1.8f;
    static constexpr float ZOOM_TIME = 1.5f;
    static constexpr float DONE_AFTER = 1.8f;

    // The view that zooms with the microscope.
    Engine::Ref<Engine::Transform> background;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
