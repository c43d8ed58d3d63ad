#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Collider2D;
class Sprite;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

namespace Tovix::Module::Sound {
class SoundSourceData;
}

class ObjectHand;
class RandArr;

// The drug room's step holder: the drug shelf, the pouring popup, the potion shelf and the pill
// stickers in turn, then 2 experience for the lobby and the way back to it.
class DrugRoomStage : public BaseLifeCycle {
public:
    static constexpr int32_t DRUG_ROOM_EXP = 2;
    static constexpr const char* BGM_KEY = "bgm_medicine";

    int32_t stageIndex = 0;
    std::shared_ptr<Tovix::Module::Sound::SoundSourceData> soundSourceData;
    std::vector<Engine::Ref<BaseLifeCycle>> objects;
    Engine::Ref<ObjectHand> hand;
    int32_t step = 0;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    int32_t testStage = 0;

    const std::vector<Engine::Ref<BaseLifeCycle>>& Objects() const { return objects; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetGame(int32_t index);
    void InitStep();
    void SetStep(int32_t index) { step = index; }
    // The back control, before its own button leaves for the lobby: silences effects and narration
    // and stops every tween, storing nothing.
    void BackButton();

    static void RegisterType(Engine::TypeRegistry& registry);
};

class DrugRoomGame02;
class DrugRoomGame03;

// The drug shelf: three medicines onto three places, the first put there by the game.
class DrugRoomGame01 : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr const char* GUIDE_KEY = "medicine_1_plate_guide";

    Engine::Ref<Engine::Transform> background;
    Engine::Ref<ObjectHand> hand;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> blank;
    std::vector<Engine::Ref<Engine::Collider2D>> collider;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::SpriteRenderer> obj;
    Engine::Ref<DrugRoomGame02> game02;
    Engine::Ref<DrugRoomGame03> game03;
    Engine::Ref<RandArr> arr;
    Engine::Action<> callback;
    Engine::Ref<Engine::SkeletonAnimation> pati;
    int32_t count = 0;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* patient, Engine::Action<> done) override;
    void SetDrug(int32_t pos, int32_t index);
    void SetObj(int32_t index);
    void StartBlank();
    void StopBlank();
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Raise();
    void Shelved(int32_t place);
};

// The potion shelf: two places hold potions from the start; the bottle poured in the popup goes
// into the third.
class DrugRoomGame02 : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr const char* GUIDE_KEY = "medicine_3_plate_guide";
    static constexpr float HELD_SCALE = 0.78f;
    static constexpr float REST_SCALE = 0.65f;

    Engine::Ref<Engine::Transform> background;
    Engine::Ref<ObjectHand> hand;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> blank;
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> collider;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::SkeletonAnimation> obj;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    std::vector<Engine::Ref<RandArr>> arr;
    std::array<std::string, 3> colorName{"green", "red", "yellow"};
    Engine::Action<> callback;
    Engine::Ref<Engine::SkeletonAnimation> pati;

    // The colour of the bottle poured and handed back: the one no prefilled place shows.
    int32_t BottleColour() const;
    void SetPotion();
    void SetSkin(Engine::SkeletonAnimation* sk, int32_t index);
    void SetObjSkin(Engine::SkeletonAnimation* sk, int32_t index);
    void StartBlank();
    void StopBlank();
    void SetObj(int32_t) {}

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* patient, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);
};

// The pouring popup: the bottle of the free potion place is poured into the vessel.
class DrugPopup : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr const char* GUIDE_KEY = "medicine_2_plate_guide";

    Engine::Ref<Engine::Transform> background;
    Engine::Ref<Engine::SpriteRenderer> back;
    Engine::Ref<Engine::Transform> popup;
    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::SkeletonAnimation> postion;
    Engine::Ref<Engine::Transform> parent;
    Engine::Ref<Engine::SkeletonAnimation> obj;
    Engine::Ref<Engine::SpriteRenderer> obj2;
    Engine::Ref<DrugRoomGame02> game02;
    int32_t index = -1;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* patient, Engine::Action<> done) override;
    void SetSkin(Engine::SkeletonAnimation* sk, int32_t colour);
    void PopupAppear(Engine::Action<> act);
    void PopupDisappear();
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Pour();
    void Poured();
};

// The pill stickers: each of three stickers onto the pill that bears its name.
class DrugRoomGame03 : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr const char* GUIDE_KEY = "medicine_4_sticker_guide";
    static constexpr int32_t STICKERS = 3;

    Engine::Ref<Engine::Transform> background;
    Engine::Ref<Engine::Transform> objParent;
    Engine::Ref<Engine::Transform> pillParent;
    Engine::Ref<Engine::Transform> spriteParent;
    Engine::Ref<Engine::Transform> posParent;
    std::vector<Engine::Ref<Engine::Transform>> stickers;
    Engine::Ref<Engine::Transform> stickerPos;
    Engine::AnimationCurve curve;
    std::vector<Engine::Ref<RandArr>> rand;
    Engine::Action<> callback;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    int32_t count = 0;
    int32_t collIndex = -1;

    void SetPill();
    void SetUserTouch(bool value);
    void PlayTouchGuide(const std::string& soundId);
    void StopTouchGuide();

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> done) override;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    void Stuck(int32_t pill, Engine::Transform* sticker);
};
