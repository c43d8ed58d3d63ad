/*
 * Runs the swab test as a chain of stages. Init zooms the view and has the tube brought in; the
 * tube's press runs OnClickSwab, whose timeline frees the swab and turns on its touch at the end.
 * OnDrag then moves the swab, asks the gauge for progress and shows it as the mark's alpha, until
 * Rubbed sends the swab away. Finish, handed to the gauge as its callback, zooms out and then
 * reports through act.
 */
#include "treatments/virus/Kit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/virus/AddTimeGauge.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

using VirusSound::Play;

// Falls back to the swab itself when it has no child, so callers need only check for null.
Transform* Kit::Tip() const {
    Transform* tool = swap.Get();
    return tool && tool->childCount() > 0 ? tool->GetChild(0) : tool;
}

void Kit::Init(int32_t, Action<> callback) {
    act = std::move(callback);
    first = true;
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION));
    Play(ZOOM_KEY);
    if (background) Engine::Tweens::Scale(background.Get(), ZOOM, ZOOM_TIME);
    Transform* tube = swapParent.Get();
    ToolPattern::BringIn(*this, hand.Get(), tube, tube, GUIDE_KEY, tube ? tube->gameObject() : nullptr);
}

void Kit::OnClickSwab() {
    // Rewinding first puts the guide's target back to its starting look; killing alone would
    // freeze it mid-pulse.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
    Transform* tube = swapParent.Get();
    Transform* tool = swap.Get();
    if (!tube || !tool) return;
    // Touch goes off before the timeline starts, so a second tap cannot run it twice.
    Common::SetUserTouch(tube->gameObject(), false);
    if (hand) hand->HandDown(nullptr, {});
    Play(TUBE_KEY);
    // Times are seconds from the tap: the tube turns from 0 to 0.5, the kit part moves from 0.7 to
    // 1.5, the swab slides out from 1.4 to 2.2 and reaches its waiting place at 3.0.
    Engine::Sequence seq = Engine::Tweens::NewSequence().SetTarget(this);
    seq.Insert(0, Engine::Tweens::Scale(tube, 1, 0.5));
    seq.Insert(0, Engine::Tweens::RotateZ(tube, 90, 0.5));
    seq.Insert(0, Engine::Tweens::MoveX(tube, 4.24f, 0.5));
    seq.Insert(0, Engine::Tweens::MoveY(tube, -0.96f, 0.5).OnComplete(Action<>(this, [this] {
        if (swap) swap->gameObject()->SetActive(true);
    })));
    if (kit.size() > 1 && kit[1]) {
        Transform* part = kit[1].Get();
        // Different eases on x and y bend the path: at half time x has covered 75% of its way and
        // y only 25%.
        seq.Insert(0.7, Engine::Tweens::LocalMoveX(part, 3.95f, 0.8).SetEase(EEase::OutQuad));
        seq.Insert(0.7, Engine::Tweens::LocalMoveY(part, -7.32f, 0.8).SetEase(EEase::InQuad));
        seq.Insert(0.7, Engine::Tweens::LocalRotateZ(part, 0, 0.8).SetEase(EEase::OutQuad));
    }
    seq.Insert(1.4, Engine::Tweens::LocalMoveX(tool, 3, 0.8).SetEase(EEase::OutQuad).OnComplete(Action<>(this, [this] {
        Transform* swab = swap.Get();
        Engine::Tweens::RotateZ(swab, HELD_TURN, 0.5);
        if (auto* sprite = swab->gameObject()->GetComponent<Engine::SpriteRenderer>())
            sprite->sortingOrder = SWAB_ORDER;
        if (!kit.empty() && kit[0]) Common::GoToOutSide(kit[0].Get(), 1, 10, ToolPattern::EXIT_TIME);
    })));
    // Touch comes on only when this last move ends, so a drag cannot compete with the timeline for
    // the swab's position.
    seq.Insert(2.2, Engine::Tweens::LocalMove(tool, Vector3(0.25f, 2, 0), 0.8)
                        .SetEase(EEase::InQuad)
                        .OnComplete(Action<>(this, [this] {
                            Common::ObjectCommonAnimationIdle(swap.Get(), ToolPattern::BOB, ToolPattern::BOB_TIME);
                            Common::SetUserTouch(swap->gameObject(), true);
                        })));
}

