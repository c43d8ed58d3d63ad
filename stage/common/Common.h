#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Bone;
class Camera;
class GameObject;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace Engine

// What every stage, tool and hub scene is written with: the choice of the running cure carried
// between scenes, and stateless helpers for touch guides, motions, white fades, sounds that say
// when they are over, skeleton chains, the patient's eye, geometry, textures and stored integers.
//
// Motions are tweens on game time, made on the transform or sprite they move (killing its tweens
// stops them); guide sequences are the caller's to rewind and kill. DelayCallback and PlaySound
// count real seconds, so they run on while the game is slowed or stopped, and kill-all ends them.
class Common {
public:
    using Transforms = std::span<const Engine::Ref<Engine::Transform>>;

    // The cure being played: who treats whom, their object names, the stage's narration suffix,
    // the scene's animation prefix, the eye's resting place, and small choices one stage leaves
    // for a later one or for the lobby.
    static inline int32_t docIndex = 0;
    static inline int32_t patiIndex = 0;
    static inline std::string docName;
    static inline std::string patiName;
    static inline std::string stageName;
    static inline std::string aniName;
    static inline Engine::Vector3 eyeLocalPos;
    static inline std::vector<int32_t> tempList;

    static void SetStageName(const std::string& str);

    // ---- touch guides: each returns its sequence, already playing ----

    // One 0.8 s pulse to 1.1 x the x scale of `trans` (group: its active children in turn,
    // `interval` apart, each sounding every comma-separated key of `soundId`), between the two
    // callbacks.
    static Engine::Sequence SetTouchGuide(bool isGroup, const std::string& soundId, Engine::Transform* trans,
                                          float interval, Engine::Action<> startCallback = {},
                                          Engine::Action<> endCallback = {});
    // Every entry in turn, each to 1.1 x its own x scale.
    static Engine::Sequence SetTouchGuide(Transforms trans, const std::string& soundId, float interval,
                                          Engine::Action<> startCallback = {}, Engine::Action<> endCallback = {});
    static Engine::Sequence ObjectTouchGuideWaitScaleWaveOneTime(Engine::Transform* trans, const std::string& soundId,
                                                                 bool isGroup, float interval,
                                                                 Engine::Action<> startCallback = {},
                                                                 Engine::Action<> endCallback = {});
    static Engine::Sequence ObjectTouchGuideWaitScaleWaveOneTime(Transforms trans, const std::string& soundId,
                                                                 float interval, Engine::Action<> startCallback = {},
                                                                 Engine::Action<> endCallback = {});
    // The pulse after a wait of `delay` that recurs on every loop; `loop` -1 repeats for ever.
    static Engine::Sequence ObjectTouchGuideWaitScaleWave(Engine::Transform* trans, const std::string& soundId,
                                                          float interval, bool isGroup, float delay, int loop,
                                                          Engine::Action<> startCallback = {},
                                                          Engine::Action<> endCallback = {});
    static Engine::Sequence ObjectTouchGuideWaitScaleWave(Transforms trans, const std::string& soundId, float interval,
                                                          float delay, int loop, Engine::Action<> startCallback = {},
                                                          Engine::Action<> endCallback = {});
    // Only the sound, after the recurring wait; an empty key plays nothing.
    static Engine::Sequence ObjectTouchGuideSound(const std::string& soundId, float delay, int loop);

    // ---- motions ----

    // Each active child in turn pulses to `size` x 1.1 and back.
    static void ObjectWave(Engine::Transform* tr, float interval, float size, Engine::Action<> callback = {});
    static void ObjectWave(Transforms tr, float interval, float size, Engine::Action<> callback = {});
    // One squash, wide and low, after `delay`.
    static void ObjectCommonAnimationWave(Engine::Transform* tr, float ratio, float delay,
                                          Engine::Action<> endCallback = {});
    // Bobs up and down by `value` until the transform's tweens are killed.
    static void ObjectCommonAnimationIdle(Engine::Transform* tr, float value, float duration);
    // Opaque white, then alpha to 0 and back for `loop` legs (-1 for ever).
    static void ObjectCommonAnimationAlpha(Engine::SpriteRenderer* sp, float duration, int loop,
                                           Engine::Action<> callback = {});
    // To a screen edge: `dir` 0 puts world y at `distance`, 1 x at `distance`, 2 y at -`distance`,
    // 3 x at -`distance`.
    static void GoToOutSide(Engine::Transform* trans, int dir, float distance, float time,
                            Engine::Action<> callback = {});
    // To (pos.x, pos.y, 0).
    static void GoToOutSide2(Engine::Transform* trans, const Engine::Vector3& pos, float time,
                             Engine::Action<> callback = {});
    static void SetScale(Engine::Transform* tr, float scale);
    // Switches the object's touch target on or off.
    static void SetUserTouch(Engine::GameObject* obj, bool value);

    // ---- white fades ----

