#pragma once

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class GameObject;
class SkeletonAnimation;
class SkeletonData;
class Transform;
class TypeRegistry;
}  // namespace Engine

class Background;
class ObjectHand;

// The laser gun: five viruses of the kind found in the dish come up in the close-up window and the
// doctor's hand brings the gun. While the gun is held with its tip on a virus the beam burns it;
// one second without a break kills it, and each of the first three kills brings one more virus.
// After the eighth the window and the gun leave, the patient jumps for joy, and the step is over.
class CureGun : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int NARRATION = 41;
    static constexpr int PRAISE_LINE = 19;
    static constexpr const char* CUE_KEY = "virus_laser_virus";
    static constexpr const char* GUIDE_KEY = "virus_laser_plate_guide";
    static constexpr const char* SELECT_KEY = "virus_laser_select";
    static constexpr const char* BEAM_KEY = "virus_laser_beem";
    static constexpr const char* DIE_KEY = "virus_laser_virus_die";
    static constexpr const char* JOY_KEY = "virus_laser_{0}_joy";
    static constexpr const char* JOY_ANIMATION = "game03_virus/joy";
    static constexpr const char* GONE_KEY = "virus_laser_xray_disappear";
    static constexpr int SLOTS = 8;
    static constexpr int FIRST_SHOWN = 5;
    // Unbroken seconds on a virus that kill it.
    static constexpr float KILL_TIME = 1;
    static constexpr float SHOWN_SCALE = 0.75f;
    static constexpr float HELD_SCALE = 1.1f;
    static constexpr float FINISH_AFTER = 2;
    static constexpr float DONE_AFTER = 4;

    // The kill effect of each virus kind; another kind plays none.
    static int KillEffect(int kind);

    Engine::Ref<ObjectHand> hand;
    // What the hand raises and the guides pulse.
    Engine::Ref<Engine::Transform> gunParent;
    // The gun ("idle", "attack"), with the touch target; its child 0 is the beam's tip.
    Engine::Ref<Engine::Transform> gun;
    // Eight slots; child 0 of each is a virus with a collider ("idle", "idle_2", "die").
    Engine::Ref<Engine::Transform> bacteriaParent;
    // The X-ray monitor, which leaves at the end.
    Engine::Ref<Engine::Transform> monitor;
    // One look per virus kind, as in the dish.
    std::vector<std::shared_ptr<Engine::SkeletonData>> bacteria;
    Engine::Ref<Background> background;
    Engine::Action<> callback;
    Engine::Coroutine effSound;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    int32_t count = 0;
    std::vector<int32_t> randIndex;
    float timer = 0;
    bool check = false;
    bool isClick = false;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> done) override;
    void Update() override;
    void SetBacteria();
    void AppearBackteria(int index);
    void StartEffSound();
    void StopEffSound();
    Engine::Routine EffSound();
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Virus(int slot) const;
    Engine::SkeletonAnimation* Gun() const;
    void Kill(int slot);
    void Finish();

    int _kind = 0;
};
