#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Collider2D;
class SkeletonAnimation;
class Transform;
}  // namespace Engine

class BaseLifeCycle;
class ObjectHand;

// The moves every treatment tool is made of, in the order a step uses them: the hand brings the
// tool, a guide pulses once and then every 4.8 s until the first press, the child drags the tool
// and lets go (or, for tools that act on contact, touches the target during the drag), a hit
// flies the tool onto the target, a miss leaves it bobbing where it lies, and the finished tool
// leaves the screen. A tool step calls these with its own fields; ToolStep is the plain tool
// made of them alone.
namespace ToolPattern {

constexpr float GUIDE_INTERVAL = 4;
// The looping guide's wait, which recurs before every pulse.
constexpr float GUIDE_WAIT = 4;
constexpr float HELD_SCALE = 1.2f;
constexpr float REST_SCALE = 1;
constexpr float BOB = 0.2f;
constexpr float BOB_TIME = 1;
constexpr float FLY = 0.3f;
constexpr float EXIT_TIME = 0.8f;
constexpr float CUE_WAIT = 4;
constexpr int PRAISE_LINE = 19;
constexpr int PRAISE_EFFECT = 0;
constexpr float PRAISE_EXIT = 12;
constexpr float PRAISE_WAIT = 2;
constexpr const char* NARRATION = "narr_hospital_{0:D3}_{1}";

// Line `line` of the doctor in play (line + Common::docIndex) for the current stage's name.
std::string NarrationKey(int line);

// Entry `index` of a per-patient (or per-step) list; none when the list is shorter.
template <class T>
T* Entry(const std::vector<Engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

// Shows entry `index` of a per-patient list (targets, points), hides the others.
template <class T>
void ShowOnly(const std::vector<Engine::Ref<T>>& list, int index) {
    for (size_t i = 0; i < list.size(); ++i)
        if (T* entry = list[i].Get()) entry->gameObject()->SetActive(static_cast<int>(i) == index);
}

// The patient's eye bone, its resting place kept in Common::eyeLocalPos.
void KeepEyeRest(Engine::SkeletonAnimation* patient);

// The hand raises `carried`, then `up` runs; without a hand `up` runs at once.
void Raise(ObjectHand* hand, Engine::Transform* carried, Engine::Action<> up);
// The hand raises `carried`; once it is up, the guide pulses `guided` once with `guideKey` (see
// StartGuide).
void BringIn(BaseLifeCycle& step, ObjectHand* hand, Engine::Transform* carried, Engine::Transform* guided,
             const std::string& guideKey, Engine::GameObject* touch, bool isGroup = false);
// The same with the guide's single pulse and its loop each grouped or not on its own.
void BringIn(BaseLifeCycle& step, ObjectHand* hand, Engine::Transform* carried, Engine::Transform* guided,
             const std::string& guideKey, Engine::GameObject* touch, bool onceGroup, bool loopGroup);
// One pulse with the guide key; then the looping guide goes to step.sequenceGuide and only then
// can `touch` be pressed.
void StartGuide(BaseLifeCycle& step, Engine::Transform* guided, const std::string& guideKey, Engine::GameObject* touch,
                bool isGroup = false);
// The same with the single pulse and the loop each grouped (every active part in turn) or not on
// its own; `then` runs once `touch` can be pressed.
void StartGuide(BaseLifeCycle& step, Engine::Transform* guided, const std::string& guideKey, Engine::GameObject* touch,
                bool onceGroup, bool loopGroup, Engine::Action<> then = {});

// A press. The first one rewinds and kills the guide (giving back the resting size a pulse may
// have left) before the tool takes its held scale, and lowers the empty hand, `companion` going
// down with it. Every press stops the tool's own tweens, its bob among them.
void Take(BaseLifeCycle& step, Engine::Transform* tool, float heldScale, ObjectHand* hand,
          Engine::Transform* companion = nullptr);

// The hit test: the point lies within the bounds of the target's collider. A switched-off or
// hidden target contains nothing.
bool Contains(const Engine::Collider2D* target, const Engine::Vector3& point);

// Onto `target` in `time`, each axis with its own ease (x out-quad and y in-quad, or the
// reverse), then `then`.
void FlyOnto(Engine::Transform* tool, const Engine::Vector3& target, float time, Engine::Action<> then,
             bool xOutQuad = true);

// A drop that missed: the patient idles again (looping), the tool gets back its resting scale and
// bobs where it lies.
void Miss(Engine::Transform* tool, float restScale, Engine::SkeletonAnimation* patient, const std::string& idle);

// Out to the right, world x = `distance`, with the tool's disappear sound; then `callback`.
void Leave(Engine::Transform* tool, float distance, const std::string& disappearKey, Engine::Action<> callback);

// The last tool of a cure: the praise effect at the origin and narration line 19, the tool out to
// x = 12, the joy sound, the patient's joy looping, and `callback` 2 s later.
void Praise(Engine::Transform* tool, Engine::SkeletonAnimation* patient, const std::string& joyKey,
            const std::string& joyAnimation, Engine::Action<> callback);

// The cue a working tool repeats: its key, then 4 s of real time, until the routine is stopped.
Engine::Routine RepeatCue(std::string key);

}  // namespace ToolPattern