    // Blocks touches and fades to white; touches stay blocked.
    static void JustFadeInWhite(Engine::Action<> endCallback = {});
    // Fades the white away, then lets touches through.
    static void JustFadeOutWhite(Engine::Action<> endCallback = {});
    // To white and back: `endCallback` at the white moment (0.8 s), `fadeCallback` once clear (1.8 s).
    static void FadeInWithWhite(Engine::Action<> endCallback = {}, Engine::Action<> fadeCallback = {});

    // ---- time and sound ----

    static void DelayCallback(float time, Engine::Action<> callback);
    // After `time`, plays the key; `act` once its first clip has had time to end, or at once when
    // nothing started.
    static void PlaySound(const std::string& str, float time = 0, Engine::Action<> act = {});
    static void StopSound(const std::string& str);
    // Plays the key after the recurring wait, `loop` times.
    static Engine::Sequence SequenceSound(const std::string& str, float delay, int loop);

    // ---- skeletons (track 0) ----

    // Names joined by hyphens play one after another, the last with `loop`. One name: `callback`
    // at each completion. Several: when the last starts (`first`) or at each of its completions.
    static void SetSkeletonAnimation(Engine::SkeletonAnimation* sk, const std::string& ani, bool loop, bool first,
                                     Engine::Action<> callback = {});
    // Leaves an animation that already plays alone; "" sets the empty animation.
    static void SetAnimation(Engine::SkeletonAnimation* sk, const std::string& str, bool loop);
    static void SetSkeletonSlot(Engine::SkeletonAnimation* sk, const std::string& slotName, const std::string& att);
    static void ChangeSkeletonSkin(Engine::SkeletonAnimation* sk, const std::string& skinName);
    // Freezes the skeleton at `ratio` of the animation.
    static void SetSkeletonAnimationTime(Engine::SkeletonAnimation* sk, const std::string& name, float ratio);
    // "aniName/str".
    static std::string GetAniName(const std::string& str);

    // ---- eyes ----

    static Engine::Bone* FindEye(Engine::SkeletonAnimation* sk);
    static void SetEyeLocalPos(Engine::Bone* bone);
    // Puts the bone's local x and y at the world point as the skeleton's transform sees it.
    static void SetEyePos(Engine::Bone* bone, Engine::Transform* sk, const Engine::Vector3& vec3);

    // ---- geometry, chance and pointer positions ----

    static Engine::Vector3 GetCurve(const Engine::Vector3& startPos, const Engine::Vector3& centerPos,
                                    const Engine::Vector3& endPos, float time);
    // Degrees (0 to 360) that turn world up toward `to` - `from`: up 0, left 90, down 180, right 270.
    static float GetAngle(const Engine::Vector3& from, const Engine::Vector3& to);
    static Engine::Vector2 GetAnglePos(float pow, float angle, float xx, float yy);
    // True with `probability` percent, to a hundredth of a percent.
    static bool GetProbability(float probability);
    static void SuffleIntArr(std::vector<int32_t>& arr);
    static Engine::Vector3 GetMouseWorldPosition(Engine::Camera* cam);
    static Engine::Vector3 GetTouchLocalPosition(Engine::Transform* parent);
    static Engine::Vector3 GetTouchLocalPosition(Engine::Transform* parent, const Engine::Vector3& addPosition);
    // Keeps a position inside the play area by the margins; `useAdPadding` leaves 0.6 more at the
    // bottom.
    static Engine::Vector3 GetPaddingPosition(float left, float right, float top, float bottom,
                                              const Engine::Vector3& tempPos, bool useAdPadding);
    static Engine::Vector2 GetDesignSize();

    // ---- particles ----

    static Engine::ParticleSystem::MainModule* GetMainModule(Engine::Transform* tr);
    static Engine::ParticleSystem::EmissionModule* GetEmissionModule(Engine::Transform* tr);
    static void SetParticleEmission(Engine::ParticleSystem::EmissionModule* module, bool value);

    // ---- textures ----

    // A copy in which every fully transparent pixel is transparent black.
    static std::shared_ptr<Engine::Texture2D> GetClone(const Engine::Texture2D& t, bool applyImmediately = true);
    static std::shared_ptr<Engine::Texture2D> GetCloneRemove(const Engine::Texture2D& t, bool applyImmediately = true);
    static void CopyTexture(const Engine::Texture2D& source, const Engine::Rect& sourceRect,
                            Engine::Texture2D& destination);
    static std::shared_ptr<Engine::Sprite> ToSprite(std::shared_ptr<Engine::Texture2D> t, float pixelsPerUnit);
    // Box-filtered to `size` pixels.
    static std::shared_ptr<Engine::Texture2D> ResizeTexture(const Engine::Texture2D& source,
                                                            const Engine::Vector2& size);

    // ---- stored integers ----

    // Saved at once, not at the end of the frame.
    static void SetPrefsData(const std::string& key, int32_t value);
    // 0 for a key never stored.
    static int32_t GetPrefsData(const std::string& key);

    // Back to the start of a process (the engine reset calls it).
    static void ResetStatics();
};
