#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class GameObject;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class ObjectHand;

// The alcohol swab: an exclamation mark pops up, a close-up of the patient's skin opens with five
// bacteria wandering on it to a repeating buzz, and the hand brings the swab; the child scrubs the
// bacteria away one by one (one per pointer move at most), the swab leaves and the close-up shuts.
//
// Scene bindings: the press, drag and release of the swab's child 0 to OnClick, OnDrag and
// OnRelease with that child.
class Alcohol : public BaseLifeCycle {
public:
    static constexpr int BACTERIA = 5;
    static constexpr float MARK_GROW = 1.5f;
    static constexpr float POPUP_TIME = 0.6f;
    static constexpr float DIM = 0.5f;
    static constexpr float WANDER_MIN = 1;
    static constexpr float WANDER_MAX = 1.4f;
    static constexpr float SHRINK = 0.8f;
    static constexpr float HELD_SCALE = 1.2f;
    static constexpr float EXIT_DISTANCE = 10;
    static constexpr const char* MARK_KEY = "cold_needle_exclamtion";
    static constexpr const char* MARK_GUIDE_KEY = "cold_needle_exclamtion_guide";
    static constexpr const char* POPUP_APPEAR_KEY = "cold_needle_popup_appear";
    static constexpr const char* POPUP_DISAPPEAR_KEY = "cold_needle_popup_disappear";
    static constexpr const char* BUZZ_KEY = "cold_needle_virus";
    static constexpr const char* GUIDE_KEY = "cold_swap_plate_guide";
    static constexpr const char* SELECT_KEY = "cold_swap_select";
    static constexpr const char* SCRUB_KEY = "cold_swap";
    static constexpr const char* DIE_KEY = "cold_needle_virus_die";
    static constexpr const char* DISAPPEAR_KEY = "cold_swap_disappear";

    Engine::Ref<ObjectHand> hand;
    Engine::Ref<Engine::Transform> mark;
    // Its child 0 carries the touch target.
    Engine::Ref<Engine::Transform> alcohol;
    Engine::Ref<Engine::Transform> popup;
    // The close-up's picture per patient column.
    std::vector<Engine::Ref<Engine::Transform>> popupThema;
    Engine::Ref<Engine::SpriteRenderer> blackImage;
    // Start and end points of the wandering, in the close-up's local space.
    std::vector<Engine::Ref<Engine::Transform>> pos;
    std::vector<Engine::Ref<Engine::Transform>> goalPos;
    // Named "backteria01" to "backteria05"; each with a collider and a skeleton that can "die".
    std::vector<Engine::Ref<Engine::Transform>> backterias;
    std::vector<int32_t> randIndex{0, 1, 2, 3, 4};
    Engine::Coroutine effSound;
    int32_t hitPointCount = 0;
    Engine::Action<> callback;

    using BaseLifeCycle::Init;
    // `index` is ignored.
    void Init(int32_t index, Engine::Action<> callback) override;
    void AppearMark(Engine::Action<> then);
    void AppearPopup();
    void SetAlcohol();
    void DisappearPopup();
    void StartEffSound();
    void StopEffSound();
    void OnClick(Engine::GameObject* sender);
    void OnDrag(Engine::GameObject* sender);
    void OnRelease(Engine::GameObject* sender);

    // The effect of a bacterium by its object name; -1 for a name that has none.
    static int EffectOf(const std::string& name);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Swab() const;
    void Scrub(Engine::Transform* bacterium, Engine::GameObject* sender);
};
