/*
 * Moves one named bone of a skeleton to a world point and back to the position recorded at
 * binding. Init has to come first: until it has stored a name, the setters find no bone and do
 * nothing.
 */
#include "stage/tools/MoveEyeBone.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"

Engine::Bone* MoveEyeBone::FindEye(Engine::SkeletonAnimation* sk, const std::string& str) {
    return sk ? sk->FindBone(str) : nullptr;
}

Engine::Bone* MoveEyeBone::patientEye() const { return _eyeName.empty() ? nullptr : FindEye(patient.Get(), _eyeName); }

void MoveEyeBone::Init(Engine::SkeletonAnimation* sk, const std::string& str) {
    patient = sk;
    _eyeName = str;
    Engine::Bone* eye = FindEye(sk, str);
    // A missing bone leaves zero here rather than the position from an earlier binding.
    eyeLocalPos = eye ? Engine::Vector3(eye->x, eye->y, 0) : Engine::Vector3::zero;
}

void MoveEyeBone::SetEye(const Engine::Vector3& vec3) {
    Engine::Bone* eye = patientEye();
    if (!eye) return;
    // A bone was found, so patient is not null here.
    localPosition = patient->transform()->InverseTransformPoint(vec3);
    eye->x = localPosition.x;
    eye->y = localPosition.y;
}

void MoveEyeBone::SetEyeDefaultPos() {
    if (Engine::Bone* eye = patientEye()) {
        eye->x = eyeLocalPos.x;
        eye->y = eyeLocalPos.y;
    }
}

void MoveEyeBone::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<MoveEyeBone>("MoveEyeBone").Base<Engine::Behaviour>().Field("patient", &MoveEyeBone::patient);
}
