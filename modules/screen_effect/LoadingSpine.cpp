/*
 * Plays one named animation on track 0 of the character's skeleton and reports its end through a
 * callback, with _isPlaying raised from the call until that end.
 */
#include "modules/screen_effect/LoadingSpine.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"

namespace Tovix::Module::ScreenEffect {

void LoadingSpine::Awake() { _skeletonGraphic = GetComponent<Engine::SkeletonGraphic>(); }

void LoadingSpine::PlayAnimation(const std::string& key, Engine::Action<> endCallback) {
    _isPlaying = true;
    Engine::SkeletonGraphic* skeleton = _skeletonGraphic.Get();
    Engine::TrackEntryPtr entry = skeleton ? skeleton->SetAnimation(0, key, false) : nullptr;
    if (!entry) {
        // The skeleton has warned; a scene change waiting on this animation must not hang.
        _isPlaying = false;
        endCallback.Invoke();
        return;
    }
    // The callback is captured by value because completion comes after this call has returned. The
    // flag drops first, so a callback that asks IsPlaying() gets false.
    entry->onComplete.AddListener(Engine::Action<Engine::TrackEntry*>(this, [this, endCallback](Engine::TrackEntry*) {
        _isPlaying = false;
        endCallback.Invoke();
    }));
}

void LoadingSpine::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LoadingSpine>("LoadingSpine").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::ScreenEffect
