#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

// A tail preset: after a pause its particle travels from one mark to the other, along a curve
// bowed upwards or straight, and starts again or reports its arrival.
class TailEffect : public Engine::Behaviour {
public:
    enum class TailType { Curve = 0, Line = 1 };

    Engine::Ref<Engine::GameObject> objStart;
    Engine::Ref<Engine::GameObject> objEnd;
    Engine::Ref<Engine::GameObject> objParticle;
    float startDelayTime = 1;
    // Curve: the part of the path covered per second; line: the travel's seconds.
    float moveSpeed = 0.5f;
    float curveAngle = 5;
    TailType currentType = TailType::Curve;
    bool isRepeat = false;

    void Start() override;
    // Back to the start mark and off again.
    void Reset();
    // Starts the travel over, running `reachCallBack` at the end of it.
    void PlayEffect(Engine::Action<> reachCallBack);
    void RepeatAction();
    Engine::Routine CParticleCurve();
    Engine::Routine CParticleLine();

    float progress() const { return _count; }
    Engine::Vector3 controlPoint() const { return _curPos; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Place(const Engine::Vector3& at);

    Engine::Vector3 _startPos;
    Engine::Vector3 _endPos;
    Engine::Vector3 _curPos;
    float _count = 0;
    Engine::Action<> _reachCallBack;
    Engine::Coroutine _travel;
};
