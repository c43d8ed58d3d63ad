#pragma once

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class Camera;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
class TypeRegistry;
}  // namespace Engine

class AddTimeGauge;
class ObjectHand;

// The test kit: the view zooms in and the doctor's hand brings the tube with the swab taken from
// the nose. A tap opens the tube and sets the swab free; rubbed on the kit's sample area, the swab
// fills a rub-time gauge and darkens the sample mark. Once the gauge is full the swab leaves, the
// gauge shrinks away and the view zooms back out.
class Kit : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr int NARRATION = 37;
    static constexpr const char* ZOOM_KEY = "virus_chalet_zoom";
    static constexpr const char* GUIDE_KEY = "virus_chalet_tube_plate_guide";
    static constexpr const char* TUBE_KEY = "virus_chalet_tube_select";
    static constexpr const char* RUB_KEY = "virus_chalet_swap";
    static constexpr const char* SWAB_GONE_KEY = "virus_chalet_swap_disappear";
    static constexpr float ZOOM = 1.33f;
    static constexpr float ZOOM_TIME = 0.8f;
    static constexpr int RUB_EFFECT = 3;
    // The rub centre lies this far from the rub area, down to the right; the swab keeps within
    // REACH of it.
    static constexpr float CENTRE_DISTANCE = 1.2f;
    static constexpr float CENTRE_ANGLE = -45;
    static constexpr float REACH = 2;
    static constexpr float BOTTOM_MARGIN = 1.9f;
    static constexpr float HELD_TURN = -45;
    static constexpr int SWAB_ORDER = 23;

    // The view that zooms in for the step.
    Engine::Ref<Engine::Transform> background;
    Engine::Ref<Engine::Camera> cam;
    // The tube that holds the swab; the hand carries it and a tap opens it.
    Engine::Ref<Engine::Transform> swapParent;
    // The swab that is rubbed; child 0 is its tip.
    Engine::Ref<Engine::Transform> swap;
    // The two parts of the kit scene that move aside when the tube opens.
    std::vector<Engine::Ref<Engine::Transform>> kit;
    Engine::Ref<AddTimeGauge> gauge;
    // The sample mark, which darkens with the rubbing.
    Engine::Ref<Engine::SpriteRenderer> dirty;
    // The rub area.
    Engine::Ref<Engine::Collider2D> hitPoint;
    Engine::Ref<ObjectHand> hand;
    Engine::Action<> act;
    // The rub effect, which follows the tip once the swab has been pressed.
    Engine::Ref<Engine::GameObject> eff;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    // Bound to the tube's press.
    void OnClickSwab();
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Tip() const;
    void Rubbed();
    void Finish();
};
