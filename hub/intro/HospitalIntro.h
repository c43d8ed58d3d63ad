#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class BoxCollider2D;
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}

// The first run's prologue, played before the lobby: the child dresses pemo and then rask with a
// coat, trousers and a stethoscope from the cabinet, packs five things into the medical box, and
// watches the two run in; then the lobby. Reaching the run-in stores INTRO_SKIP_KEY, and from then
// on the skip button jumps one stage ahead. The items' touch targets are bound in the scene to the
// press and release handlers below, each with the item's own object; an item can be taken while
// its collider is on.
class HospitalIntro : public Engine::Behaviour {
public:
    static constexpr const char* INTRO_SKIP_KEY = "introSkip";
    // The clothing by bit: 1 the coat, 2 the trousers, 4 the stethoscope; also the skin names.
    static constexpr std::array<const char*, 3> PARTS = {"top", "pants", "tool"};
    static constexpr int DRESSED = 7;
    static constexpr float GUIDE_INTERVAL = 4;
    static constexpr float GUIDE_WAIT = 4;
    static constexpr float WALK_IN = 1.5f;
    static constexpr float WALK_OUT = 3;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr int HELD_ORDER = 100;
    static constexpr int CLOTHING_ORDER = 3;
    static constexpr int BOX_ITEM_ORDER = 4;
    static constexpr float SLIDE_BACK = 0.2f;
    static constexpr float HANGER_ANGLE = 3;
    static constexpr float HANGER_SWING = 0.5f;
    static constexpr float BOX_OPEN_WAIT = 1;
    static constexpr float BOX_TO_MIDDLE = 1;
    static constexpr float PAN_TO_ORIGIN = 0.7f;
    static constexpr float CLOSE_SOUND_DELAY = 0.6f;
    static constexpr float RUN_IN = 2;
    static constexpr float LEAVE_AFTER_RUN = 3.5f;
    static constexpr float HIGHLIGHT_FADE = 0.5f;

    // 0 dressing, 1 the medical box, 2 the run-in.
    std::vector<Engine::Ref<Engine::GameObject>> stages;
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData;
    // [0] eases the hanger's swing.
    std::vector<Engine::AnimationCurve> curve;
    Engine::Ref<Engine::GameObject> skipButton;

    // ---- dressing ----
    // 0 pemo, 1 rask, each with a box collider as its drop area.
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> stage01Skeleton;
    Engine::Ref<Engine::SkeletonAnimation> door;
    Engine::Ref<Engine::Transform> cabinet;
    // [0] the dressing spot, [1] where the doctor leaves; x only.
    std::vector<Engine::Ref<Engine::Transform>> startAndEndPoints;
    // Per doctor, the holder of its three clothing slots: child 0 the stethoscope's, child 1 the
    // coat's, child 2 the trousers'; each slot's child 0 is its item, named by its value.
    std::vector<Engine::Ref<Engine::Transform>> stage01ItemParent;
    std::vector<Engine::Ref<Engine::Transform>> stage01Items;
    // [0] the coat's hanger, [1] the trousers'.
    std::vector<Engine::Ref<Engine::Transform>> hanger;
    int32_t count = 0;
    std::array<int32_t, 2> itemState{0, 0};

    // ---- the medical box ----
    Engine::Ref<Engine::SkeletonAnimation> bagCover;
    Engine::Ref<Engine::Transform> bag;
    // The five slots; each slot's child 0 is its item, named 1 to 5.
    std::vector<Engine::Ref<Engine::Transform>> stage02Items;
    // The five places in the box, place k - 1 named like item k: a highlight sprite, a box collider
    // and, as child 0, the item's picture inside the box.
    std::vector<Engine::Ref<Engine::Transform>> stage02Goal;
    Engine::Ref<Engine::GameObject> halo;

    // ---- the run-in ----
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> stage03skeleton;
    std::vector<Engine::Ref<Engine::Transform>> stage03Position;

    int32_t currentStage = 0;
    // 0 while pemo is dressed, 1 for rask.
    int32_t currentStep = 0;
    Engine::Sequence sequenceGuide;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Stage01OnItemClick(Engine::GameObject* sender);
    void Stage01OnItemRelease(Engine::GameObject* sender);
    void Stage02OnItemClick(Engine::GameObject* sender);
    void Stage02OnItemRelease(Engine::GameObject* sender);
    void SkipButton();

    void SetStage(int32_t index);
    void Init(int32_t index);
    void ChangeStage(int32_t index);
    void ChangeTouchAble(bool value);
    void SetSkipButton();
    void InitStage01();
    void EndStage01();
    void InitStage02();
    void EndStage02();
    void InitStage03();
    void GoToNextScene();
    void PlayTouchGuide(const std::string& soundId);
    void StopTouchGuide();
    void Stage02ActiveShadow(int32_t id, bool value);

    // The skin of a doctor wearing the clothing of those bits: "top", "pants" and "tool" in that
    // order, joined by "_"; "" for none.
    static std::string SkinOf(int32_t bits);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::SkeletonAnimation* Doctor(int32_t index) const;
    Engine::Transform* ItemHolder(int32_t index) const;
    // The first doctor whose drop area holds the point; -1 for none.
    int32_t DoctorAt(const Engine::Vector3& point) const;
    // The box place bearing `name` that holds the point; -1 for none.
    int32_t PlaceAt(const std::string& name, const Engine::Vector3& point) const;
    void HangUp(Engine::Transform* item, int32_t value);
    // Callbacks of one stage that come after the child skipped ahead do nothing.
    bool Still(int32_t stage) const { return currentStage == stage; }
};
