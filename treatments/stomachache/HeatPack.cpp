/*
 * Plays the heat pack in two phases told apart by step: -1 while the pack is carried to its
 * outline, then 0 or 1, the pivot it is turned level about. Init raises the hand and turns touch
 * on after a first guide; a release on the outline leads through PutOn and the first gauge fill to
 * SetSecondGame, which tips the pack. From then on OnClick stores the pointer's direction, OnDrag
 * passes moves to Turn, and Level leads to the last fill and Finish. Touch is off while the pack
 * lands, warms and tips, so no press falls between the phases.
 */
#include "treatments/stomachache/HeatPack.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/input/UserInput.h"
#include "stage/common/Common.h"
#include "stage/tools/HeatPackGauge.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;
using Engine::EEase;
using Engine::Transform;
using Engine::Vector3;
using StomachacheTool::Animation;
using StomachacheTool::PatientKey;
using StomachacheTool::Play;

// Callers check the result for null before they use it.
Transform* HeatPack::Pivot() const { return ToolPattern::Entry(pivot, step); }

void HeatPack::Init(Engine::SkeletonAnimation* pati, Action<> then) {
    Play(MUSIC_KEY);
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION_LINE));
    isClick = false;
    patient = pati;
    callback = std::move(then);
    step = -1;
    first = true;
    ToolPattern::KeepEyeRest(pati);
    Transform* carried = heatPackParent.Get();
    if (!carried) return;
    // Runs once the hand is up. The reference is read again here and in the next callback, as the
    // object may be gone by then.
    Action<> up(this, [this] {
        Transform* guided = heatPackParent.Get();
        if (!guided) return;
        Common::ObjectTouchGuideWaitScaleWaveOneTime(
            guided, GUIDE_KEY, false, ToolPattern::GUIDE_INTERVAL, {}, Action<>(this, [this] {
                sequenceGuide03 = SoundGuide().SetDelay(ToolPattern::GUIDE_WAIT).SetLoops(-1);
                if (heatPackParent)
                    sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(heatPackParent.Get(), GUIDE_KEY,
                                                                          ToolPattern::GUIDE_INTERVAL, true,
                                                                          ToolPattern::GUIDE_WAIT, -1);
                // Comes last, so the pack can be taken only after the one-shot pulse has ended.
                HeatPackInputAble(true);
            }));
    });
    ToolPattern::Raise(hand.Get(), carried, std::move(up));
}

void HeatPack::HeatPackInputAble(bool value) {
    if (heatPack) Common::SetUserTouch(heatPack->gameObject(), value);
}

Vector3 HeatPack::GetWorldPos() const {
    return Common::GetMouseWorldPosition(cam ? cam.Get() : Engine::Camera::main());
}

// Holds just a callback at time zero; the pause between two sounds comes from the delay Init sets.
Engine::Sequence HeatPack::SoundGuide() {
    Engine::Sequence seq = Engine::Tweens::NewSequence();
    seq.InsertCallback(0, Action<>(this, [this] { Play(PatientKey(CURIOUS_KEY, patient.Get())); }));
    return seq;
}

// Four legs of 0.2 s take the alpha from 0 to 1 and back twice. The even number ends at the
// starting alpha, so the loop repeats without a jump.
Engine::Sequence HeatPack::ShadowGuide(Engine::SpriteRenderer* sp) {
    Engine::Sequence seq = Engine::Tweens::NewSequence();
    if (sp)
        seq.Append(StomachacheTool::FadeAlpha(sp, 1, HINT_LEG)
                       .SetEase(EEase::Linear)
                       .SetLoops(HINT_LEGS, Engine::ELoopType::Yoyo));
    return seq;
}

void HeatPack::OnClick(Engine::GameObject* sender) {
    if (!sender) return;
    Play(SELECT_KEY);
    if (step >= 0) {
        isClick = true;
        // Turn measures the first move from here. Without it, the angle would be taken from where
        // the finger was during the press before.
        if (Transform* p = Pivot()) tempVec = (GetWorldPos() - p->position()).normalized();
        StomachacheTool::StopGuide(sequenceGuide);
        StomachacheTool::StopGuide(sequenceGuide02);
        return;
    }
    Transform* pack = sender->transform();
    // The guides go first: rewinding them after a pulse would put back the resting size.
    if (first) StomachacheTool::StopGuide(sequenceGuide03);
    ToolPattern::Take(*this, pack, HELD_SCALE, hand.Get());
    if (Engine::SpriteRenderer* outline = shadow.Get()) {
        outline->gameObject()->SetActive(true);
        // Blinks without end until OnRelease kills it.
        Common::ObjectCommonAnimationAlpha(outline, BLINK, -1);
    }
    if (pack->localEulerAngles().z != 0) Engine::Tweens::RotateZ(pack, 0, STRAIGHTEN);
}

