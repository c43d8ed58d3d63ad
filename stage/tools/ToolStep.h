#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Collider2D;
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;

// A tool made of the common moves alone, set up wholly in the scene: the hand brings it, its guide
// pulses until the first press, a drop on the patient's target (or, with `testDuringDrag`, a touch
// of it while dragging) flies it on and plays the hit, a drop elsewhere leaves it bobbing; a second
// after the hit it leaves to the right, or, as the cure's last tool, with the praise.
class ToolStep : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr float LEAVE_DELAY = 1;

    Engine::Ref<ObjectHand> hand;
    // What the hand carries in; the tool itself when not set.
    Engine::Ref<Engine::Transform> carried;
    // The touchable tool.
    Engine::Ref<Engine::Transform> tool;
    // The target of each patient column.
    std::vector<Engine::Ref<Engine::Collider2D>> hitPoints;
    // 0 for none.
    int narration = 0;
    std::string guideKey;
    std::string selectKey;
    std::string hitKey;
    std::string disappearKey;
    // The effect played at the target on a hit; -1 for none.
    int effect = -1;
    // Played on the patient at a hit; names joined by hyphens follow each other, the last looping.
    std::string hitAnimation;
    std::string idleAnimation;
    float heldScale = 1.2f;
    float restScale = 1;
    float exitDistance = 10;
    bool testDuringDrag = false;
    // The cure's last tool ends with the praise.
    bool lastTool = false;
    std::string joyKey;
    std::string joyAnimation;

    Engine::Ref<Engine::SkeletonAnimation> patient;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Collider2D* Target() const;
    void Hit(Engine::GameObject* sender);
    void Finish();
};
