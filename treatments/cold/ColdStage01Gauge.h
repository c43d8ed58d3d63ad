#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The temperature gauge: a panel that slides in from the left edge, whose red column rises while
// the thermometer is in place and then shows the result icon; it can also run the column down
// (the medicine working) and slide out. Positions are the panel's local x and the column's local y.
class ColdStage01Gauge : public Engine::Behaviour {
public:
    static constexpr float SHOWN_X = 0;
    static constexpr float READ_OUT_X = -303;
    static constexpr float OUT_X = -420;
    static constexpr float LOW_Y = -3.6f;
    static constexpr float RUN_DOWN_Y = -350;
    static constexpr float SLIDE = 0.8f;

    // Its local y is the level; 0 is the top of a reading.
    Engine::Ref<Engine::Transform> red;
    Engine::Ref<Engine::Image> icon;

    void AppearGauge();
    void MoveIn(Engine::Action<> callback = {});
    // The column rises in 3 s with its sound, the icon shows and holds for a second, then the
    // panel starts sliding out as `callback` runs: 4.5 s after the call.
    void StartUpAni(Engine::Action<> callback = {});
    // True: the column at the reading level; false: at its low level.
    void SetGauge(bool value);
    void GaugeDown(Engine::Action<> callback = {});
    void MoveOut(Engine::Action<> callback = {});
    void SetIcon(bool value);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Slide(float x, Engine::Action<> callback);
};