void HeatPack::OnDrag(Engine::GameObject* sender) {
    if (!sender) return;
    // The patient's eyes follow the pack only while it is being carried.
    if (step < 0)
        if (Engine::SkeletonAnimation* pati = patient.Get())
            Common::SetEyePos(Common::FindEye(pati), pati->transform(), sender->transform()->position());
    const auto* body = heatPack ? heatPack->gameObject()->GetComponent<Engine::Collider2D>() : nullptr;
    if (!ToolPattern::Contains(body, GetWorldPos())) {
        // Slid off the pack: no more turning until the next press.
        isClick = false;
        return;
    }
    if (isClick && step >= 0) Turn(sender);
}

// Turns the pivot by the angle the pointer has moved around it since the last event, if the move
// goes toward level. The sign of the cross product tells the sense: above zero is anticlockwise.
void HeatPack::Turn(Engine::GameObject* sender) {
    Transform* p = Pivot();
    if (!p) return;
    const Vector3 v = (GetWorldPos() - p->position()).normalized();
    // Rounding can push the dot product of two unit vectors just past 1. Acos then gives NaN,
    // which fails both comparisons with MAX_TURN.
    const float a = Engine::Mathf::Acos(Vector3::Dot(tempVec, v)) * Engine::Mathf::Rad2Deg;
    const float sense = Vector3::Cross(tempVec, v).z;
    // Only a small move toward level turns the pack; a NaN angle turns nothing.
    if (step == 1 && sense > 0 && a < MAX_TURN) {
        p->Rotate(Vector3(0, 0, a));
        // Angles read 0 to 360, so the -15 tilt is 345. A turn of 10 from 355 reads 5, below 345,
        // which means level was crossed.
        if (p->localEulerAngles().z < 360 - TILT) p->SetLocalRotation(Engine::Quaternion::identity());
    } else if (step == 0 && sense < 0 && a < MAX_TURN) {
        p->Rotate(Vector3(0, 0, -a));
        // The same from the other side: a turn of 10 back from 5 reads 355, above 16. The extra
        // degree keeps rounding at the full tilt of 15 from passing for a crossing.
        if (p->localEulerAngles().z > TILT + 1) p->SetLocalRotation(Engine::Quaternion::identity());
    }
    // Stored for refused moves too, so a jerk of 25 degrees is dropped whole and a following move
    // of 4 counts as 4.
    tempVec = v;
    const float z = p->localEulerAngles().z;
    if (z <= LEVEL || z >= 360 - LEVEL) Level(sender);
}

// Ends the turning: sets the pivot exactly level and shuts off touch, so no further drag can get
// here again while the gauge fills.
void HeatPack::Level(Engine::GameObject* sender) {
    if (Transform* p = Pivot()) p->SetLocalRotation(Engine::Quaternion::identity());
    isClick = false;
    HeatPackInputAble(false);
    if (heatPack) Engine::Tweens::Scale(heatPack.Get(), HELD_SCALE, POP).SetLoops(2, Engine::ELoopType::Yoyo);
    if (patient) patient->SetAnimation(0, Animation("steam"), true);
    Play(PACK_KEY);
    Play(WARMER_KEY);
    Play(PatientKey(RELIEF_LEVEL_KEY, patient.Get()));
    StomachacheTool::PlayEffect(WARM_EFFECT, sender->transform()->position());
    HeatPackGauge* warmth = gauge.Get();
    // With no gauge to wait for, the praise follows at once.
    if (!warmth) {
        Finish();
        return;
    }
    warmth->StartGauge(Action<>(this, [this] {
        if (HeatPackGauge* g = gauge.Get()) g->End(Action<>(this, [this] { Finish(); }));
    }));
}

void HeatPack::OnRelease(Engine::GameObject* sender) {
    if (!sender) return;
    if (step >= 0) {
        isClick = false;
        return;
    }
    Common::SetEyeLocalPos(Common::FindEye(patient.Get()));
    Engine::SpriteRenderer* outline = shadow.Get();
    if (outline) Engine::Tweens::KillTarget(outline);
    // The pack's own position decides, not the pointer's, so it does not matter where on the pack
    // the finger holds it.
    if (outline && ToolPattern::Contains(outline->gameObject()->GetComponent<Engine::Collider2D>(),
                                         sender->transform()->position())) {
        PutOn(sender);
    } else {
        ToolPattern::Miss(sender->transform(), ToolPattern::REST_SCALE, nullptr, "");
    }
    if (outline) outline->gameObject()->SetActive(false);
}

