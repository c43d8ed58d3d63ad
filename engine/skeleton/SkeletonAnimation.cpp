/*
 * Joins a skeleton instance and an animation state into one component and builds them when first
 * needed. The accessors go through EnsureBuilt, which calls Initialize if nothing is built yet or
 * if the asset path or scale has changed. Data assigned directly takes precedence over the path.
 * The state object lives as long as the component and is reset on a rebuild, while the skeleton is
 * replaced, so bone and slot pointers do not survive one. StepSkeletonPhase then moves the
 * animation on and poses the skeleton.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace Engine {

// The state is made before there is any data, so _state is never null, even if OnDestroy runs
// before the first build.
SkeletonAnimation::SkeletonAnimation() : _state(std::make_unique<AnimationState>(nullptr)) {
    _state->SetOwner(this);
    SkeletonRegistry::Add(this);
}

SkeletonAnimation::~SkeletonAnimation() { SkeletonRegistry::Remove(this); }

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    _assigned = std::move(data);
    // Before the first build the data is only remembered. Assigning null afterwards rebuilds from
    // the asset path.
    if (_built && _assigned != _data) Initialize(true);
}

void SkeletonAnimation::SetSkeletonDataAsset(std::string path) {
    // Must be read before _assigned is cleared. _builtPath is recorded even while assigned data is
    // in use, so if the new path equals it EnsureBuilt would see no change; the rebuild has to be
    // forced.
    const bool wasAssigned = _assigned != nullptr;
    _assigned = nullptr;
    skeletonDataAsset = std::move(path);
    if (_built && wasAssigned) {
        Initialize(true);
    } else {
        EnsureBuilt();
    }
}

const SkeletonData& SkeletonAnimation::skeletonData() {
    EnsureBuilt();
    return *_data;
}

bool SkeletonAnimation::valid() {
    EnsureBuilt();
    // Compares pointers: the shared empty data stands in when neither an assignment nor the path
    // gave any.
    return _data != SkeletonData::Empty();
}

std::shared_ptr<const SkeletonData> SkeletonAnimation::ResolveData() {
    if (_assigned) return _assigned;
    if (skeletonDataAsset.empty()) return nullptr;
    return SkeletonDataLibrary::Load(skeletonDataAsset, dataScale);
}

void SkeletonAnimation::EnsureBuilt() {
    if (!_built) {
        Initialize(true);
    } else if (!_assigned && (skeletonDataAsset != _builtPath || dataScale != _builtScale)) {
        // The data field was given a new path (by a scene file or by code): the old instance
        // has nothing to do with it any more.
        Initialize(true);
    }
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (_built && !overwrite) return;
    std::shared_ptr<const SkeletonData> data = ResolveData();
    _data = data ? std::move(data) : SkeletonData::Empty();
    // Recorded even when no data was found, so a path that fails is not loaded again on every
    // access.
    _builtPath = skeletonDataAsset;
    _builtScale = dataScale;

    // A rebuild carries over the tint of the old skeleton; the component's own colour counts only
    // for the first build.
    const Color tint = _skeleton ? _skeleton->color : color;
    _skeleton = std::make_unique<Skeleton>(_data);
    _skeleton->color = tint;
    _state->Reset(_data);
    const std::string label = gameObject() != nullptr ? name() : _data->name;
    _skeleton->label = label;
    _state->label = label;
    // Set before the calls below, so an accessor reached from them finds a finished build and does
    // not start another.
    _built = true;
    ++_buildCount;

    // The skin comes before the pose is applied, because SetSkin resets the slots and would undo
    // what the animation had set on them.
    if (!initialSkinName.empty()) _skeleton->SetSkin(initialSkinName);
    if (!animationName.empty()) _state->SetAnimation(0, animationName, loop);
    // The first frame shows before the first skeleton phase (followers and code read it).
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
}

Skeleton& SkeletonAnimation::skeleton() {
    EnsureBuilt();
    return *_skeleton;
}

AnimationState& SkeletonAnimation::state() {
    EnsureBuilt();
    return *_state;
}

TrackEntryPtr SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loopIt) {
    return state().SetAnimation(track, name, loopIt);
}

TrackEntryPtr SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loopIt, float delay) {
    return state().AddAnimation(track, name, loopIt, delay);
}

TrackEntryPtr SkeletonAnimation::SetEmptyAnimation(int track, float mixDuration) {
    return state().SetEmptyAnimation(track, mixDuration);
}

void SkeletonAnimation::ClearTrack(int track) { state().ClearTrack(track); }
void SkeletonAnimation::ClearTracks() { state().ClearTracks(); }
TrackEntryPtr SkeletonAnimation::GetCurrent(int track) { return state().GetCurrent(track); }

std::string_view SkeletonAnimation::CurrentAnimationName(int track) {
    TrackEntryPtr entry = state().GetCurrent(track);
    return entry ? std::string_view(entry->animationName()) : std::string_view();
}

float SkeletonAnimation::GetAnimationDuration(std::string_view name) { return state().GetAnimationDuration(name); }

// Lasts until the next rebuild, which starts a new skeleton with initialSkinName.
bool SkeletonAnimation::SetSkin(std::string_view skinName) { return skeleton().SetSkin(skinName); }

bool SkeletonAnimation::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    return skeleton().SetAttachment(slotName, attachmentName);
}

Bone* SkeletonAnimation::FindBone(std::string_view boneName) { return skeleton().FindBone(boneName); }
Slot* SkeletonAnimation::FindSlot(std::string_view slotName) { return skeleton().FindSlot(slotName); }

Vector3 SkeletonAnimation::GetBoneWorldPosition(const Bone& bone) {
    const Vector3 local(bone.worldX, bone.worldY, 0);
    // Without a transform the skeleton's own space is taken as world space.
    return transform() != nullptr ? transform()->TransformPoint(local) : local;
}

// The way back from GetBoneWorldPosition; z is dropped because the skeleton is flat.
Vector2 SkeletonAnimation::WorldToSkeleton(const Vector3& world) {
    const Vector3 local = transform() != nullptr ? transform()->InverseTransformPoint(world) : world;
    return {local.x, local.y};
}

void SkeletonAnimation::BuildLook(std::vector<SkeletonDrawItem>& out) {
    EnsureBuilt();
    BuildSkeletonLook(*_skeleton, transform() != nullptr ? transform()->localToWorldMatrix() : Matrix4x4::identity(),
                      out);
}

void SkeletonAnimation::StepSkeletonPhase(double gameDelta) {
    EnsureBuilt();
    // A timeScale of 0 gives a step of zero, yet the pose is still applied and the bones
    // recomputed below.
    _state->Update(gameDelta * static_cast<double>(timeScale));
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
    // Drained last, so whatever this sets off finds the bones already in this step's pose.
    _state->DrainNotifications();
}

void SkeletonAnimation::Awake() { EnsureBuilt(); }

// Uses _state directly, since going through state() could build a skeleton just to destroy it.
void SkeletonAnimation::OnDestroy() { _state->ClearNotifications(); }

}  // namespace Engine
