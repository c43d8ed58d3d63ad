/*
 * Runs the stage as four steps in a row: listening to the chest, wiping bacteria with a swab in a
 * close-up, giving the injection and sticking on the band. InitStep opens the step held in `step`,
 * and the last callback of a step sets the next number and calls it again; the band ends by asking
 * for stage 3. The click handler stores the pressed object's name in objectName, and the drag and
 * release handlers choose their branch by it, so a press has to come first. Most of the work
 * happens in tween callbacks, which test their objects again before use.
 */
#include "treatments/cold/ColdStage02.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdStage02Gauge.h"
#include "treatments/cold/ColdStage02Popup.h"
#include "treatments/cold/ColdStage02Syringe.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr const char* PLATE_APPEAR = "cold_stethoscope_plate_appear";
constexpr const char* PLATE_GUIDE = "cold_stethoscope_plate_guide";
constexpr const char* PLATE_DISAPPEAR = "cold_stethoscope_plate_disappear";
constexpr const char* SELECT = "cold_stethoscope_select";
constexpr int STETHOSCOPE_LINE = 27;
constexpr int INJECTION_LINE = 29;
constexpr int SYRINGE_EFFECT = 10;
constexpr int INJECT_EFFECT = 11;
constexpr int BAND_EFFECT = 12;
constexpr int LISTEN_EFFECT = 18;
// The sign's place among tempParent's children, so changing their order would pick another object.
constexpr int EXCLAMATION = 2;

// Each bacterium bursts in an effect of its own.
int BacteriumEffect(const std::string& name) {
    // The effect numbers do not follow the names, backteria01 has 6 and backteria02 has 5, so the
    // pairs are written out.
    static constexpr struct {
        const char* name;
        int effect;
    } effects[] = {{"backteria01", 6}, {"backteria02", 5}, {"backteria03", 9}, {"backteria04", 7}, {"backteria05", 8}};
    for (const auto& e : effects)
        if (name == e.name) return e.effect;
    // An unknown name only costs the burst: Wipe tests for a negative number and still counts and
    // shrinks the bacterium.
    return -1;
}

