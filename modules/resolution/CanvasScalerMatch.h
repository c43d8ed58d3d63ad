#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasScaler;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Resolution {

// On a canvas with a scaler: the UI keeps the design width on screens narrower than 16:9 and the
// design height on wider ones, so nothing of it leaves the usable area.
class CanvasScalerMatch : public Engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::CanvasScaler> _canvasScaler;
};

}  // namespace Tovix::Module::Resolution
