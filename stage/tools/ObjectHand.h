#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "stage/framework/ObjectCommonFunc.h"

namespace Engine {
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The doctor's hand: it rises from below the screen holding each tool at its grip point, and sinks
// back when the child first takes the tool. It shows the picture set of the doctor in play. A rise
// and a fall issued together both run on the hand; neither stops the other.
class ObjectHand : public ObjectCommonFunc {
public:
    static constexpr const char* APPEAR_KEY = "cold_stethoscope_plate_appear";
    static constexpr const char* DISAPPEAR_KEY = "cold_stethoscope_plate_disappear";

    // [0] the raised mark, [1] the lowered mark; only their world y counts.
    std::vector<Engine::Ref<Engine::Transform>> handPos;
    // The picture set of doctor 0 and of doctor 1.
    std::vector<Engine::Ref<Engine::GameObject>> hands;
    // The grip point, which moves with the hand.
    Engine::Ref<Engine::Transform> objectPos;
    Engine::Ref<Engine::Transform> hand;
    float dur = 1;

    // At rest: the owner at the origin, the hand at the lowered mark.
    void Init() override;
    // Shows the picture set of doctor `index`.
    void Init(int index);
    // Raises the hand in `dur` with the tool `tr` at the grip point all the way.
    void HandUp(Engine::Transform* tr, Engine::Action<> callback = {});
    // Lowers the hand in `dur`; a given tool keeps its offset from the grip point.
    void HandDown(Engine::Transform* tr = nullptr, Engine::Action<> callback = {});

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Mark(int i) const;
    // Tweens the hand's world y to the mark, keeping the tool at the grip point plus `offset`.
    void Move(int mark, Engine::Transform* tr, const Engine::Vector3& offset, Engine::Action<> callback);
};
