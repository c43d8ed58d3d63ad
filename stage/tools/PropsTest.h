#pragma once

// Shared by the tests of the hand, the props and the tool steps: a treatment room made in code as
// a cure scene holds it (a doctor's hand with its marks, the patient, touch targets bound to their
// step as the scene binds them), and the sound keys they play.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/input/UserInput.h"
#include "stage/common/StageTest.h"
#include "stage/framework/UserInputInterface.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolsTypes.h"

namespace StageTesting {

class PropsTest : public StageTest {
protected:
    // The hand's marks and grip, in world units.
    static constexpr float RAISED_Y = -1;
    static constexpr float LOWERED_Y = -8;
    static constexpr float GRIP_ABOVE_HAND = 1.5f;
    static constexpr double HAND_TIME = 1;

    void SetUp() override {
        StageTest::SetUp();
        RegisterStageToolsTypes(Engine::TypeRegistry::Instance());
        UseTable(Sounds());
    }

    // Every key the props and tools of these tests play, as generated clips.
    virtual std::vector<Tovix::Module::Sound::SoundSource> Sounds() const {
        using Tovix::Module::Sound::ESoundType;
        return {Row(ESoundType::Effect, ObjectHand::APPEAR_KEY, 0.5),
                Row(ESoundType::Effect, ObjectHand::DISAPPEAR_KEY, 0.5),
                Row(ESoundType::Effect, "tool_guide", 0.3),
                Row(ESoundType::Effect, "tool_select", 0.3),
                Row(ESoundType::Effect, "tool_hit", 0.5),
                Row(ESoundType::Effect, "tool_disappear", 0.3),
                Row(ESoundType::Narration, "narr_hospital_025_sample", 1.5),
                Row(ESoundType::Narration, "narr_hospital_026_sample", 1.5)};
    }

    // A hand at the lowered mark, its grip above it, with a picture set per doctor.
    ObjectHand* MakeHand() {
        Engine::GameObject* go = Engine::GameObject::Create("Hand");
        go->SetActive(false);
        auto* h = go->AddComponent<ObjectHand>();
        Engine::GameObject* moving = Engine::GameObject::Create("Palm", go->transform());
        moving->transform()->SetPosition(Engine::Vector3(0, LOWERED_Y, 0));
        Engine::GameObject* grip = Engine::GameObject::Create("Grip", moving->transform());
        grip->transform()->SetLocalPosition(Engine::Vector3(0, GRIP_ABOVE_HAND, 0));
        for (int doc = 0; doc < 2; ++doc)
            h->hands.emplace_back(Engine::GameObject::Create("Doctor" + std::to_string(doc), moving->transform()));
        for (float y : {RAISED_Y, LOWERED_Y}) {
            Engine::GameObject* mark = Engine::GameObject::Create("Mark", go->transform());
            mark->transform()->SetPosition(Engine::Vector3(0, y, 0));
            h->handPos.emplace_back(mark->transform());
        }
        h->hand = moving->transform();
        h->objectPos = grip->transform();
        go->SetActive(true);
        return h;
    }

    // A box target of `size` at `position`.
    static Engine::BoxCollider2D* MakeTarget(const std::string& name, Engine::Vector3 position,
                                             Engine::Vector2 size = {1, 1}) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<Engine::BoxCollider2D>();
        box->size = size;
        return box;
    }

    // A tool that can be dragged, its touch switched off as scene data has it.
    static Tovix::Module::Input::UserInput* MakeTouchable(const std::string& name, Engine::Vector3 position,
                                                          Engine::Transform* parent = nullptr, int sortingOrder = 10) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::SpriteRenderer>()->sortingOrder = sortingOrder;
        go->AddComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(0.8f, 0.8f);
        auto* touch = go->AddComponent<Tovix::Module::Input::UserInput>();
        touch->useClick = true;
        touch->useDrag = true;
        touch->SetInteractable(false);
        go->SetActive(true);
        return touch;
    }

    // The touch target's press, drag and release reach `owner`'s handlers with the object, as the
    // scene binds them (a handler may be left out).
    template <class Owner>
    using Handler = void (Owner::*)(Engine::GameObject*);
    template <class Owner>
    static void Bind(Tovix::Module::Input::UserInput* touch, Owner* owner, Handler<Owner> press,
                     Handler<Owner> drag = nullptr, Handler<Owner> release = nullptr) {
        using Tovix::Module::Input::UserInput;
        auto bind = [owner](Tovix::Module::Input::UserInputEvent& event, Handler<Owner> handler) {
            if (handler)
                event.AddListener(Engine::Action<UserInput*>(
                    owner, [owner, handler](UserInput* t) { (owner->*handler)(t->gameObject()); }));
        };
        bind(touch->onPress, press);
        bind(touch->onDrag, drag);
        bind(touch->onRelease, release);
    }
    // The three handlers of a step that takes touches as UserInputInterface says.
    template <class Owner>
    static void Bind(Tovix::Module::Input::UserInput* touch, Owner* owner) {
        Bind<Owner>(touch, owner, &Owner::OnClick, &Owner::OnDrag, &Owner::OnRelease);
    }

    // A patient skeleton with an "eye" bone.
    static Engine::SkeletonAnimation* MakePatient(Engine::Vector3 position) {
        Engine::SkeletonAnimation* sk = MakeSkeleton("patient.json", "Patient");
        sk->transform()->SetPosition(position);
        return sk;
    }

    // A child's drag: press on the object, a few moves to `to`, release there, played out.
    void Drag(const Engine::Transform* from, Engine::Vector3 to, int moves = 4) {
        using Engine::Headless::HeadlessInput;
        const Engine::Vector3 start = from->position();
        HeadlessInput::PressWorld(start);
        for (int i = 1; i <= moves; ++i) HeadlessInput::MoveWorld(Engine::Vector3::Lerp(start, to, float(i) / moves));
        HeadlessInput::ReleaseWorld(to);
        StepFrames(Engine::Headless::HeadlessInput::queuedFrames());
    }
    // A tap where the object stands.
    void Tap(const Engine::Transform* on) {
        using Engine::Headless::HeadlessInput;
        HeadlessInput::PressWorld(on->position());
        HeadlessInput::ReleaseWorld(on->position());
        StepFrames(Engine::Headless::HeadlessInput::queuedFrames());
    }
};

}  // namespace StageTesting
