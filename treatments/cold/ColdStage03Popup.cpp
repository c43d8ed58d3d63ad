/*
 * Plays the bottle close-up as a chain in which the end of one part starts the next: swipes open
 * the cork, a sticker dropped on the bottle colours it, and shakes mix it before the popup closes.
 * SetHitPoint decides what can be touched: 0 the cork, 1 the sticker's target, 2 the bottle, -1
 * nothing. tryCount is shared, counting swipes first and shakes after ZoomOutLiquid clears it.
 * InitPopup has to run before PopupStart, and PopupEnd hands the chosen flavour to the callback
 * given there.
 */
#include "treatments/cold/ColdStage03Popup.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/cold/ColdStage03Gauge.h"
#include "treatments/cold/ColdStage03Liquid.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr const char* STICKER = "item_";
constexpr const char* BOTTLE = "Liquid";
constexpr int CORK_EFFECT = 13;
constexpr int MIXED_EFFECT = 14;

void Play(const std::string& key) { Tovix::Module::Sound::SoundManager::Instance()->Extension()->Play(key); }

void PlayEffect(int index, const Vector3& at) {
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(index, at, -1);
}

// "item_2_grape": the flavour 2 and the bottle skin "grape"; false for a name not made so.
bool ReadSticker(const std::string& name, int32_t& flavour, std::string& skin) {
    const size_t first = name.find('_');
    const size_t second = first == std::string::npos ? first : name.find('_', first + 1);
    if (second == std::string::npos) return false;
    const char* begin = name.data() + first + 1;
    const char* end = name.data() + second;
    // The number has to fill the whole space between the underscores: for "item_2x_grape" reading
    // stops at the x, short of the end, and the name is refused. An empty space, as in
    // "item__grape", gives an error.
    const auto [at, error] = std::from_chars(begin, end, flavour);
    if (error != std::errc() || at != end) return false;
    // Everything after the second underscore is the skin, so a skin name may itself contain
    // underscores.
    skin = name.substr(second + 1);
    return true;
}

Engine::SkeletonAnimation* SkeletonOf(Transform* t) {
    return t ? t->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

}  // namespace

void ColdStage03Popup::Start() {
    tryCount = 0;
    // The swipe detector does not know the popup; this connection is what turns its swipes into
    // tries at the cork.
    if (liquid) liquid->TryOpen = Action<>(this, [this] { TryOpenCover(); });
    SetHitPoint(0);
    if (Engine::SkeletonAnimation* bottle = sk.Get()) {
        // The bottle starts plain; Pour gives it the flavour's skin later.
        bottle->SetSkin("basic");
        bottle->skeleton().SetSlotsToSetupPose();
    }
}

// The guides are started with a repeat count of -1, so they have to be ended when the popup goes
// inactive. Rewinding first puts the guided objects back to their starting look, where killing
// alone would leave them in mid-wave.
void ColdStage03Popup::OnDisable() {
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
}

// Sets the state from which PopupStart animates: a clear backdrop and scale 0. The callback is
// kept until PopupEnd.
void ColdStage03Popup::InitPopup(Action<int32_t> callback) {
    act = std::move(callback);
    if (Engine::SpriteRenderer* dim = blackImage.Get()) dim->color = Engine::Color(0, 0, 0, 0);
    Common::SetScale(popup.Get(), 0);
    if (objectSide) objectSide->gameObject()->SetActive(false);
    if (gauge) gauge->gameObject()->SetActive(false);
}

void ColdStage03Popup::PopupStart(Action<> callback) {
    Play("cold_drug_popup_appear");
    FadeSprite(blackImage.Get(), DIM, POP);
    if (!popup) return;
    // The cork's idle loop, the side panel and the gauge wait until the popup has its full size;
    // the callback runs last and finds them active.
    Engine::Tweens::Scale(popup.Get(), 1, POP).SetEase(EEase::OutBack).OnComplete(Action<>(this, [this, callback] {
        spineIdle = StartCoroutine(SpineIdle());
        if (objectSide) objectSide->gameObject()->SetActive(true);
        if (gauge) gauge->gameObject()->SetActive(true);
        callback.Invoke();
    }));
}

