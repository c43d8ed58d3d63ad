#pragma once

namespace Engine {

class BoneFollower;
class SkeletonAnimation;
class TypeRegistry;

// Hooks the skeletons into the frame: states advance, pose and notify in the skeleton phase
// (skeletons in the order they were made), bone followers move in the late phase. Calling it
// again changes nothing; skeleton components call it themselves when first made.
void InstallSkeletons();
// SkeletonAnimation, SkeletonGraphic and BoneFollower with their scene fields.
void RegisterSkeletonTypes(TypeRegistry& registry);

// Engine side: the live skeleton components in the order they were made.
class SkeletonRegistry {
public:
    static void Add(SkeletonAnimation* skeleton);
    static void Remove(SkeletonAnimation* skeleton);
    static void Add(BoneFollower* follower);
    static void Remove(BoneFollower* follower);

    static void RunSkeletonPhase();
    static void RunFollowers();
};

}  // namespace Engine
