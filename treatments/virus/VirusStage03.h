#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"

namespace Engine {
class Camera;
class GameObject;
class RawImage;
class SkeletonData;
class Transform;
class TypeRegistry;
}  // namespace Engine

// The look through the microscope, drawn by a camera of its own into the picture on the screen:
// the dish lies out of view and four direction buttons steer it, gliding and slowing; once its
// middle comes within 1 of the centre it snaps there and a focus knob comes up. Turning the knob
// clockwise through a full turn brings the blurred double picture and its viruses into focus, and
// the stage asks for the cure. The virus kind shown is drawn here and kept in Common::tempList.
class VirusStage03 : public BaseLifeCycle {
public:
    static constexpr int32_t NEXT_STAGE = 4;
    static constexpr int NARRATION = 39;
    static constexpr const char* VIRUS_KEY = "virus_microscope_virus";
    static constexpr const char* MOVE_KEY = "virus_microscope_move";
    static constexpr const char* FIND_KEY = "virus_microscope_find";
    static constexpr const char* BUTTON_KEY = "virus_microscope_button";
    static constexpr const char* KNOB_APPEAR_KEY = "virus_microscope_screw_appear";
    static constexpr const char* KNOB_GUIDE_KEY = "virus_microscope_screw_guide";
    static constexpr const char* KNOB_KEY = "virus_microscope_screw";
    static constexpr const char* FOCUSED_KEY = "virus_microscope_screw_finish";
    static constexpr float START_DISTANCE = 4.85f;
    static constexpr float LIMIT_X = 8;
    static constexpr float LIMIT_Y = 5.4f;
    // Each frame keeps this much of the dish's velocity.
    static constexpr float FRICTION = 0.85f;
    static constexpr float MOVING = 0.01f;
    static constexpr float FOUND_WITHIN = 1;
    static constexpr float SNAP = 0.3f;
    static constexpr float BLURRED_ALPHA = 0.6f;
    // A move of the knob this far round or more is a jerk and does not count.
    static constexpr float JERK = 40;
    static constexpr float FOCUSED_AFTER = 2;
    static constexpr int FOCUS_EFFECT = 4;

    Engine::Ref<Engine::Camera> cam;
    // The microscope's view: shown while the stage runs.
    Engine::Ref<Engine::GameObject> renderTexture;
    // One look per virus kind.
    std::vector<std::shared_ptr<Engine::SkeletonData>> bacteria;
    // The virus slots; child 0 of each is a virus, hidden at rest.
    Engine::Ref<Engine::Transform> bacteriaParent;
    // The direction buttons "0" down, "1" left, "2" up, "3" right.
    Engine::Ref<Engine::Transform> iconParent;
    // Hidden at rest; its child 0 is the knob.
    Engine::Ref<Engine::Transform> knobParent;
    // Its child 0 holds the picture layers.
    Engine::Ref<Engine::Transform> dish;
    // The microscope picture on the screen; its alpha shows the focus.
    Engine::Ref<Engine::RawImage> rawImage;
    int32_t step = 0;
    int32_t randBacteria = 0;
    int32_t bacteriaCount = 3;
    int32_t dir = -1;
    float speedX = 0;
    float speedY = 0;
    float speed = 0.8f;
    float tempAngle = 0;
    Engine::Vector3 tempVec;
    float sumAngle = 0;
    bool isTouch = false;
    std::array<Engine::Vector3, 2> dishPos{};
    Engine::Color rawAlpha = Engine::Color::white;

    using BaseLifeCycle::Init;
    void Init(int32_t index, Engine::Action<> callback) override;
    void Update() override;

    void OnClick(Engine::GameObject* sender);
    void OnRelease(Engine::GameObject* sender);
    void OnClickKnob(Engine::GameObject* sender);
    void OnDragKnob(Engine::GameObject* sender);
    void OnReleaseKnob(Engine::GameObject* sender);

    void SetDishPos();
    Engine::Routine SetBacteria();
    void SetDisapperIcon();
    void SetKnob();
    void StartGauid();
    void StopGauid();
    void SetRawAlpha(float value);

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Transform* Layers() const;
    Engine::Transform* Knob() const;
    // The virus of slot `i`, when there is one.
    Engine::Transform* Virus(int i) const;
    // From the knob to the pointer, normalised.
    Engine::Vector3 KnobToPointer() const;
    void Glide();
    void Found();
    void Focused();
};
