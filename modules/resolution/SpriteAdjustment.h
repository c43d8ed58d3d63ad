#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

namespace Engine {
class BoxCollider2D;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Resolution {

// Pins an object to a corner, an edge or the centre of the usable area, so buttons drawn as
// sprites stay at the screen's edge on every screen. It re-pins whenever the usable area changes.
class SpriteAdjustment : public Engine::Behaviour {
public:
    enum class EPreset : int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    // Its object is what moves; its own size (scale left out) keeps it inside the edge.
    Engine::Ref<Engine::BoxCollider2D> collider;
    Engine::Vector2 offset;
    // Re-pin every frame as well.
    bool updateAnchor = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Places the object at the end of this frame, once the frame's fitting is done.
    void UpdateAnchor();

    EPreset preset() const { return _ePreset; }
    void SetPreset(EPreset preset) { _ePreset = preset; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Routine CUpdateAnchor();
    void Place();

    EPreset _ePreset = EPreset::MiddleCenter;
};

}  // namespace Tovix::Module::Resolution
