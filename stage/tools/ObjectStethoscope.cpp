/*
 * Runs a listening step as a chain of callbacks: the hand's rise leads to a guide pulse, a press
 * takes the tool to its resting place, and dragging the chest piece onto the shown point starts
 * the gauge. When the gauge is done, hitPointCount goes up and the piece returns, ready for the
 * next point or, after the third, for the exit and the stored act. Touch is switched off and on
 * between these stages, so a press cannot start one again while it runs.
 */
#include "stage/tools/ObjectStethoscope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdStage02Gauge.h"

using Engine::Action;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr float TAKE = 0.8f;
constexpr float PLACE = 0.5f;
// In the stethoscope's local space, while the stethoscope's own target is a world position.
const Vector3 CHEST_PIECE_HELD(-1.8f, 2.7f, 0);

void Play(const char* key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

}  // namespace

// Looked up on each use and null if the stethoscope has too few children, so callers test the
// result.
Transform* ObjectStethoscope::ChestPiece() const {
    return stethoscope && stethoscope->childCount() > CHEST_PIECE ? stethoscope->GetChild(CHEST_PIECE) : nullptr;
}

Transform* ObjectStethoscope::Points() const { return ToolPattern::Entry(hitPoints, Common::patiIndex); }

void ObjectStethoscope::Init(int32_t, Action<> callback) {
    first = true;
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION_LINE));
    randIndex = {0, 1, 2};
    Common::SuffleIntArr(randIndex);
    act = std::move(callback);
    if (!hand || !stethoscope) return;
    hand->HandUp(stethoscope.Get(), Action<>(this, [this] {
                     Transform* tool = stethoscope.Get();
                     if (!tool) return;
                     // Touch comes on when this single pulse ends; a press before that does
                     // nothing.
                     Common::ObjectTouchGuideWaitScaleWaveOneTime(
                         tool, GUIDE_KEY, false, 4, {},
                         Action<>(this, [this] { Common::SetUserTouch(stethoscope->gameObject(), true); }));
                     // Kept in the member so that taking the tool can stop it.
                     sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(tool, GUIDE_KEY, 4, false, 4, -1);
                 }));
}

void ObjectStethoscope::OnClickStethoscope(Engine::GameObject*) {
    Play(SELECT_KEY);
    // Only the first take sends the hand down; Init sets the flag again.
    if (first) {
        if (hand) hand->HandDown(nullptr, {});
        first = false;
    }
    StopGuiddAni();
    Transform* tool = stethoscope.Get();
    Transform* piece = ChestPiece();
    if (!tool || !piece || !stethPos) return;
    // These three tweens and the move below share one duration, so the tool arrives unrotated, at
    // full size and with its chest piece out, all at the same moment.
    Engine::Tweens::RotateZ(tool, 0, TAKE);
    Engine::Tweens::Scale(tool, 1.0f, TAKE);
    Engine::Tweens::LocalMove(piece, CHEST_PIECE_HELD, TAKE);
    const Vector3 rest = stethPos->position();
    Engine::Tweens::Move(tool, Vector3(rest.x, rest.y, 0), TAKE).OnComplete(Action<>(this, [this] {
        if (Transform* p = ChestPiece()) {
            Common::SetUserTouch(p->gameObject(), true);
            Common::ObjectCommonAnimationIdle(p, 0.2f, 1);
        }
    }));
    // Switched off while the tool is still travelling, so a second press cannot start the move
    // again.
    Common::SetUserTouch(tool->gameObject(), false);
}

void ObjectStethoscope::OnClickButton(Engine::GameObject* sender) {
    Play(SELECT_KEY);
    Transform* piece = sender ? sender->transform() : nullptr;
    if (!piece) return;
    // Ends the idle bob, which would otherwise go on moving the piece against the drag.
    Engine::Tweens::KillTarget(piece);
    Common::SetScale(piece, 1.2f);
    Transform* points = Points();
    // Init shuffles the order but leaves hitPointCount alone, so after three listenings no further
    // point is shown.
    if (!points || hitPointCount >= static_cast<int32_t>(randIndex.size())) return;
    // The count covers finished listenings, so a press after a missed drop shows the same point
    // again. With randIndex {2, 0, 1} and one listening done, this is child 0.
    const int next = randIndex[hitPointCount];
    if (next < points->childCount()) points->GetChild(next)->gameObject()->SetActive(true);
}