void Kit::OnClick(GameObject*) {
    Transform* tool = swap.Get();
    // Only the first press sets up the gauge, so letting go and pressing again keeps the progress.
    if (first && tool) {
        Engine::Tweens::KillTarget(tool);
        tool->SetEulerAngles(Vector3(0, 0, HELD_TURN));
        first = false;
        if (gauge) {
            gauge->gameObject()->SetActive(true);
            gauge->Init();
        }
    }
    if (EffectManager* effects = EffectManager::Instance())
        if (GameObject* found = effects->FindEffect(RUB_EFFECT, 1)) {
            eff = found;
            // Placed before it is activated, so that it does not show at an old position.
            if (Transform* tip = Tip()) found->transform()->SetPosition(tip->position());
            found->SetActive(true);
        }
}

void Kit::OnDrag(GameObject*) {
    Transform* tool = swap.Get();
    Transform* tip = Tip();
    if (!tool || !tip) return;
    if (eff) eff->transform()->SetPosition(tip->position());
    // The idle bob, restarted by each release, would otherwise keep moving the swab against the
    // drag.
    Engine::Tweens::KillTarget(tool);
    Vector3 at = Common::GetPaddingPosition(0, 0, 0, BOTTOM_MARGIN, Common::GetMouseWorldPosition(cam.Get()), true);
    Engine::Collider2D* area = hitPoint.Get();
    if (area) {
        const Engine::Vector2 offset = Common::GetAnglePos(CENTRE_DISTANCE, CENTRE_ANGLE, 0, 0);
        const Vector3 centre = area->transform()->position() + Vector3(offset.x, offset.y, 0);
        const Vector3 away = at - centre;
        // A pointer 5 units from the centre puts the swab 2 units out in the same direction;
        // within REACH the swab goes where the pointer is.
        if (away.magnitude() > REACH) at = centre + away.normalized() * REACH;
    }
    tool->SetPosition(at);
    // Tested after the move, because the tip is carried along by the swab. Time with the tip
    // outside the area adds nothing.
    if (!ToolPattern::Contains(area, tip->position())) return;
    Play(RUB_KEY);
    const float a = gauge ? gauge->AddGauge(Engine::Time::deltaTime(), Action<>(this, [this] { Finish(); })) : 1;
    if (a >= 1) Rubbed();
    if (Engine::SpriteRenderer* mark = dirty.Get()) mark->color = Engine::Color(1, 1, 1, a);
}

void Kit::Rubbed() {
    if (EffectManager* effects = EffectManager::Instance()) effects->StopEffect(RUB_EFFECT);
    if (Engine::Collider2D* area = hitPoint.Get()) area->SetEnabled(false);
    Transform* tool = swap.Get();
    Common::SetUserTouch(tool->gameObject(), false);
    // Relative: the swab backs off by 0.7 from wherever the rubbing ended, then leaves the screen.
    Engine::Tweens::LocalMoveX(tool, 0.7f, 0.5).SetRelative().SetEase(EEase::OutBack).OnComplete(Action<>(this, [this] {
        Play(SWAB_GONE_KEY);
        Common::GoToOutSide(swap.Get(), 1, 10, ToolPattern::EXIT_TIME);
    }));
}

// The step is reported done when the zoom ends, or at once if there is no view to zoom.
void Kit::Finish() {
    Transform* view = background.Get();
    if (!view) {
        act.Invoke();
        return;
    }
    Engine::Tweens::Scale(view, 1, ZOOM_TIME).OnComplete(act);
}

void Kit::OnRelease(GameObject*) {
    if (EffectManager* effects = EffectManager::Instance()) effects->StopEffect(RUB_EFFECT);
    Common::ObjectCommonAnimationIdle(swap.Get(), ToolPattern::BOB, ToolPattern::BOB_TIME);
}

// OnClickSwab is registered by name because it is not one of the shared input handlers.
void Kit::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<Kit>("Kit");
    type.Base<BaseLifeCycle>()
        .Field("background", &Kit::background)
        .Field("cam", &Kit::cam)
        .Field("swapParent", &Kit::swapParent)
        .Field("swap", &Kit::swap)
        .Field("kit", &Kit::kit)
        .Field("gauge", &Kit::gauge)
        .Field("dirty", &Kit::dirty)
        .Field("hitPoint", &Kit::hitPoint)
        .Field("hand", &Kit::hand)
        .Method("OnClickSwab", &Kit::OnClickSwab);
    UserInputInterface::BindHandlers(type);
}
