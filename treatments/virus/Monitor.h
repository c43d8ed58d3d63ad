#pragma once

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/UserInputInterface.h"

namespace Engine {
class BezierPath;
class Bone;
class Camera;
class Collider2D;
class GameObject;
class SkeletonAnimation;
class Transform;
class TypeRegistry;
}  // namespace Engine

class Background;
class MonitorEvent;

namespace Tovix::Module::Input {
class UserInput;
}

// The X-ray monitor on its mechanical arm: the arm swings the monitor in along its path while the
// patient opens the arms, then the child drags the monitor over the body; where it covers the
// virus spot it settles, an exclamation mark pops up, the patient is startled and a close-up
// window full of viruses opens at the top of the screen. Left alone, the monitor wiggles to invite
// a drag.
class Monitor : public BaseLifeCycle, public UserInputInterface {
public:
    static constexpr const char* BONE = "monitor";
    static constexpr const char* CHECK_KEY = "virus_scan_{0}_check";
    static constexpr const char* APPEAR_KEY = "virus_scan_xray_appear";
    static constexpr const char* GUIDE_KEY = "virus_scan_guide";
    static constexpr const char* FOUND_KEY = "virus_scan_xray";
    static constexpr const char* MARK_KEY = "virus_scan_exclamtion";
    static constexpr const char* SURPRISE_KEY = "virus_scan_{0}_surprise";
    static constexpr const char* SURPRISE_ANIMATION = "game03_virus/surprise-game03_virus/idle";
    static constexpr const char* ZOOM_KEY = "virus_scan_xray_zoom";
    static constexpr const char* MOVE_KEY = "virus_scan_xray_move";
    // Where the monitor waits, off to the right, in the arm bone's space.
    static constexpr Engine::Vector3 OFF_SCREEN{24, -0.4f, 0};
    static constexpr float ENTRY_AFTER = 2;
    static constexpr float ENTRY_TIME = 4;
    static constexpr int ENTRY_RESOLUTION = 500;
    static constexpr float WIGGLE_TIME = 0.8f;
    static constexpr float GUIDE_PAUSE = 4;
    static constexpr Engine::Vector3 WIGGLE{0.5f, 0, 0};
    // One move sound per this much of the picture's travel.
    static constexpr float MOVE_SOUND_EVERY = 2;
    static constexpr float SETTLE = 0.8f;
    static constexpr float MARK_SCALE = 2.231186f;
    static constexpr float WINDOW_X = 5.56f;
    static constexpr float WINDOW_Y = 3.11f;
    static constexpr float DIM = 0.5f;
    static constexpr float DONE_AFTER = 2.5f;

    // A world point in the arm bone's space, for this scene's arm: its skeleton stands at
    // (2.04, -1.1) at 1 / 2.22 of the world's scale.
    static Engine::Vector3 WordlToBoneLocalPosition(const Engine::Vector3& pos);

    Engine::Ref<Engine::Camera> cam;
    // The virus spot: only the first is used.
    std::vector<Engine::Ref<Engine::Collider2D>> hitPoints;
    // The guide's sideways wiggle over 0 to 1.
    Engine::AnimationCurve curve;
    // The close-up window, which opens when the spot is found.
    Engine::Ref<Engine::Transform> parent;
    // The exclamation mark.
    Engine::Ref<Engine::Transform> mark;
    Engine::Ref<Tovix::Module::Input::UserInput> monitorInput;
    // The monitor's picture, which follows the arm's bone.
    Engine::Ref<Engine::Transform> monitor;
    Engine::Ref<Engine::SkeletonAnimation> arm;
    // The entry path, in the arm bone's space.
    Engine::Ref<Engine::BezierPath> bezier;
    // The patient's animation while the monitor is used.
    std::string openArmsString;
    Engine::Ref<MonitorEvent> monitorEvent;
    Engine::Ref<Background> background;
    Engine::Ref<Engine::SkeletonAnimation> patient;
    float soundCount = 2;
    Engine::Vector3 monitorPosTemp;
    Engine::Action<> callback;
    Engine::Vector3 monitorPos;
    Engine::Coroutine monitorIdle;

    using BaseLifeCycle::Init;
    void Init(Engine::SkeletonAnimation* pati, Engine::Action<> done) override;
    void StartGuide(bool value);
    void StopGuide();
    Engine::Routine GuideAnimation(bool value);
    Engine::Vector3 GetMouseWorldPosition() const;
    void OnClick(Engine::GameObject* sender) override;
    void OnDrag(Engine::GameObject* sender) override;
    void OnRelease(Engine::GameObject* sender) override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Bone* MonitorBone() const;
    void PlaceBone(const Engine::Vector3& local);
    Engine::Vector3 BonePosition() const;
    void Found(Engine::GameObject* sender);

    float _along = 0;
    Engine::Vector3 _settleFrom;
};
