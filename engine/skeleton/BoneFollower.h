#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class Bone;
class SkeletonAnimation;

// Keeps its object on a bone of a skeleton (the monitor on the arm, a badge on a chest). Runs
// in the late phase, after the skeletons have posed, so it never trails a frame behind.
class BoneFollower : public Behaviour {
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    bool followXYPosition = true;
    bool followZPosition = true;      // off: the object keeps its own depth
    bool followBoneRotation = false;  // turn with the bone's x axis

    BoneFollower();
    ~BoneFollower() override;

    // Sets the skeleton and bone to follow; an unknown bone warns and the object stays put.
    void SetBone(SkeletonAnimation* skeleton, std::string_view bone);

    // Engine side: moves the object to the bone now.
    void Follow();

private:
    Bone* ResolveBone();

    const SkeletonAnimation* _resolvedFor = nullptr;
    int _resolvedBuild = -1;
    std::string _resolvedName;
    int _boneIndex = -1;
};

}  // namespace Engine
