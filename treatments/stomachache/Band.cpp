/*
 * Takes the band from the hand to the patient's arm. Init keeps the patient and the callback and
 * has the hand bring the band in; a press enlarges and straightens it, and a release either passes
 * it to Put or leaves it lying for another try. Put flies it to the outline, swaps the object for
 * a slot on the patient's skeleton and then runs the callback, so the step ends only after a drop
 * on the mark.
 */
#include "treatments/stomachache/Band.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;
using Engine::Transform;
using StomachacheTool::Play;

void Band::Init(Engine::SkeletonAnimation* pati, Action<> then) {
    patient = pati;
    callback = std::move(then);
    first = true;
    Transform* tool = band.Get();
    if (!tool) return;
    Transform* touch = tool->childCount() > 0 ? tool->GetChild(0) : nullptr;
    ToolPattern::BringIn(*this, hand.Get(), tool, tool, GUIDE_KEY, touch ? touch->gameObject() : nullptr, false, true);
}

void Band::OnClick(Engine::GameObject* sender) {
    if (!sender) return;
    Play(SELECT_KEY);
    Transform* tool = sender->transform();
    // The guide goes first: rewinding it after a pulse would put back the resting size.
    ToolPattern::Take(*this, tool, HELD_SCALE, hand.Get());
    if (Engine::SpriteRenderer* outline = shadow.Get()) {
        outline->gameObject()->SetActive(true);
        // Blinks without end until OnRelease kills the tween.
        Common::ObjectCommonAnimationAlpha(outline, BLINK, -1);
    }
    if (tool->localEulerAngles().z != 0) Engine::Tweens::RotateZ(tool, 0, STRAIGHTEN);
}

void Band::OnDrag(Engine::GameObject*) {}

void Band::OnRelease(Engine::GameObject* sender) {
    if (!sender) return;
    if (Engine::SpriteRenderer* outline = shadow.Get()) {
        outline->gameObject()->SetActive(false);
        Engine::Tweens::KillTarget(outline);
    }
    Engine::SpriteRenderer* mark = hurt.Get();
    // The band's own position is tested, not the pointer's. A missing mark counts as a miss.
    if (mark && ToolPattern::Contains(mark->gameObject()->GetComponent<Engine::Collider2D>(),
                                      sender->transform()->position())) {
        Put(sender);
        return;
    }
    ToolPattern::Miss(sender->transform(), ToolPattern::REST_SCALE, nullptr, "");
}

void Band::Put(Engine::GameObject* sender) {
    // Off while it flies: a press now would stop the flight that carries the step's end.
    Common::SetUserTouch(sender, false);
    // OnRelease has already checked that the mark exists, so it is used here without a test.
    hurt->gameObject()->SetActive(false);
    Transform* tool = sender->transform();
    // The band lands on the outline, which may lie slightly off the mark. With no outline it stays
    // where it was dropped.
    const Engine::Vector3 at = shadow ? shadow->transform()->position() : tool->position();
    // Different easings for x and y bend the flight into a curve.
    Engine::Tweens::MoveX(tool, at.x, PLACE).SetEase(Engine::EEase::InQuad);
    Engine::Tweens::MoveY(tool, at.y, PLACE).SetEase(Engine::EEase::OutQuad);
    Engine::Ref<Engine::GameObject> put(sender);
    // Shrinking from 1.2 to 1 takes as long as both moves, so its end also marks the landing.
    Engine::Tweens::Scale(tool, 1.0f, PLACE).OnComplete(Action<>(this, [this, put] {
        if (hurt) StomachacheTool::PlayEffect(EFFECT, hurt->transform()->position());
        Play(PUT_KEY);
        if (shadow) shadow->gameObject()->SetActive(false);
        if (put) put->SetActive(false);
        SetBand(true);
        Common::DelayCallback(DONE_WAIT, Action<>(this, [this] { callback.Invoke(); }));
    }));
}

void Band::SetBand(bool value) {
    // One name serves as both slot and attachment, such as "arm_band_lala_small".
    const std::string slot = StomachacheTool::PatientKey(SLOT, patient.Get());
    Common::SetSkeletonSlot(patient.Get(), slot, value ? slot : std::string());
}

void Band::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Band>("Band");
    type.Base<BaseLifeCycle>()
        .Field("hand", &Band::hand)
        .Field("hurt", &Band::hurt)
        .Field("shadow", &Band::shadow)
        .Field("band", &Band::band);
    UserInputInterface::BindHandlers(type);
}