// Gives null for a null parent or an index out of range, so lookups can be nested, as in
// SpriteOf(Child(HitPoint(2), 0)), and tested once at the end.
Transform* Child(Transform* parent, int index) {
    return parent && index >= 0 && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

Engine::SpriteRenderer* SpriteOf(Transform* t) {
    return t ? t->gameObject()->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

Vector3 Pointer() { return Engine::Input::mousePosition(); }

}  // namespace

// The scene is dressed for the current patient before the first step shows its tool, and setting
// step to 0 makes every entry start from the stethoscope.
void ColdStage02::Init(int32_t, Action<>) {
    SetGame();
    step = 0;
    InitStep();
}

void ColdStage02::SetGame() {
    ShowCast();
    ToolPattern::ShowOnly(frame, patiIndex);
}

void ColdStage02::InitStep() {
    // Steps 0 and 1 share this counter. Without the reset the points already heard would count as
    // wiped bacteria, and the close-up would end too early.
    hitPointCount = 0;
    switch (step) {
        case 0:
            Common::PlaySound(ToolPattern::NarrationKey(STETHOSCOPE_LINE));
            AnnounceStep(Object(0));
            HandUpWithItem(0);
            // The order in which the points are listened to; hitPointCount is the index into it,
            // so each point comes up once. With {2, 0, 1} the first press shows child 2, and after
            // one pass the next press shows child 0.
            randIndex = {0, 1, 2};
            Common::SuffleIntArr(randIndex);
            break;
        case 1:
            AnnounceStep(Object(1));
            // The hand does not rise yet: the swab is brought only when the close-up has opened.
            StartExclamation();
            break;
        case 2:
            Common::PlaySound(ToolPattern::NarrationKey(INJECTION_LINE));
            AnnounceStep(Object(2));
            HandUpWithItem(2);
            // Set before the child can reach the plunger, since this callback is the only way from
            // the injection to step 3.
            if (syringe) syringe->callback = Action<>(this, [this] { PlungerArrived(); });
            break;
        case 3:
            // The band is object 4, not 3, because the plunger, a part of the injection, takes
            // place 3 in the list.
            AnnounceStep(Object(4));
            HandUpWithItem(4);
            break;
        default:
            break;
    }
}

// Brings a tool up in the hand. Touch goes off before the tool is shown, so it cannot be taken
// while the hand is still rising; the guide begins only when the hand has arrived.
void ColdStage02::HandUpWithItem(int32_t index) {
    Play(PLATE_APPEAR);
    Transform* tool = Object(static_cast<size_t>(index));
    if (tool) {
        Common::SetUserTouch(tool->gameObject(), false);
        tool->gameObject()->SetActive(true);
    }
    Engine::Ref<Transform> guided(tool);
    MoveHand(0, Action<>(this, [this, guided] {
                 if (guided) GuideTool(guided.Get(), guided->gameObject(), PLATE_GUIDE, PLATE_GUIDE);
             }));
}

// Lowers the hand and only then switches on the object at `index`, so it does not appear in a hand
// that is still in view. The band passes -1 because no tool comes after it.
void ColdStage02::HandDown(int32_t index, Action<> callback) {
    Play(PLATE_DISAPPEAR);
    MoveHand(1, Action<>(this, [this, index, callback] {
                 if (Transform* next = Object(static_cast<size_t>(index))) next->gameObject()->SetActive(true);
                 callback.Invoke();
             }));
}

// The slot and its attachment share one name, built from the patient's, so each patient's skeleton
// needs a slot named that way.
void ColdStage02::SetBand(bool value) {
    const std::string band = "arm_band_" + PatientName();
    if (patient) patient->SetAttachment(band, value ? band : "");
}

// The group of listening points for the current patient, or null if the scene has none at that
// index.
Transform* ColdStage02::Points() const { return Child(HitPoint(0), patiIndex); }

// The enlarged scale marks the tool as held; the release handler or the tool's next tween brings
// it back to 1.
void ColdStage02::Select(Transform* tool) {
    Play(SELECT);
    Common::SetScale(tool, HELD_SCALE);
}

// ---- touches ----

void ColdStage02::Stage02OnItemClick(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    objectName = sender->name();
    // Any press ends the running guide, so it does not go on moving a tool the child has taken.
    sequenceGuide.Kill();
    if (objectName == STETHOSCOPE) {
        StethoscopePressed(tool);
    } else if (objectName == CHEST_PIECE) {
        Select(tool);
        SetHitPoint(0);
        // Ends the tweens still running on the tool, so that a bob left from the last release does
        // not pull against the finger.
        Engine::Tweens::CompleteTarget(tool);
        Transform* points = Points();
        if (!points) return;
        // Only the current patient's group is switched on, and within it the one point whose turn
        // it is. A release hides the targets again, so this is repeated at every press.
        if (Transform* all = HitPoint(0))
            for (int i = 0; i < all->childCount(); ++i) all->GetChild(i)->gameObject()->SetActive(i == patiIndex);
        if (hitPointCount < static_cast<int32_t>(randIndex.size()))
            if (Transform* point = Child(points, randIndex[hitPointCount])) point->gameObject()->SetActive(true);
    } else if (objectName == ALCOHOL) {
        Select(tool);
        // Leaves before CompleteTarget, which would cut short whatever tween is moving the swab
        // after the last wipe.
        if (hitPointCount >= BACTERIA) return;
        Engine::Tweens::CompleteTarget(tool);
        // True only for the first press. Later presses take the swab from where it was dropped and
        // must not send the hand down again.
        if (InHand(tool)) {
            HandDown(2);
            TakeFromHand(tool);
        }
    } else if (objectName == SYRINGE) {
        Select(tool);
        SetHitPoint(1);
        // Has to come before the turn below is started, because it would otherwise finish that
        // turn at once.
        Engine::Tweens::CompleteTarget(tool);
        Engine::Tweens::RotateZ(tool, SYRINGE_TURN, SYRINGE_MOVE);
        if (Transform* needle = Child(tool, 0)) Engine::Tweens::Scale(needle, 1, SYRINGE_MOVE);
        if (InHand(tool)) {
            HandDown(3);
            TakeFromHand(tool);
        }
    } else if (objectName == PLUNGER) {
        sequenceGuide.Rewind();
        sequenceGuide.Kill();
        if (syringe) syringe->StopGuide();
        // Arms the injection effect for this press. tempPos is where the pull starts, so the first
        // drag event measures from the finger and not from an earlier hold.
        touchAgain = true;
        tempPos = Pointer();
    } else if (objectName == BAND) {
        Play(SELECT);
        Engine::Tweens::CompleteTarget(tool);
        Engine::Tweens::RotateZ(tool, 0, SYRINGE_MOVE);
        Engine::Tweens::Scale(tool, HELD_SCALE, SYRINGE_MOVE);
        if (Transform* hint = Child(HitPoint(2), 0)) {
            hint->gameObject()->SetActive(true);
            // The hint keeps flashing while the band is held; BandDropped stops it.
            Common::ObjectCommonAnimationAlpha(SpriteOf(hint), 0.5f, -1);
        }
        if (InHand(tool)) {
            HandDown(-1);
            TakeFromHand(tool);
        }
    }
}

// The branch comes from the name stored at the press, while the sender gives the transform whose
// position is tested. Each event acts on one target at most, because the first hit returns.
void ColdStage02::Stage02OnItemDrag(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    if (objectName == CHEST_PIECE) {
        if (Transform* points = Points())
            for (Transform* point : points->children())
                if (Inside(tool, point)) return ChestPieceOnPoint(tool, point);
    } else if (objectName == ALCOHOL) {
        // After the last wipe the close-up is still on screen for a while, and the count keeps
        // further drags from wiping.
        if (!popup || hitPointCount >= BACTERIA) return;
        for (const auto& b : popup->backterias)
            if (Inside(tool, b.Get())) return Wipe(tool, b.Get());
    } else if (objectName == SYRINGE) {
        if (Inside(tool, Child(HitPoint(1), 0))) SyringeOnArm(tool);
    } else if (objectName == PLUNGER) {
        if (!syringe) return;
        syringe->StopGuide();
        const Vector3 now = Pointer();
        // Hands over only the stretch since the last event, because tempPos moves on at the end of
        // this branch. A pointer going from 100 to 104 to 110 is passed as 100 to 104 and then 104
        // to 110.
        syringe->SetDistance(tempPos, now);
        // The effect plays on the first movement after a press, not on every drag event.
        if (touchAgain) {
            if (Transform* spot = Child(HitPoint(1), 0)) PlayEffect(INJECT_EFFECT, spot->position(), 1);
            touchAgain = false;
        }
        tempPos = now;
    }
}

void ColdStage02::Stage02OnItemRelease(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    if (objectName == CHEST_PIECE || objectName == SYRINGE) {
        SetHitPoint(-1);
        Common::SetScale(tool, 1);
        Bob(tool);
    } else if (objectName == ALCOHOL) {
        Common::SetScale(tool, 1);
        // After the last wipe the swab is about to leave, and a bob would work against its exit.
        if (hitPointCount < BACTERIA) Bob(tool);
    } else if (objectName == PLUNGER) {
        if (syringe) syringe->SetGaudiAni();
    } else if (objectName == BAND) {
        BandDropped(tool);
    }
}

// ---- step 0: the stethoscope ----

void ColdStage02::StethoscopePressed(Transform* stethoscope) {
    Select(stethoscope);
    Engine::Tweens::RotateZ(stethoscope, 0, SETTLE);
    Engine::Tweens::Scale(stethoscope, 1, SETTLE);
    // Taken out of the hand before the hand starts down, so that the stethoscope does not go down
    // with it.
    TakeFromHand(stethoscope);
    // It settles by itself; only its chest piece is moved by the child.
    Common::SetUserTouch(stethoscope->gameObject(), false);
    Transform* chestPiece = Child(stethoscope, 2);
    if (chestPiece) Engine::Tweens::LocalMove(chestPiece, CHEST_PIECE_SET, SETTLE);
    // z is set to 0 whatever depth the marker has; without a marker the stethoscope settles at the
    // origin.
    const Vector3 settle = stethPos ? Vector3(stethPos->position().x, stethPos->position().y, 0) : Vector3::zero;
    Engine::Ref<Transform> piece(chestPiece);
    // The chest piece can be touched only after the whole stethoscope has come to rest, since it
    // would otherwise be dragged while its parent is still moving.
    Engine::Tweens::Move(stethoscope, settle, SETTLE).OnComplete(Action<>(this, [piece] {
        if (!piece) return;
        Common::SetUserTouch(piece->gameObject(), true);
        Bob(piece.Get());
    }));
    HandDown(1);
}

// One listening pass: the piece settles on the point, the sound plays, the gauge fills and the
// piece goes back to its place. Touch stays off from here until ChestPieceBack, so two passes
// cannot overlap.
void ColdStage02::ChestPieceOnPoint(Transform* chestPiece, Transform* point) {
    Common::SetUserTouch(chestPiece->gameObject(), false);
    // Copied, because the callbacks below still need the place for the effect and the gauge after
    // the point has been hidden.
    const Vector3 at = point->position();
    point->gameObject()->SetActive(false);
    Engine::Tweens::Move(chestPiece, at, ONTO_POINT);
    Engine::Ref<Transform> piece(chestPiece);
    Engine::Tweens::Scale(chestPiece, 0.9f, ONTO_POINT)
        .SetEase(EEase::InOutElastic)
        .OnComplete(Action<>(this, [this, piece, at] {
            Play("cold_stethoscope");
            Common::DelayCallback(LISTEN_EFFECT_WAIT, Action<>(this, [at] { PlayEffect(LISTEN_EFFECT, at); }));
            ColdStage02Gauge* bar = gauge.Get();
            if (!bar) return;
            // The gauge stands one unit above the point, so that it does not cover the chest
            // piece's centre.
            bar->transform()->SetPosition(at + Vector3(0, 1, 0));
            bar->StartAni(Action<>(this, [this, piece] {
                // The point counts only when the gauge has finished its pass, so the next press
                // picks the next entry of randIndex.
                ++hitPointCount;
                Play("cold_stethoscope_put");
                if (!piece || !stethoscopePos) return;
                Engine::Tweens::Move(piece.Get(), stethoscopePos->position(), ONTO_POINT)
                    .OnComplete(Action<>(this, [this, piece] {
                        if (piece) ChestPieceBack(piece.Get());
                    }));
            }));
        }));
}

// Decides what follows a pass: with points left the piece bobs and can be taken again, otherwise
// the stethoscope leaves.
void ColdStage02::ChestPieceBack(Transform* chestPiece) {
    if (hitPointCount < POINTS) {
        Common::SetUserTouch(chestPiece->gameObject(), true);
        Bob(chestPiece);
        return;
    }
    Play("cold_stethoscope_disappear");
    // The parent is moved because the whole stethoscope leaves, not only its chest piece. Step 1
    // begins when it is out.
    Common::GoToOutSide(chestPiece->parent(), 2, STETHOSCOPE_EXIT, ToolPattern::EXIT_TIME, Action<>(this, [this] {
                            step = 1;
                            InitStep();
                        }));
}

// ---- step 1: the alcohol close-up ----

void ColdStage02::StartExclamation() {
    Play("cold_needle_exclamtion");
    Transform* sign = Child(tempParent.Get(), EXCLAMATION);
    if (!sign) return;
    Engine::Ref<Transform> shown(sign);
    Engine::Tweens::Scale(sign, 1, 1.5).SetEase(EEase::OutBack).OnComplete(Action<>(this, [this, shown] {
        Play("cold_needle_exclamtion_guide");
        if (!shown) return;
        Common::ObjectTouchGuideWaitScaleWaveOneTime(shown.Get(), "", false, GUIDE_INTERVAL, {},
                                                     Action<>(this, [this, shown] {
                                                         if (!popup) return;
                                                         popup->gameObject()->SetActive(true);
                                                         Play("cold_needle_popup_appear");
                                                         popup->PopupStart(Action<>(this, [this, shown] {
                                                             HandUpWithItem(1);
                                                             if (shown) shown->gameObject()->SetActive(false);
                                                         }));
                                                     }));
    }));
}

// Every wipe plays the burst and shrinks its bacterium; only the one that brings the count to
// BACTERIA goes on to close the step.
void ColdStage02::Wipe(Transform* swab, Transform* bacterium) {
    Play("cold_swap");
    ++hitPointCount;
    // The bacterium stays in the popup's list while it shrinks, and the next drag event tests it
    // again, so its collider goes off at once.
    if (auto* box = bacterium->gameObject()->GetComponent<Engine::Collider2D>()) box->SetEnabled(false);
    Play("cold_needle_virus_die");
    const int effect = BacteriumEffect(bacterium->gameObject()->name());
    if (effect >= 0) PlayEffect(effect, bacterium->position());
    if (auto* sk = bacterium->gameObject()->GetComponent<Engine::SkeletonAnimation>()) sk->SetAnimation(0, "die", true);
    // Kept in a variable so that the last wipe can hang the end of the step on this same tween.
    Engine::Tween shrink = Engine::Tweens::Scale(bacterium, 0, SHRINK).SetEase(EEase::InOutBack);
    if (hitPointCount < BACTERIA) return;
    if (popup) popup->StopEffSound();
    Common::SetUserTouch(swab->gameObject(), false);
    Engine::Ref<Transform> wiped(bacterium);
    Engine::Ref<Transform> tool(swab);
    // The swab's exit and the close-up's end run side by side: the swab has no callback, and step
    // 2 waits only for PopupEnd.
    shrink.OnComplete(Action<>(this, [this, wiped, tool] {
        if (wiped) wiped->gameObject()->SetActive(false);
        Play("cold_swap_disappear");
        Common::GoToOutSide(tool.Get(), 1, TOOL_EXIT, ToolPattern::EXIT_TIME);
        Common::DelayCallback(POPUP_CLOSE_WAIT, Action<>(this, [this] {
                                  Play("cold_needle_popup_disappear");
                                  if (!popup) return;
                                  popup->PopupEnd(Action<>(this, [this] {
                                      step = 2;
                                      InitStep();
                                  }));
                              }));
    }));
}

// ---- step 2: the injection ----

void ColdStage02::SyringeOnArm(Transform* syringeTool) {
    Common::SetUserTouch(syringeTool->gameObject(), false);
    if (Transform* spot = Child(HitPoint(1), 0)) spot->gameObject()->SetActive(false);
    Engine::Tweens::Scale(syringeTool, HELD_SCALE, SYRINGE_MOVE).SetEase(EEase::InOutElastic);
    Engine::Ref<Transform> tool(syringeTool);
    ToolPattern::FlyOnto(syringeTool, ON_ARM, SYRINGE_MOVE,
                         Action<>(this,
                                  [this, tool] {
                                      if (!tool) return;
                                      PlayEffect(SYRINGE_EFFECT, tool->position());
                                      Play("cold_needle");
                                      if (!syringe) return;
                                      syringe->SetFirstGaudiAni(Action<>(this, [this, tool] {
                                          if (tool) Common::SetUserTouch(tool->gameObject(), false);
                                          // Only now can the plunger be moved, after the syringe's
                                          // first animation has ended; the syringe itself stays
                                          // out of the child's reach.
                                          if (Transform* plunger = Object(3))
                                              Common::SetUserTouch(plunger->gameObject(), true);
                                      }));
                                  }),
                         false);
}

// Runs as the syringe's callback set in InitStep. After a short wait the syringe is drawn out and
// flies off, and step 3 begins when it is gone.
void ColdStage02::PlungerArrived() {
    if (syringe) syringe->StopGuide();
    Common::DelayCallback(PULL_WAIT, Action<>(this, [this] {
                              Transform* tool = Object(2);
                              if (!tool) return;
                              Engine::Tweens::RotateZ(tool, 0, PULL);
                              Engine::Tweens::Move(tool, PULLED, PULL).OnComplete(Action<>(this, [this] {
                                  Play("cold_needle_disappear");
                                  Common::GoToOutSide(Object(2), 1, TOOL_EXIT, ToolPattern::EXIT_TIME,
                                                      Action<>(this, [this] {
                                                          step = 3;
                                                          InitStep();
                                                      }));
                              }));
                              // The tweens above have only been started, so the place for the band
                              // fades in while the syringe is being pulled, and it is there when
                              // step 3 begins.
                              SetHitPoint(2);
                              FadeSprite(SpriteOf(HitPoint(2)), 1, PULL);
                              Play("cold_needle_pull");
                          }));
}

// ---- step 3: the band ----

void ColdStage02::BandDropped(Transform* band) {
    Transform* hint = Child(HitPoint(2), 0);
    if (hint) {
        hint->gameObject()->SetActive(false);
        // The flashing started at the press would otherwise run on under the hidden hint.
        Engine::Tweens::KillTarget(SpriteOf(hint));
    }
    Transform* target = HitPoint(2);
    // After a miss the place for the band stays visible, unlike the targets of the other tools,
    // and the band waits where it was dropped.
    if (!Inside(band, target)) {
        Common::SetScale(band, 1);
        Bob(band);
        return;
    }
    Engine::Tweens::Scale(band, 1, SYRINGE_MOVE);
    Engine::Ref<Transform> placed(band);
    ToolPattern::FlyOnto(band, target->position(), SYRINGE_MOVE,
                         Action<>(this,
                                  [this, placed] {
                                      Transform* spot = Child(HitPoint(2), 0);
                                      if (spot) PlayEffect(BAND_EFFECT, spot->position());
                                      Play("cold_band");
                                      // Comes after the effect, which takes its position from this
                                      // target. The loose band is then swapped for the one on the
                                      // patient's skeleton, which follows the arm's animation.
                                      SetHitPoint(-1);
                                      if (placed) placed->gameObject()->SetActive(false);
                                      SetBand(true);
                                      // Leaves the finished band in view for a moment before the
                                      // change of stage is asked for.
                                      Common::DelayCallback(NEXT_STAGE_WAIT, Action<>(this, [] { AskStage(3); }));
                                  }),
                         false);
}

void ColdStage02::RegisterType(Engine::TypeRegistry& registry) {
    using Handler = void (ColdStage02::*)(GameObject*);
    // Fields and methods are registered under text names, so renaming a member in the code does
    // not rename it here.
    registry.Register<ColdStage02>("ColdStage02")
        .Base<ColdRoom>()
        .Field("stethPos", &ColdStage02::stethPos)
        .Field("gauge", &ColdStage02::gauge)
        .Field("stethoscopePos", &ColdStage02::stethoscopePos)
        .Field("popup", &ColdStage02::popup)
        .Field("frame", &ColdStage02::frame)
        .Field("syringe", &ColdStage02::syringe)
        .Method<GameObject*>("Stage02OnItemClick", static_cast<Handler>(&ColdStage02::Stage02OnItemClick))
        .Method<GameObject*>("Stage02OnItemDrag", static_cast<Handler>(&ColdStage02::Stage02OnItemDrag))
        .Method<GameObject*>("Stage02OnItemRelease", static_cast<Handler>(&ColdStage02::Stage02OnItemRelease));
}