void ColdStage03Popup::PopupEnd(Action<> callback) {
    Play("cold_drug_popup_disappear");
    FadeSprite(blackImage.Get(), 0, POP);
    if (!popup) return;
    Engine::Tweens::Scale(popup.Get(), 0, POP).SetEase(EEase::InBack).OnComplete(Action<>(this, [this, callback] {
        // Switching the object off comes first and brings OnDisable with it, which ends the guide.
        // Then the stage receives the flavour and moves on to its next step, and the optional
        // callback runs last.
        gameObject()->SetActive(false);
        act.Invoke(liquidIndex);
        callback.Invoke();
    }));
}

// An index that matches no entry, such as -1, disables every collider in the list.
void ColdStage03Popup::SetHitPoint(int32_t index) {
    for (size_t i = 0; i < hitPoints.size(); ++i)
        if (Engine::Collider2D* box = hitPoints[i].Get()) box->SetEnabled(static_cast<int32_t>(i) == index);
}

void ColdStage03Popup::StickerGuide() {
    sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(Common::Transforms(objects), "cold_drug_sticker_guide",
                                                          GUIDE_INTERVAL, GUIDE_WAIT, -1);
}

// Showing the panel also starts the sticker guide and opens the sticker's target; hiding it
// changes neither.
void ColdStage03Popup::SetSide(bool value) {
    if (!value) {
        Play("cold_drug_sticker_disappear");
        Common::GoToOutSide(objectSide.Get(), 1, SIDE_OUT, SIDE_TIME);
        return;
    }
    Play("cold_drug_sticker_appear");
    Common::GoToOutSide(objectSide.Get(), 3, SIDE_IN, SIDE_TIME);
    StickerGuide();
    SetHitPoint(1);
}

void ColdStage03Popup::Bottle(const char* animation, bool loop) {
    if (sk) sk->SetAnimation(0, animation, loop);
}

// ---- the cork ----

Engine::Routine ColdStage03Popup::SpineIdle() {
    // Has no end of its own: StopSpineIdle stops it through the handle kept by PopupStart.
    // Realtime waits keep the cork's rhythm independent of the game's time scale.
    while (true) {
        Play("cold_drug_cork");
        Bottle("spin", false);
        co_await Engine::WaitForSecondsRealtime(CORK_SPIN);
        Bottle("idle", true);
        co_await Engine::WaitForSecondsRealtime(CORK_REST);
        co_await Engine::WaitForNextFrame{};
    }
}

void ColdStage03Popup::StopSpineIdle() {
    StopCoroutine(spineIdle);
    spineIdle = {};
}

void ColdStage03Popup::TryOpenCover() {
    // Stopped before anything else, or the loop's next turn would replace the animation chosen
    // below.
    StopSpineIdle();
    if (popup) PlayEffect(CORK_EFFECT, popup->position() + Vector3(0, 1, 0));
    ++tryCount;
    // Swipes below the limit only spin the cork; the one that reaches it goes on to open the
    // bottle.
    if (tryCount < SWIPES) {
        Play("cold_drug_cork");
        Bottle("spin", false);
        return;
    }
    Play("cold_drug_cork_open");
    // With the detector off, no further swipe can restart the opening animation.
    if (liquid) liquid->SetEnabled(false);
    if (!sk) return;
    // The listener sits on the track entry of this one "open" animation, so the stickers come in
    // when the cork is out and not after other animations.
    if (Engine::TrackEntryPtr open = sk->SetAnimation(0, "open", false))
        open->onComplete.AddListener(Action<Engine::TrackEntry*>(this, [this](Engine::TrackEntry*) { SetSide(true); }));
}

// ---- the stickers ----

void ColdStage03Popup::PopupOnItemClick(GameObject* sender) {
    if (!sender) return;
    objectName = sender->name();
    Transform* tool = sender->transform();
    // The text may stand anywhere in the name, which lets one test cover all stickers whatever
    // their flavour and skin.
    if (objectName.find(STICKER) != std::string::npos) {
        Play("cold_drug_sticker_select");
        Common::SetScale(tool, HELD_SCALE);
        // Lifts the held sticker in the drawing order; StickerMissed lowers it again.
        if (Engine::SkeletonAnimation* look = SkeletonOf(tool)) look->sortingOrder = HELD_ORDER;
        sequenceGuide.Rewind();
        sequenceGuide.Kill();
    } else if (objectName.find(BOTTLE) != std::string::npos) {
        Shake(tool);
    }
}

