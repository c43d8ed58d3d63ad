// Common's skeleton chains and the patient's eye.
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "stage/common/Common.h"
#include "stage/common/SplitAt.h"

using Engine::Action;
using Engine::SkeletonAnimation;
using Engine::TrackEntry;
using Engine::TrackEntryPtr;

namespace {

// The entry's own listener, so a later animation on the track never calls back.
void CallBackOn(Engine::Event<TrackEntry*>& notification, SkeletonAnimation* sk, Action<> callback) {
    // With an empty callback no listener is added, so callers can hand on their default argument
    // unchecked.
    if (callback.IsEmpty()) return;
    // The listener outlives this call, so the lambda keeps its own copy of the callback instead of
    // a reference to the parameter.
    notification.AddListener(Action<TrackEntry*>(sk, [callback](TrackEntry*) { callback.Invoke(); }));
}

// An eye bone that is not there is a fault of the scene data: said once, then passed over.
bool EyeBoneThere(const Engine::Bone* bone) {
    static bool warned = false;
    // A static initialiser runs once, at the first call, so the reset hook is registered a single
    // time however often eyes are moved. The hook lets the warning be logged again after an engine
    // reset.
    static const bool resetRegistered = [] {
        Engine::RegisterReset("stage.common.eye_warning", [] { warned = false; });
        return true;
    }();
    (void)resetRegistered;
    if (bone) return true;
    if (!warned) Engine::Debug::LogWarning("Common: no eye bone to move");
    warned = true;
    return false;
}

}  // namespace

void Common::SetSkeletonAnimation(SkeletonAnimation* sk, const std::string& ani, bool loop, bool first,
                                  Action<> callback) {
    if (!sk) return;
    // The hyphen is the separator here, so an animation with a hyphen in its own name must go
    // through SetAnimation, which takes the string whole.
    const std::vector<std::string> names = SplitAt(ani, '-');
    if (names.size() == 1) {
        if (TrackEntryPtr entry = sk->SetAnimation(0, names.front(), loop))
            CallBackOn(entry->onComplete, sk, std::move(callback));
        return;
    }
    sk->SetAnimation(0, names.front(), false);
    // Queues the middle names only. The last is left out because it alone takes `loop` and the
    // callback; with two names the body never runs. Delay 0 starts each entry as the one before it
    // ends.
    for (size_t i = 1; i + 1 < names.size(); ++i) sk->AddAnimation(0, names[i], false, 0);
    TrackEntryPtr last = sk->AddAnimation(0, names.back(), loop, 0);
    // For "a-b-c" with lengths 0.5, 0.5 and 1 s, onStart fires at 1 s and onComplete at 2 s, then
    // again each second while c loops.
    if (last) CallBackOn(first ? last->onStart : last->onComplete, sk, std::move(callback));
}

void Common::SetAnimation(SkeletonAnimation* sk, const std::string& str, bool loop) {
    if (!sk) return;
    if (str.empty()) {
        sk->SetEmptyAnimation(0, 0);
        return;
    }
    // An empty track counts as a change. Only names are compared, so asking for the playing
    // animation with another `loop` value leaves its looping as it was.
    TrackEntryPtr current = sk->GetCurrent(0);
    if (!current || current->animationName() != str) sk->SetAnimation(0, str, loop);
}

void Common::SetSkeletonSlot(SkeletonAnimation* sk, const std::string& slotName, const std::string& att) {
    if (sk) sk->SetAttachment(slotName, att);
}

void Common::ChangeSkeletonSkin(SkeletonAnimation* sk, const std::string& skinName) {
    if (!sk) return;
    // The name has to be stored before Initialize, which rebuilds the skeleton with it.
    sk->initialSkinName = skinName;
    sk->Initialize(true);
}

void Common::SetSkeletonAnimationTime(SkeletonAnimation* sk, const std::string& name, float ratio) {
    if (!sk) return;
    // This stops the whole skeleton, not just one entry, and no helper here sets it back: whoever
    // wants motion again must restore timeScale.
    sk->timeScale = 0;
    TrackEntryPtr entry = sk->SetAnimation(0, name, false);
    if (!entry) return;
    // Mixed for its whole length, it shows its own frame and nothing of the pose before.
    const double duration = entry->AnimationDuration();
    entry->mixTime = duration;
    // A ratio of 0 is the first frame and 1 the last; 0.25 of a 1 s animation stands at 0.25 s.
    // The ratio is not clamped.
    entry->trackTime = duration * ratio;
}

std::string Common::GetAniName(const std::string& str) { return aniName + "/" + str; }

// May return null, which SetEyeLocalPos and SetEyePos accept.
Engine::Bone* Common::FindEye(SkeletonAnimation* sk) { return sk ? sk->FindBone("eye") : nullptr; }

void Common::SetEyeLocalPos(Engine::Bone* bone) {
    if (!EyeBoneThere(bone)) return;
    bone->x = eyeLocalPos.x;
    bone->y = eyeLocalPos.y;
}

void Common::SetEyePos(Engine::Bone* bone, Engine::Transform* sk, const Engine::Vector3& vec3) {
    // The bone is tested first, so a missing one is reported even when the transform is null too;
    // a null transform alone is passed over silently.
    if (!EyeBoneThere(bone) || !sk) return;
    // Undoes the patient's position, rotation and scale: at scale 2 in the origin, the world point
    // (1, 1) becomes (0.5, 0.5).
    const Engine::Vector3 local = sk->InverseTransformPoint(vec3);
    bone->x = local.x;
    bone->y = local.y;
}