void ObjectStethoscope::OnDragButton(Engine::GameObject* sender) {
    Transform* points = Points();
    if (!sender || !points) return;
    const Vector3 tip = sender->transform()->position();
    for (Transform* point : points->children()) {
        // A hidden point has no bounds, so only the one shown by the last press can be hit.
        auto* target = point->gameObject()->GetComponent<Engine::Collider2D>();
        if (!ToolPattern::Contains(target, tip)) continue;
        // Ends the drag at once: no release follows.
        Common::SetUserTouch(sender, false);
        point->gameObject()->SetActive(false);
        Transform* piece = sender->transform();
        Engine::Tweens::Move(piece, point->position(), PLACE);
        Engine::Ref<Transform> listened(point);
        // With no release to undo the press scale of 1.2, this tween brings the piece down itself.
        // Listening waits for its end, 0.5 s after the hit, when the move of equal length is over
        // too.
        Engine::Tweens::Scale(piece, 0.9f, PLACE)
            .SetEase(Engine::EEase::InOutElastic)
            .OnComplete(Action<>(this, [this, listened] {
                if (listened) Listen(listened.Get());
            }));
        return;
    }
}

void ObjectStethoscope::Listen(Transform* point) {
    // Copied, because the effect plays 2.3 s later and should not depend on the point still being
    // there.
    const Vector3 at = point->position();
    if (ColdStage02Gauge* bar = gauge.Get()) bar->transform()->SetPosition(at + Vector3(0, 1, 0));
    Play(LISTEN_KEY);
    Common::DelayCallback(EFFECT_DELAY, Action<>(this, [at] {
                              if (EffectManager* effects = EffectManager::Instance())
                                  effects->PlayEffect(EFFECT, at, -1);
                          }));
    // The count goes up before PutBack, which compares it with POINTS to choose between another
    // round and the exit.
    Action<> listened(this, [this] {
        ++hitPointCount;
        PutBack();
    });
    if (ColdStage02Gauge* bar = gauge.Get()) {
        bar->StartAni(std::move(listened));
    } else {
        listened.Invoke();
    }
}

void ObjectStethoscope::PutBack() {
    Play(PUT_KEY);
    Transform* piece = ChestPiece();
    if (!piece || !stethoscopePos) return;
    Engine::Tweens::Move(piece, stethoscopePos->position(), PLACE).OnComplete(Action<>(this, [this] {
        Transform* p = ChestPiece();
        if (!p) return;
        // After the first and second listening the count is 1 or 2 and the piece can be dragged
        // again; at 3 it stays untouchable and the step ends.
        if (hitPointCount < POINTS) {
            Common::SetUserTouch(p->gameObject(), true);
            Common::ObjectCommonAnimationIdle(p, 0.2f, 1);
            return;
        }
        Play(DISAPPEAR_KEY);
        // The piece's parent is the stethoscope, so the whole tool leaves, and act runs once it
        // has gone.
        Common::GoToOutSide(p->parent(), 2, 12, 0.8f, Action<>(this, [this] { act.Invoke(); }));
    }));
}

void ObjectStethoscope::OnReleaseButton(Engine::GameObject* sender) {
    if (sender) Common::SetScale(sender->transform(), 1);
}

void ObjectStethoscope::StopGuiddAni() {
    // The rewind has to come before the kill: it puts the tool back as it was before the pulse,
    // and a killed sequence can no longer be rewound.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
}

void ObjectStethoscope::RegisterType(Engine::TypeRegistry& registry) {
    using Handler = void (ObjectStethoscope::*)(Engine::GameObject*);
    registry.Register<ObjectStethoscope>("ObjectStethoscope")
        .Base<BaseLifeCycle>()
        .Field("hand", &ObjectStethoscope::hand)
        .Field("stethPos", &ObjectStethoscope::stethPos)
        .Field("stethoscope", &ObjectStethoscope::stethoscope)
        .Field("hitPoints", &ObjectStethoscope::hitPoints)
        .Field("stethoscopePos", &ObjectStethoscope::stethoscopePos)
        .Field("gauge", &ObjectStethoscope::gauge)
        .Method<Engine::GameObject*>("OnClickStethoscope", static_cast<Handler>(&ObjectStethoscope::OnClickStethoscope))
        .Method<Engine::GameObject*>("OnClickButton", static_cast<Handler>(&ObjectStethoscope::OnClickButton))
        .Method<Engine::GameObject*>("OnDragButton", static_cast<Handler>(&ObjectStethoscope::OnDragButton))
        .Method<Engine::GameObject*>("OnReleaseButton", static_cast<Handler>(&ObjectStethoscope::OnReleaseButton))
        .Method("StopGuiddAni", &ObjectStethoscope::StopGuiddAni);
}
