#include "engine/skeleton/BoneFollower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace Engine {

BoneFollower::BoneFollower() { SkeletonRegistry::Add(this); }
BoneFollower::~BoneFollower() { SkeletonRegistry::Remove(this); }

void BoneFollower::SetBone(SkeletonAnimation* skeleton, std::string_view bone) {
    skeletonAnimation = skeleton;
    boneName = std::string(bone);
    _resolvedFor = nullptr;
    ResolveBone();
}

Bone* BoneFollower::ResolveBone() {
    SkeletonAnimation* sk = skeletonAnimation.Get();
    if (sk == nullptr || boneName.empty()) return nullptr;
    Skeleton& skeleton = sk->skeleton();
    // Looked up again only when the name or the skeleton instance changed, so a missing bone
    // warns once rather than every frame.
    if (_resolvedFor != sk || _resolvedBuild != sk->buildCount() || _resolvedName != boneName) {
        _resolvedFor = sk;
        _resolvedBuild = sk->buildCount();
        _resolvedName = boneName;
        Bone* bone = skeleton.FindBone(boneName);
        _boneIndex = bone != nullptr ? bone->data().index : -1;
    }
    return _boneIndex >= 0 ? &skeleton.bones()[static_cast<size_t>(_boneIndex)] : nullptr;
}

void BoneFollower::Follow() {
    Bone* bone = ResolveBone();
    if (bone == nullptr || transform() == nullptr) return;
    SkeletonAnimation* sk = skeletonAnimation.Get();
    if (followXYPosition) {
        const Vector3 target = sk->GetBoneWorldPosition(*bone);
        const Vector3 current = transform()->position();
        transform()->SetPosition(Vector3(target.x, target.y, followZPosition ? target.z : current.z));
    }
    if (followBoneRotation) {
        // The bone's x axis through the skeleton object's transform, so mirrored and rotated
        // skeletons turn their followers the right way.
        Vector3 axis(bone->a, bone->c, 0);
        if (Transform* skt = sk->transform()) axis = skt->TransformVector(axis);
        transform()->SetRotation(Quaternion::Euler(0, 0, std::atan2(axis.y, axis.x) * Mathf::Rad2Deg));
    }
}

}  // namespace Engine
