/*
 * Keeps the lists of skeletons and bone followers and steps them from frame hooks. Adding a
 * component installs the hooks if needed and appends it to its list; the hooks then walk each list
 * in that order, skipping components that can't run. Both walks share one counter, which decides
 * whether a removal erases its entry or only blanks it until the walk is over.
 */
#include "engine/skeleton/SkeletonSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace Engine {

namespace {
struct Registry {
    // A destroyed component leaves a hole while a phase walks the list; holes are swept after.
    std::vector<SkeletonAnimation*> skeletons;
    std::vector<BoneFollower*> followers;
    int walking = 0;
    bool installed = false;
};
Registry& R() {
    static Registry registry;
    return registry;
}

// Erasing during a walk would shift later entries down, so one would be skipped and the last
// indexes would run past the end. Blanking the entry keeps every index valid. An item that isn't
// listed is ignored.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (R().walking > 0) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}

template <class T>
void Sweep(std::vector<T*>& list) {
    // If one walk starts inside another, the inner one ends with the counter at 1, so the holes
    // stay until a sweep finds it at 0.
    if (R().walking == 0) std::erase(list, nullptr);
}

// The alive check comes first because the other two call into the component.
bool Runs(const Behaviour* b) { return IsAlive(b) && b->gameObject() != nullptr && b->isActiveAndEnabled(); }
}  // namespace

void SkeletonRegistry::Add(SkeletonAnimation* skeleton) {
    if (!R().installed) InstallSkeletons();
    R().skeletons.push_back(skeleton);
}
void SkeletonRegistry::Remove(SkeletonAnimation* skeleton) { RemoveFrom(R().skeletons, skeleton); }
void SkeletonRegistry::Add(BoneFollower* follower) {
    if (!R().installed) InstallSkeletons();
    R().followers.push_back(follower);
}
void SkeletonRegistry::Remove(BoneFollower* follower) { RemoveFrom(R().followers, follower); }

void SkeletonRegistry::RunSkeletonPhase() {
    const double delta = Time::deltaTimeAsDouble();
    auto& list = R().skeletons;
    ++R().walking;
    // Skeletons made by a listener during this phase first run next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time: an Add during the step may reallocate the vector, which would
        // leave an iterator dangling.
        SkeletonAnimation* sk = list[i];
        if (sk != nullptr && Runs(sk)) sk->StepSkeletonPhase(delta);
    }
    --R().walking;
    Sweep(list);
}

void SkeletonRegistry::RunFollowers() {
    auto& list = R().followers;
    ++R().walking;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        BoneFollower* f = list[i];
        if (f != nullptr && Runs(f)) f->Follow();
    }
    --R().walking;
    Sweep(list);
}

void InstallSkeletons() {
    R().installed = true;
    // The flag only spares Add the call; the hook lookup decides whether anything gets registered,
    // so a direct call adds the hooks again if they are gone.
    if (FrameLoop::HasHook("skeleton")) return;
    FrameLoop::AddHook(EFramePhase::Skeleton, HookPlace::SKELETON, "skeleton",
                       [] { SkeletonRegistry::RunSkeletonPhase(); });
    FrameLoop::AddHook(EFramePhase::Late, HookPlace::SKELETON_FOLLOWERS, "skeleton-followers",
                       [] { SkeletonRegistry::RunFollowers(); });
    // Components are freed by the reset before this runs; what is left is the loaded data.
    RegisterReset("skeleton", [] {
        SkeletonDataLibrary::Clear();
        // Removes entries blanked during a walk; entries that still point to a component stay.
        Sweep(R().skeletons);
        Sweep(R().followers);
    });
}

void RegisterSkeletonTypes(TypeRegistry& registry) {
    registry.Register<SkeletonAnimation>("SkeletonAnimation")
        .Base<Behaviour>()
        .Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("dataScale", &SkeletonAnimation::dataScale)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .Field("color", &SkeletonAnimation::color)
        .Field("rendererEnabled", &SkeletonAnimation::rendererEnabled);
    // Lists only its own field and names SkeletonAnimation as its base for the rest.
    registry.Register<SkeletonGraphic>("SkeletonGraphic")
        .Base<SkeletonAnimation>()
        .Field("raycastTarget", &SkeletonGraphic::raycastTarget);
    registry.Register<BoneFollower>("BoneFollower")
        .Base<Behaviour>()
        .Field("skeletonAnimation", &BoneFollower::skeletonAnimation)
        .Field("boneName", &BoneFollower::boneName)
        .Field("followXYPosition", &BoneFollower::followXYPosition)
        .Field("followZPosition", &BoneFollower::followZPosition)
        .Field("followBoneRotation", &BoneFollower::followBoneRotation);
}

}  // namespace Engine
