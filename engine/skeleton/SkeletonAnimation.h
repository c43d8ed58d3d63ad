#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonLook.h"

namespace Engine {

// A skeleton in the scene: its data, a posed instance and an animation state, held from the
// moment there is data to hold (also while the object is inactive, so scene code can set
// animations, skins and slots on a character it has not shown yet). In the skeleton phase of
// each frame an enabled one on an active object advances by the game delta times its own time
// scale, poses, and raises its notifications; a disabled one does none of that, and what was
// set on it meanwhile takes effect when it runs again.
class SkeletonAnimation : public Behaviour {
public:
    // Scene-file fields.
    std::string skeletonDataAsset;  // asset path of the skeleton file (see SkeletonDataLibrary)
    float dataScale = 1.0f;         // file units to object units
    std::string initialSkinName;    // "" or "default": the default skin alone
    std::string animationName;      // starting animation on track 0, if any
    bool loop = false;              // whether the starting animation loops
    float timeScale = 1.0f;         // 0 freezes (the pose stays applied), -1 plays backwards
    // Renderer settings; kept when the skeleton is rebuilt.
    int sortingOrder = 0;
    Color color = Color::white;  // starting whole-skeleton tint
    bool rendererEnabled = true;

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Gives the skeleton data directly (it then wins over `skeletonDataAsset`). Swapping data
    // on a built skeleton rebuilds it.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    void SetSkeletonDataAsset(std::string path);
    // The data in use; the empty skeleton when none is set or it could not be read.
    const SkeletonData& skeletonData();
    // True when real skeleton data is behind this component.
    bool valid();

    // Rebuilds the instance and a fresh animation state now (after swapping data or changing
    // `initialSkinName`): listeners and renderer settings stay, and the starting animation is
    // set when there is one. With `overwrite` false only a component not built yet builds.
    void Initialize(bool overwrite);

    Skeleton& skeleton();
    AnimationState& state();

    // Track 0 helpers as the game calls them; unknown names warn and change nothing.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loopIt);
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loopIt, float delay);
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntryPtr GetCurrent(int track);
    // "" when the track has no entry.
    std::string_view CurrentAnimationName(int track);
    float GetAnimationDuration(std::string_view name);

    bool SetSkin(std::string_view skinName);
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    Bone* FindBone(std::string_view boneName);
    Slot* FindSlot(std::string_view slotName);

    // A bone's origin in world space (through this object's transform).
    Vector3 GetBoneWorldPosition(const Bone& bone);
    // A world point in skeleton space (this object's local x, y).
    Vector2 WorldToSkeleton(const Vector3& world);

    // What to draw this frame, back to front, in world space.
    void BuildLook(std::vector<SkeletonDrawItem>& out);

    // How many times the instance has been (re)built; bone followers re-resolve on change.
    int buildCount() const { return _buildCount; }

    // Engine side: one skeleton phase with this frame's game delta (before the time scale).
    void StepSkeletonPhase(double gameDelta);

    void Awake() override;
    void OnDestroy() override;

private:
    void EnsureBuilt();
    std::shared_ptr<const SkeletonData> ResolveData();

    std::shared_ptr<const SkeletonData> _assigned;  // set by SetSkeletonData
    std::shared_ptr<const SkeletonData> _data;      // what the instance was built from
    std::string _builtPath;
    float _builtScale = 1.0f;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    bool _built = false;
    int _buildCount = 0;
};

}  // namespace Engine
