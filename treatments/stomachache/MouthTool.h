#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class Transform;
}  // namespace Engine

class MoveEyeBone;
class ObjectHand;

// A tool the child drags into the patient's open mouth (the capsule, the cup of water): the hand
// brings it on its carrier, its guide pulses until the first press, a press opens the patient's
// mouth, the eyes (and the small patient's mouth) follow it, and a drop on the mouth target plays
// the tool's own hit; a drop elsewhere leaves it bobbing while the patient idles again.
class MouthTool : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr const char* OPEN_MOUTH_KEY = "stomach_drug_{0}_openmouth";
    static constexpr const char* MOUTH_EYE = "mth_eye";

    Engine::Ref<ObjectHand> hand;
    // The mouth targets, one per patient column, each with a collider.
    std::vector<Engine::Ref<Engine::GameObject>> hitPoints;
    // What the hand raises; the tool sits on it.
    Engine::Ref<Engine::Transform> moveTransform;
    // The touchable tool.
    Engine::Ref<Engine::Transform> tool;
    // The small patient's mouth follower.
    Engine::Ref<MoveEyeBone> mthEye;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> callback) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;
    // The patient's rest between tries: "idle" for the first patient, "idle_tom_syringe" for the
    // second, none for any other.
    static std::string GetAniString();

    // The fields as scene files name them, the tool under `toolName` ("capsule", "cup"), and the
    // touch handlers.
    template <class T>
    static void Register(Engine::TypeBuilder<T>& type, const char* toolName) {
        type.template Base<BaseLifeCycle>()
            .template Field<Engine::Ref<ObjectHand>>("hand", &T::hand)
            .template Field<std::vector<Engine::Ref<Engine::GameObject>>>("hitPoints", &T::hitPoints)
            .template Field<Engine::Ref<Engine::Transform>>("moveTransform", &T::moveTransform)
            .template Field<Engine::Ref<Engine::Transform>>(toolName, &T::tool)
            .template Field<Engine::Ref<MoveEyeBone>>("mthEye", &T::mthEye);
        UserInputInterface::BindHandlers(type);
    }

protected:
    struct Keys {
        const char* guide;
        const char* select;
        float heldScale;
        float restScale;
    };
    virtual const Keys& keys() const = 0;
    // The select sound, before the press takes the tool (capsule) or after (cup).
    virtual bool SelectFirst() const = 0;
    virtual void Hit(Engine::GameObject* sender, const Engine::Vector3& mouth) = 0;
    Engine::GameObject* Target() const;
};