void ColdStage03Popup::PopupOnItemRelease(GameObject* sender) {
    if (!sender) return;
    Transform* tool = sender->transform();
    // Goes by the released object's own name, so letting go of the bottle does nothing here: its
    // shake already began on the click.
    if (sender->name().find(STICKER) == std::string::npos) return;
    Common::SetScale(tool, 1);
    const Engine::Collider2D* target = hitPoints.size() > 1 ? hitPoints[1].Get() : nullptr;
    if (ToolPattern::Contains(target, tool->position())) {
        StickerPlaced(tool);
    } else {
        StickerMissed(tool);
    }
}

void ColdStage03Popup::StickerPlaced(Transform* sticker) {
    // All stickers are locked, not just this one, so that no second flavour can be chosen while
    // this one flies and pours.
    for (const auto& o : objects)
        if (o) Common::SetUserTouch(o->gameObject(), false);
    Engine::Tweens::Scale(sticker, 1.1f, SETTLE).SetEase(EEase::Linear);
    Engine::Ref<Transform> placed(sticker);
    // Without objectPos the sticker settles where it was dropped, and the pouring still follows.
    ToolPattern::FlyOnto(sticker, objectPos ? objectPos->position() : sticker->position(), SETTLE,
                         Action<>(this, [this, placed] {
                             if (placed) Pour(placed.Get());
                         }));
}

void ColdStage03Popup::Pour(Transform* sticker) {
    Play("cold_drug_pull");
    std::string skin;
    // A name that cannot be read ends the sequence here with an error, before the gauge, the mask
    // or the bottle is changed.
    if (!ReadSticker(sticker->gameObject()->name(), liquidIndex, skin)) {
        Engine::Debug::LogError("ColdStage03Popup: \"" + sticker->gameObject()->name() +
                                "\" is not named item_<flavour>_<skin>");
        return;
    }
    // The flavour is known from here on, so the gauge gets its icon and colour before
    // ZoomOutLiquid slides it in.
    if (gauge) gauge->InitGauge(liquidIndex);
    if (spriteMask) spriteMask->SetEnabled(true);
    if (Engine::SkeletonAnimation* look = SkeletonOf(sticker)) look->SetAnimation(0, "pour", false);
    // The chain takes the bottle through "color", "close" and "idle". Its callback clears away
    // what the pouring needed, the mask and the side panel, and starts the shakes.
    Common::SetSkeletonAnimation(sk.Get(), "color-close-idle", true, true, Action<>(this, [this] {
                                     Play("cold_drug_cork_close");
                                     if (spriteMask) spriteMask->SetEnabled(false);
                                     Common::PlaySound("cold_drug_sticker_disappear");
                                     Engine::Ref<Transform> side(objectSide.Get());
                                     Common::GoToOutSide(objectSide.Get(), 1, SIDE_GONE, SIDE_TIME,
                                                         Action<>(this, [side] {
                                                             if (side) side->gameObject()->SetActive(false);
                                                         }));
                                     ZoomOutLiquid();
                                 }));
    // The new skin waits until the pouring is under way instead of appearing with its first frame.
    // The name is captured by value, since the local string is gone by then.
    Common::DelayCallback(RESKIN_WAIT, Action<>(this, [this, skin] {
                              if (!sk) return;
                              sk->SetSkin(skin);
                              sk->skeleton().SetSlotsToSetupPose();
                          }));
}

void ColdStage03Popup::StickerMissed(Transform* sticker) {
    Play("cold_drug_sticker_put");
    StickerGuide();
    // Both axes return to local 0, so a sticker's resting place is its parent's origin. The
    // different eases on x and y bend the way back into a curve.
    Engine::Tweens::LocalMoveX(sticker, 0, BACK).SetEase(EEase::OutQuad);
    Engine::Ref<Transform> back(sticker);
    Engine::Tweens::LocalMoveY(sticker, 0, BACK).SetEase(EEase::InQuad).OnComplete(Action<>(this, [back] {
        // Lowered on arrival, so the sticker stays in front of the others while it flies back.
        if (Engine::SkeletonAnimation* look = SkeletonOf(back.Get())) look->sortingOrder = REST_ORDER;
    }));
}

// ---- the shakes ----

