#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Bone;
class SkeletonAnimation;
class TypeRegistry;
}  // namespace Engine

// Makes a patient's eyes follow a tool: moves the eye control bone of the patient's skeleton to a
// world point and back to where it was when bound. Tools bind it when they start, move it on every
// drag step and put it back when the drag ends.
class MoveEyeBone : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SkeletonAnimation> patient;
    // The bone's local position when bound.
    Engine::Vector3 eyeLocalPos;
    // The last position set, in the patient object's local space.
    Engine::Vector3 localPosition;

    // Binds the bone named `str` of `sk` (callers pass "eye") and keeps where it stands.
    void Init(Engine::SkeletonAnimation* sk, const std::string& str);
    static Engine::Bone* FindEye(Engine::SkeletonAnimation* sk, const std::string& str);
    // The bound bone, looked up again each time, since a skin change rebuilds the skeleton.
    Engine::Bone* patientEye() const;
    void SetEye(const Engine::Vector3& vec3);
    void SetEyeDefaultPos();

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::string _eyeName;
};