// Called only with an outline present, which is why shadow is used unchecked.
void HeatPack::PutOn(Engine::GameObject* sender) {
    // From now on the pack stays where it is put; only its pivot turns.
    if (auto* touch = sender->GetComponent<Tovix::Module::Input::UserInput>()) {
        touch->allowXAxis = false;
        touch->allowYAxis = false;
    }
    HeatPackInputAble(false);
    Transform* pack = sender->transform();
    const Vector3 at = shadow->transform()->position();
    // Different eases on x and y bend the path into a curve.
    Engine::Tweens::MoveX(pack, at.x, PLACE).SetEase(EEase::InQuad);
    Engine::Tweens::MoveY(pack, at.y, PLACE).SetEase(EEase::OutQuad);
    Engine::Ref<Transform> put(pack);
    // Takes as long as the two moves, so its end marks the landing and starts the warming.
    Engine::Tweens::Scale(pack, 1.0f, PLACE).OnComplete(Action<>(this, [this, put] {
        if (!put) return;
        StomachacheTool::PlayEffect(PUT_EFFECT, put->position());
        Play(PatientKey(RELIEF_KEY, patient.Get()));
        Play(PACK_KEY);
        if (patient) patient->SetAnimation(0, Animation("steam"), true);
        HeatPackGauge* warmth = gauge.Get();
        if (!warmth) {
            SetSecondGame();
            return;
        }
        warmth->gameObject()->SetActive(true);
        warmth->Init(Action<>(this, [this, put] {
            Play(WARM_KEY);
            if (put) StomachacheTool::PlayEffect(WARM_EFFECT, put->position());
            if (gauge) gauge->StartGauge(Action<>(this, [this] { SetSecondGame(); }));
        }));
        // Ends the first fill at 60 %, from where the StartGauge in Level goes on to the top.
        warmth->AddEventTime(FIRST_FILL);
    }));
}

void HeatPack::SetSecondGame() {
    Play(PUT_KEY);
    Play(PatientKey(SURPRISE_KEY, patient.Get()));
    // From here on step is no longer -1, which switches the three handlers from carrying to
    // turning.
    step = Engine::Random::Range(0, 2);
    // Developer keys: hold 1 or 2 to choose the side.
    if (Engine::Input::GetKey(Engine::EKeyCode::Alpha1)) {
        step = 1;
    } else if (Engine::Input::GetKey(Engine::EKeyCode::Alpha2)) {
        step = 0;
    }
    Common::SetSkeletonAnimation(patient.Get(), Animation("curious") + "-" + Animation("idle_2"), true, false);
    Transform* p = Pivot();
    if (!p || !heatPack) return;
    // Keeps the pack's place in the world, so it does not jump when the pivot takes it over.
    heatPack->SetParent(p, true);
    Engine::Tweens::LocalRotateZ(p, TiltOf(step), TILT_TIME).SetEase(EEase::OutBack).OnComplete(Action<>(this, [this] {
        // Touch waits for the end of the tilt: OutBack swings past its target, and Turn could take
        // an angle above 16 at pivot 0 for a crossing of level.
        HeatPackInputAble(true);
        if (Transform* tipped = Pivot())
            sequenceGuide =
                Common::ObjectTouchGuideWaitScaleWave(tipped, PatientKey(TURN_GUIDE_KEY, patient.Get()),
                                                      ToolPattern::GUIDE_INTERVAL, true, ToolPattern::GUIDE_WAIT, -1);
        if (Engine::SpriteRenderer* outline = shadow.Get()) {
            outline->gameObject()->SetActive(true);
            // The blink killed in OnRelease can leave any alpha behind, and ShadowGuide needs to
            // start from zero.
            outline->color = Engine::Color(1, 1, 1, 0);
            sequenceGuide02 = ShadowGuide(outline).SetDelay(ToolPattern::GUIDE_WAIT).SetLoops(-1);
        }
    }));
}

// Reached from Level, at once or after the gauge has gone; the callback given to Init is handed on
// to the praise.
void HeatPack::Finish() {
    Play(LEAVE_KEY);
    ToolPattern::Praise(heatPack.Get(), patient.Get(), PatientKey(JOY_KEY, patient.Get()), Animation("joy"), callback);
}

// Registers the references a scene fills in; patient, callback, step and the guides are set while
// playing.
void HeatPack::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<HeatPack>("HeatPack");
    type.Base<BaseLifeCycle>()
        .Field("cam", &HeatPack::cam)
        .Field("hand", &HeatPack::hand)
        .Field("shadow", &HeatPack::shadow)
        .Field("heatPackParent", &HeatPack::heatPackParent)
        .Field("heatPack", &HeatPack::heatPack)
        .Field("gauge", &HeatPack::gauge)
        .Field("pivot", &HeatPack::pivot);
    UserInputInterface::BindHandlers(type);
}