void ColdStage03Popup::ZoomOutLiquid() {
    if (gauge) gauge->MoveInGauge();
    // The cork's swipes left their count here; from 0, the first shake is number 1, as the gauge's
    // levels expect.
    tryCount = 0;
    Transform* bottle = sk ? sk->transform() : nullptr;
    if (!bottle) return;
    Engine::Tweens::Scale(bottle, ZOOMED_SCALE, ZOOM);
    Engine::Ref<Transform> zoomed(bottle);
    Engine::Tweens::MoveY(bottle, 0, ZOOM).OnComplete(Action<>(this, [this, zoomed] {
        if (!zoomed) return;
        // Two guides start together: a single wave whose callback opens the bottle to touch, and a
        // repeating one kept in sequenceGuide so that Shake can end it.
        Common::ObjectTouchGuideWaitScaleWaveOneTime(zoomed.Get(), "cold_drug_bottle_guide", false, GUIDE_INTERVAL, {},
                                                     Action<>(this, [this] { SetHitPoint(2); }));
        sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(zoomed.Get(), "cold_drug_bottle_guide", GUIDE_INTERVAL,
                                                              false, GUIDE_WAIT, -1);
    }));
}

void ColdStage03Popup::Shake(Transform* bottle) {
    Play("cold_drug_bottle");
    sequenceGuide.Kill();
    ++tryCount;
    if (gauge) gauge->TryTouch(tryCount);
    // No touch counts until the rocking is over; otherwise quick taps would run up the count and
    // set several rotations against each other.
    SetHitPoint(-1);
    Engine::Sequence shake = Engine::Tweens::NewSequence().SetTarget(bottle);
    // The last leg returns the bottle to 0, so every shake ends upright and the next one starts
    // from there.
    for (float angle : {-10.0f, 10.0f, -10.0f, 10.0f, 0.0f})
        shake.Append(Engine::Tweens::LocalRotateZ(bottle, angle, SHAKE_LEG));
    // Copied so that the callback judges by the number of its own shake and not by what tryCount
    // holds later.
    const int32_t shakes = tryCount;
    Engine::Ref<Transform> shaken(bottle);
    shake.SetEase(EEase::OutCubic).OnComplete(Action<>(this, [this, shakes, shaken] {
        // Early shakes reopen the bottle for the next one; the last leaves it closed, plays the
        // mixed effect and sends the gauge away.
        if (shakes < SHAKES) return SetHitPoint(2);
        if (shaken) PlayEffect(MIXED_EFFECT, shaken->position());
        if (gauge) gauge->MoveOutGauge();
    }));
    // Shake 2 gives "wave_2-wave_2_idle": the wave, then the idle animation that belongs to it.
    const std::string chain = Engine::Format("wave_{0}-wave_{0}_idle", tryCount);
    if (!sk) return;
    if (tryCount < SHAKES) {
        // Drops listener calls still waiting from the chain before, so that they do not reach into
        // the new one.
        sk->state().ClearNotifications();
        Common::SetSkeletonAnimation(sk.Get(), chain, true, true);
        return;
    }
    // After the last shake the bottle takes no more touches. Closing follows the bottle's
    // animation chain plus CLOSE_WAIT, not the end of the rocking.
    Common::SetUserTouch(bottle->gameObject(), false);
    Common::SetSkeletonAnimation(sk.Get(), chain, true, true, Action<>(this, [this] {
                                     Common::DelayCallback(CLOSE_WAIT, Action<>(this, [this] { PopupEnd(); }));
                                 }));
}

// The registered fields are references to other objects; the running state, such as tryCount and
// liquidIndex, is left out.
void ColdStage03Popup::RegisterType(Engine::TypeRegistry& registry) {
    using Handler = void (ColdStage03Popup::*)(GameObject*);
    registry.Register<ColdStage03Popup>("ColdStage03Popup")
        .Base<Engine::Behaviour>()
        .Field("blackImage", &ColdStage03Popup::blackImage)
        .Field("popup", &ColdStage03Popup::popup)
        .Field("objectSide", &ColdStage03Popup::objectSide)
        .Field("gauge", &ColdStage03Popup::gauge)
        .Field("liquid", &ColdStage03Popup::liquid)
        .Field("sk", &ColdStage03Popup::sk)
        .Field("objects", &ColdStage03Popup::objects)
        .Field("objectPos", &ColdStage03Popup::objectPos)
        .Field("hitPoints", &ColdStage03Popup::hitPoints)
        .Field("spriteMask", &ColdStage03Popup::spriteMask)
        .Method<GameObject*>("PopupOnItemClick", static_cast<Handler>(&ColdStage03Popup::PopupOnItemClick))
        .Method<GameObject*>("PopupOnItemRelease", static_cast<Handler>(&ColdStage03Popup::PopupOnItemRelease));
}
