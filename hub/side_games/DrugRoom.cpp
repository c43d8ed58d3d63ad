/*
 * Plays a side game as a chain of steps in which the player drags drugs, a bottle and stickers to
 * their places. DrugRoomStage starts the entries of its list one at a time, handing each an action
 * that starts the next; after the last it stores the experience and loads the lobby. A step zooms
 * the shared background with ShowShelf, offers its tool, judges the drop in OnRelease and ends by
 * invoking its callback. The drug shelf's Init also lays out the potions and pills, so it has to
 * run before those steps, and the pouring popup takes its colour from the potion shelf.
 */
#include "hub/side_games/DrugRoom.h"

#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/SoundManager.h"
#include "modules/sound/SoundSourceData.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/common/UISetter.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/RandArr.h"
#include "stage/tools/ToolPattern.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::SkeletonAnimation;
using Engine::SpriteRenderer;
using Engine::Transform;
using Engine::Vector3;
using Tovix::Module::Sound::SoundManager;

namespace {

constexpr float ZOOM = 1.5f;
constexpr float ZOOM_TIME = 0.5f;
// Heights of the background, not of a shelf: at -2.42 the picture is moved down and what lies
// above its middle comes into view, at 2.42 the reverse. The potion shelf and the popup use 0, the
// middle.
constexpr float LOWER_SHELF = -2.42f;
constexpr float PILL_SHELF = 2.42f;
constexpr float FLY = 0.3f;
constexpr int PLACED_EFFECT = 0;
constexpr int FINAL_EFFECT = 4;

// The room zooms in on a shelf: scale and height in 0.5 s, `then` when the height is reached.
void ShowShelf(Transform* background, float y, Action<> then) {
    // Without a background there is no tween to wait for, so the step goes on at once instead of
    // standing still.
    if (!background) {
        then.Invoke();
        return;
    }
    Engine::Tweens::Scale(background, ZOOM, ZOOM_TIME);
    Engine::Tweens::MoveY(background, y, ZOOM_TIME).OnComplete(std::move(then));
}

// The first place, in order, whose collider contains `at`; -1 for none.
template <class T>
int32_t FindPlace(const std::vector<Engine::Ref<T>>& places, const Vector3& at) {
    for (size_t i = 0; i < places.size(); ++i) {
        T* place = places[i].Get();
        // The collider is looked up through the game object, so one template serves lists of
        // colliders and lists of skeletons. An empty entry or one without a collider is passed
        // over but still counts, which keeps the result a valid index into the caller's list.
        // Where places overlap, the lower index wins.
        const Engine::Collider2D* c =
            place ? place->gameObject()->template GetComponent<Engine::Collider2D>() : nullptr;
        if (c && ToolPattern::Contains(c, at)) return static_cast<int32_t>(i);
    }
    return -1;
}

// Onto a place: to `scale` in 0.3 s, x in-quad and y out-quad, then `then`.
void FlyToPlace(Transform* tool, const Vector3& at, float scale, Action<> then) {
    Engine::Tweens::Scale(tool, scale, FLY);
    ToolPattern::FlyOnto(tool, at, FLY, std::move(then), false);
}

// The highlights of the empty places blink until StopBlank.
void Blink(SpriteRenderer* highlight) { Common::ObjectCommonAnimationAlpha(highlight, 1, -1); }
void Unblink(const std::vector<Engine::Ref<SpriteRenderer>>& highlights) {
    for (const auto& h : highlights)
        if (SpriteRenderer* s = h.Get()) {
            // The blink is ended before alpha is written; a tween still running would overwrite
            // the 0 on its next update and the highlight would show again.
            Engine::Tweens::KillTarget(s);
            s->color.a = 0;
        }
}

void PlayEffect(int index, const Vector3& at) {
    // Effects are optional: without an EffectManager nothing is shown and the step carries on.
    if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(index, at, -1);
}

// The outcome of a missed drop: the tool stays where it was let go, back at its resting scale. The
// callers leave its touch on, so it can be picked up from there.
void Float(Transform* tool, float scale) {
    Common::SetScale(tool, scale);
    Common::ObjectCommonAnimationIdle(tool, 0.2f, 1);
}

// Turns an empty reference into a null transform, so that callers need no check of their own
// before asking for one.
Transform* Tr(const Engine::Ref<SkeletonAnimation>& sk) { return sk ? sk->transform() : nullptr; }
Transform* Tr(const Engine::Ref<SpriteRenderer>& sp) { return sp ? sp->transform() : nullptr; }

}  // namespace

// ---- the step holder ----

void DrugRoomStage::Awake() {
    // Handed over in Awake, ahead of Start, which already plays the music by its key.
    if (soundSourceData) SoundManager::Instance()->InitSoundSourceData(soundSourceData);
}

void DrugRoomStage::Start() {
    Common::PlaySound(BGM_KEY);
    SetGame(testStage);
}

void DrugRoomStage::OnDestroy() {
    // KillAll names no target, unlike KillTarget in Unblink, so tweens outside this room stop as
    // well. Exist is asked before Instance so that a sound manager already gone is not used during
    // teardown.
    Engine::Tweens::KillAll();
    if (SoundManager::Exist()) SoundManager::Instance()->StopAll();
}

// Entry point for the first step and for the later ones. The hand is set to the current doctor
// again each time, and step is stored before InitStep because the completion action reads the
// member, not a copy.
void DrugRoomStage::SetGame(int32_t index) {
    if (hand) hand->Init(GameData::Instance()->nowDocter);
    step = index;
    InitStep();
}

void DrugRoomStage::InitStep() {
    // A number outside the list or an empty entry starts nothing, and step keeps that number.
    if (step < 0 || step >= static_cast<int32_t>(objects.size()) || !objects[step]) return;
    // Runs when the current step reports its end. With four entries, the end of step 2 passes 2 <
    // 3 and starts step 3; the end of step 3 fails the test and falls through to the reward.
    objects[step]->Init(patient.Get(), Action<>(this, [this] {
                            if (step < static_cast<int32_t>(objects.size()) - 1) {
                                SetGame(step + 1);
                                return;
                            }
                            // The experience goes both into the running GameData and into the
                            // stored settings, and both are written before the scene change so
                            // that the lobby can find them. The offers are not cleared here: the
                            // sticker step has done that by its last sticker.
                            GameData::Instance()->resultExp = DRUG_ROOM_EXP;
                            Common::SetPrefsData(GameData::RESULT_EXP_KEY, DRUG_ROOM_EXP);
                            UISetter::OnMoveToScene(GameData::Instance()->Lobby,
                                                    UISetter::ScreenEffectType::LoadingAnimation);
                        }));
}

// Silences effects and narration and ends the tweens, but leaves the music to StopAll in
// OnDestroy. The scene change is not started from here.
void DrugRoomStage::BackButton() {
    if (SoundManager::Exist()) {
        SoundManager::Instance()->StopAllEffect();
        SoundManager::Instance()->StopAllNarr();
    }
    Engine::Tweens::KillAll();
}

// The strings are the names under which data reaches the members, so renaming a member in the code
// must leave its string alone. BackButton is registered as a method so that it can be called by
// name too.
void DrugRoomStage::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<DrugRoomStage>("DrugRoomStage")
        .Base<BaseLifeCycle>()
        .Field("stageIndex", &DrugRoomStage::stageIndex)
        .Field("soundSourceData", &DrugRoomStage::soundSourceData)
        .Field("objects", &DrugRoomStage::objects)
        .Field("hand", &DrugRoomStage::hand)
        .Field("step", &DrugRoomStage::step)
        .Field("patient", &DrugRoomStage::patient)
        .Field("testStage", &DrugRoomStage::testStage)
        .Method("BackButton", &DrugRoomStage::BackButton);
}

// ---- the drug shelf ----

void DrugRoomGame01::Init(SkeletonAnimation* patient, Action<> done) {
    first = true;
    callback = std::move(done);
    pati = patient;
    if (arr) arr->Init();
    // The two later shelves are laid out now, while the room is still at its first view, so they
    // are already filled when the zoom reaches them. BottleColour also depends on the draw made in
    // SetPotion.
    if (game02) game02->SetPotion();
    if (game03) game03->SetPill();
    const int32_t places = static_cast<int32_t>(collider.size());
    // One drug stands on the shelf from the start: the first of the drawn order, at a random
    // place. The upper bound of Range is left out for integers, so with three places the result is
    // 0, 1 or 2.
    if (places > 0 && arr && !arr->index.empty()) SetDrug(Engine::Random::Range(0, places), arr->index[0]);
    // Added to, not set. With count loaded as 0 it becomes 1, so index[0] is the drug already
    // standing and index[1] the one offered first.
    ++count;
    SetObj(count);
    // The narration line depends on the doctor: for nowDocter 0 the name is narr_hospital_014, for
    // 1 it is narr_hospital_015. The zoom waits for the line to end.
    const std::string line = Engine::Format("narr_hospital_{0:D3}", 14 + GameData::Instance()->nowDocter);
    Common::PlaySound(line, 0, Action<>(this, [this] {
                          ShowShelf(background.Get(), LOWER_SHELF, Action<>(this, [this] { Raise(); }));
                      }));
}

void DrugRoomGame01::Raise() {
    if (!obj) return;
    // Without a parent the drug's own transform takes the holder's part in the entrance.
    ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : obj->transform(), obj->transform(), GUIDE_KEY,
                         obj->gameObject());
}

// Puts a drug on a place: the picture shows it and the collider goes off. The picture doubles as
// the record of what is taken, since StartBlank blinks the places that have none. A drug number
// outside the sprites leaves the picture empty.
void DrugRoomGame01::SetDrug(int32_t pos, int32_t index) {
    if (pos < 0 || pos >= static_cast<int32_t>(collider.size()) || !collider[pos]) return;
    if (auto* picture = collider[pos]->gameObject()->GetComponent<SpriteRenderer>())
        picture->sprite = index >= 0 && index < static_cast<int32_t>(sprites.size()) ? sprites[index] : nullptr;
    collider[pos]->SetEnabled(false);
}

// index is a position in the drawn order, not a picture number: with an order of 2, 0, 1,
// SetObj(1) shows sprites[0]. Past the end of the order the picture stays as it was.
void DrugRoomGame01::SetObj(int32_t index) {
    if (!obj || !arr || index < 0 || index >= static_cast<int32_t>(arr->index.size())) return;
    const int32_t picture = arr->index[index];
    obj->sprite = picture >= 0 && picture < static_cast<int32_t>(sprites.size()) ? sprites[picture] : nullptr;
}

void DrugRoomGame01::StartBlank() {
    // Highlights and places are paired by index, and the shorter list sets the limit.
    for (size_t i = 0; i < collider.size() && i < blank.size(); ++i) {
        auto* shown = collider[i] ? collider[i]->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        if (shown && !shown->sprite) Blink(blank[i].Get());
    }
}

void DrugRoomGame01::StopBlank() { Unblink(blank); }

void DrugRoomGame01::OnClick(GameObject* sender) {
    if (!sender) return;
    ToolPattern::Take(*this, sender->transform(), 1.2f, hand.Get());
    StartBlank();
    Common::PlaySound("medicine_1_select");
}

void DrugRoomGame01::OnDrag(GameObject*) {}

void DrugRoomGame01::OnRelease(GameObject* sender) {
    if (!sender) return;
    StopBlank();
    Transform* drug = sender->transform();
    // Judged by where the drug itself is, not by the pointer.
    const int32_t place = FindPlace(collider, drug->position());
    if (place < 0) {
        Float(drug, 1);
        return;
    }
    // Touch goes off before the flight, so the drug cannot be grabbed again on its way and shelved
    // twice.
    Common::SetUserTouch(sender, false);
    FlyToPlace(drug, collider[place]->transform()->position(), 1, Action<>(this, [this, place] { Shelved(place); }));
}

// Swaps the flown drug for the place's own picture, then reuses the same object for the next one.
// With count at 1 the place gets index[1], count becomes 2 and index[2] is offered; after that one
// count is 3, which passes the test and ends the step half a second later.
void DrugRoomGame01::Shelved(int32_t place) {
    Transform* at = collider[place]->transform();
    PlayEffect(PLACED_EFFECT, at->position());
    Common::PlaySound("medicine_1_set");
    if (obj) {
        obj->sprite = nullptr;
        Common::SetScale(obj->transform(), 1);
    }
    // The emptied holder goes far below the room with its x kept, so nothing of it is in view
    // while the next drug is prepared.
    if (parent) parent->SetPosition(Vector3(parent->position().x, -1000, 0));
    // Must come before ++count: count still points at the drug just dropped, the one obj was
    // showing.
    if (arr && count < static_cast<int32_t>(arr->index.size())) SetDrug(place, arr->index[count]);
    Common::ObjectCommonAnimationWave(at, 1, 0);
    ++count;
    if (count > 2) {
        Common::DelayCallback(0.5f, Action<>(this, [this] { callback.Invoke(); }));
        return;
    }
    first = true;
    if (obj) obj->transform()->SetLocalPosition(Vector3(0, 0.45f, 0));
    SetObj(count);
    Raise();
}

void DrugRoomGame01::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<DrugRoomGame01>("DrugRoomGame01");
    type.Base<BaseLifeCycle>()
        .Field("background", &DrugRoomGame01::background)
        .Field("hand", &DrugRoomGame01::hand)
        .Field("sprites", &DrugRoomGame01::sprites)
        .Field("blank", &DrugRoomGame01::blank)
        .Field("collider", &DrugRoomGame01::collider)
        .Field("parent", &DrugRoomGame01::parent)
        .Field("obj", &DrugRoomGame01::obj)
        .Field("game02", &DrugRoomGame01::game02)
        .Field("game03", &DrugRoomGame01::game03)
        .Field("arr", &DrugRoomGame01::arr)
        .Field("count", &DrugRoomGame01::count);
    // The builder is kept in a variable because BindHandlers adds the input handlers to this same
    // registration.
    UserInputInterface::BindHandlers(type);
}

// ---- the potion shelf ----

int32_t DrugRoomGame02::BottleColour() const {
    // The third colour of the draw, the one SetPotion does not put on the shelf. The held bottle,
    // the shelved bottle and the popup all ask here, which keeps them in one colour. Without a
    // full draw it falls back to 0.
    return arr.size() > 1 && arr[1] && arr[1]->index.size() > 2 ? arr[1]->index[2] : 0;
}

void DrugRoomGame02::SetPotion() {
    if (arr.size() < 2 || !arr[0] || !arr[1]) return;
    // arr[0] draws places and arr[1] colours. With places 2, 0, 1 and colours 1, 2, 0, place 2
    // gets colour 1 and place 0 gets colour 2; place 1 stays free for the bottle of colour 0. With
    // fewer than three entries in either draw, no bottle is set out.
    arr[0]->Init();
    arr[1]->Init();
    if (arr[0]->index.size() < 3 || arr[1]->index.size() < 3) return;
    for (int k = 0; k < 2; ++k) {
        const int32_t place = arr[0]->index[k];
        if (place >= 0 && place < static_cast<int32_t>(collider.size()))
            SetSkin(collider[place].Get(), arr[1]->index[k]);
    }
}

// The skin name and the label picture share one index, so colorName and sprites must be in the
// same order. The label is the skeleton's first child in the scene. An index outside colorName
// changes nothing; one inside it but past the sprites leaves the label blank.
void DrugRoomGame02::SetObjSkin(SkeletonAnimation* sk, int32_t index) {
    if (!sk || index < 0 || index >= static_cast<int32_t>(colorName.size())) return;
    Transform* t = sk->transform();
    if (t->childCount() > 0)
        if (auto* label = t->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>())
            label->sprite = index < static_cast<int32_t>(sprites.size()) ? sprites[index] : nullptr;
    Common::ChangeSkeletonSkin(sk, colorName[index]);
    Common::SetAnimation(sk, "pour_idle_2", true);
}

// Makes the skeleton waiting at a place appear as a standing bottle. The renderer switch is also
// the mark of a filled place that StartBlank reads, so it must go on together with the skin.
void DrugRoomGame02::SetSkin(SkeletonAnimation* sk, int32_t index) {
    if (!sk) return;
    SetObjSkin(sk, index);
    if (sk->transform()->childCount() > 0) sk->transform()->GetChild(0)->gameObject()->SetActive(true);
    sk->rendererEnabled = true;
    if (auto* c = sk->gameObject()->GetComponent<Engine::Collider2D>()) c->SetEnabled(false);
}

void DrugRoomGame02::StartBlank() {
    for (size_t i = 0; i < collider.size() && i < blank.size(); ++i)
        if (collider[i] && !collider[i]->rendererEnabled) Blink(blank[i].Get());
}

void DrugRoomGame02::StopBlank() { Unblink(blank); }

void DrugRoomGame02::Init(SkeletonAnimation* patient, Action<> done) {
    first = true;
    callback = std::move(done);
    pati = patient;
    // The drop at the end of this step hides the bottle, so it is shown again here, and coloured
    // before the zoom brings it in.
    if (obj) obj->gameObject()->SetActive(true);
    SetObjSkin(obj.Get(), BottleColour());
    ShowShelf(background.Get(), 0, Action<>(this, [this] {
                  if (obj)
                      ToolPattern::BringIn(*this, hand.Get(), parent ? parent.Get() : obj->transform(),
                                           obj->transform(), GUIDE_KEY, obj->gameObject());
              }));
}

void DrugRoomGame02::OnClick(GameObject* sender) {
    if (!sender) return;
    ToolPattern::Take(*this, sender->transform(), HELD_SCALE, hand.Get());
    Common::PlaySound("medicine_3_select");
    StartBlank();
}

void DrugRoomGame02::OnDrag(GameObject*) {}

void DrugRoomGame02::OnRelease(GameObject* sender) {
    if (!sender) return;
    StopBlank();
    Transform* bottle = sender->transform();
    const int32_t place = FindPlace(collider, bottle->position());
    if (place < 0) {
        Float(bottle, REST_SCALE);
        return;
    }
    Common::SetUserTouch(sender, false);
    // The bottle shrinks from the held scale to the resting one as it flies, to match those
    // already standing.
    FlyToPlace(bottle, collider[place]->transform()->position(), REST_SCALE, Action<>(this, [this, place] {
                   Transform* at = collider[place]->transform();
                   PlayEffect(PLACED_EFFECT, at->position());
                   Common::PlaySound("medicine_3_set");
                   // The standing bottle appears at the third drawn place, the one SetPotion left
                   // empty. The -1 for a missing draw fails the range check below, so nothing is
                   // shown.
                   const int32_t free = arr.size() > 1 && arr[0] && arr[0]->index.size() > 2 ? arr[0]->index[2] : -1;
                   if (free >= 0 && free < static_cast<int32_t>(collider.size()))
                       SetSkin(collider[free].Get(), BottleColour());
                   // Hidden after SetSkin, in the same call, so the standing bottle replaces the
                   // flown one without a gap.
                   if (obj) obj->gameObject()->SetActive(false);
                   Common::ObjectCommonAnimationWave(at, REST_SCALE, 0);
                   Common::DelayCallback(1, Action<>(this, [this] { callback.Invoke(); }));
               }));
}

void DrugRoomGame02::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<DrugRoomGame02>("DrugRoomGame02");
    type.Base<BaseLifeCycle>()
        .Field("background", &DrugRoomGame02::background)
        .Field("hand", &DrugRoomGame02::hand)
        .Field("blank", &DrugRoomGame02::blank)
        .Field("collider", &DrugRoomGame02::collider)
        .Field("parent", &DrugRoomGame02::parent)
        .Field("obj", &DrugRoomGame02::obj)
        .Field("sprites", &DrugRoomGame02::sprites)
        .Field("arr", &DrugRoomGame02::arr);
    UserInputInterface::BindHandlers(type);
}

// ---- the pouring popup ----

void DrugPopup::SetSkin(SkeletonAnimation* sk, int32_t colour) {
    // Kept even when there is no skeleton to colour, because Pour derives its effect from it.
    index = colour;
    if (sk && game02 && colour >= 0 && colour < static_cast<int32_t>(game02->colorName.size()))
        Common::ChangeSkeletonSkin(sk, game02->colorName[colour]);
}

void DrugPopup::Init(SkeletonAnimation*, Action<> done) {
    first = true;
    callback = std::move(done);
    ShowShelf(background.Get(), 0, Action<>(this, [this] {
                  // Half a second of rest between the end of the zoom and the popup. The colour is
                  // asked for at this late point, after the potion shelf has had its draw, and
                  // goes to bottle, vessel and label alike.
                  Common::DelayCallback(0.5f, Action<>(this, [this] {
                                            const int32_t c = game02 ? game02->BottleColour() : 0;
                                            SetSkin(obj.Get(), c);
                                            SetSkin(postion.Get(), c);
                                            if (obj2 && game02 && c < static_cast<int32_t>(game02->sprites.size()))
                                                obj2->sprite = game02->sprites[c];
                                            PopupAppear(Action<>(this, [this] {
                                                // The holder is shown once the popup has its full
                                                // size, so the bottle does not appear over a window
                                                // that is still growing.
                                                if (parent) parent->gameObject()->SetActive(true);
                                                if (obj)
                                                    ToolPattern::BringIn(
                                                        *this, hand.Get(), parent ? parent.Get() : obj->transform(),
                                                        obj->transform(), GUIDE_KEY, obj->gameObject());
                                            }));
                                        }));
              }));
}

void DrugPopup::PopupAppear(Action<> act) {
    Common::PlaySound("butterfly_bloom_popup");
    FadeSprite(back.Get(), 0.5f, 0.5);
    // With no popup to scale, the follow-up runs at once, as in ShowShelf. Otherwise OutBack
    // carries the scale a little past 1 before it settles.
    if (!popup) {
        act.Invoke();
        return;
    }
    Engine::Tweens::Scale(popup.Get(), 1.0f, 0.5).SetEase(EEase::OutBack).OnComplete(std::move(act));
}

void DrugPopup::PopupDisappear() {
    Common::PlaySound("butterfly_bloom_popup_close");
    FadeSprite(back.Get(), 0, 0.5);
    // Wrapped once so that both ways out, with and without a popup, end the step alike. InBack
    // swells the window slightly before it shrinks to 0.
    Action<> closed(this, [this] { callback.Invoke(); });
    if (!popup) {
        closed.Invoke();
        return;
    }
    Engine::Tweens::Scale(popup.Get(), 0.0f, 0.5).SetEase(EEase::InBack).OnComplete(std::move(closed));
}

void DrugPopup::OnClick(GameObject* sender) {
    if (!sender) return;
    ToolPattern::Take(*this, sender->transform(), 1.2f, hand.Get());
    Common::PlaySound("medicine_2_select");
}

void DrugPopup::OnDrag(GameObject*) {}

void DrugPopup::OnRelease(GameObject* sender) {
    if (!sender) return;
    Transform* bottle = sender->transform();
    auto* vessel = postion ? postion->gameObject()->GetComponent<Engine::Collider2D>() : nullptr;
    if (!ToolPattern::Contains(vessel, bottle->position())) {
        Float(bottle, 1);
        return;
    }
    Common::SetUserTouch(sender, false);
    Engine::Tweens::Scale(bottle, 1.0f, FLY);
    // The pouring spot is fixed relative to the bottle's parent, wherever over the vessel it was
    // dropped. In-quad on x and out-quad on y bend the path: at half time x has covered a quarter
    // of its way and y three quarters. The y move carries the follow-up for the three tweens.
    Engine::Tweens::LocalMoveX(bottle, -1.68f, FLY).SetEase(EEase::InQuad);
    Engine::Tweens::LocalMoveY(bottle, 2.4f, FLY).SetEase(EEase::OutQuad).OnComplete(Action<>(this, [this] {
        Common::DelayCallback(0.2f, Action<>(this, [this] { Pour(); }));
    }));
}

void DrugPopup::Pour() {
    // The pouring effects follow the colours one number up: colour 0 plays effect 1 and colour 2
    // plays effect 3, which keeps them clear of PLACED_EFFECT at 0 and FINAL_EFFECT at 4.
    const int effect = index + 1;
    PlayEffect(effect, Vector3(0, 0.3f, 0));
    // The number is captured by value, so the effect stopped is the one started here. This timer
    // runs on its own and does not wait for the animations.
    Common::DelayCallback(2.5f, Action<>(this, [effect] {
                              if (EffectManager* effects = EffectManager::Instance()) effects->StopEffect(effect);
                          }));
    // A lower sorting order draws the bottle behind things with a higher one while it pours;
    // Poured lifts it to 21 before it leaves.
    if (obj) obj->sortingOrder = 12;
    Common::PlaySound("medicine_2_pour");
    Common::SetSkeletonAnimation(obj.Get(), "pour-pour_idle", true, true);
    // Of the two animations, the vessel's is the one whose end leads on to Poured.
    Common::SetSkeletonAnimation(postion.Get(), "pour-pour_idle", false, false, Action<>(this, [this] { Poured(); }));
}

void DrugPopup::Poured() {
    if (obj) obj->sortingOrder = 21;
    Common::SetAnimation(postion.Get(), "pour_idle", true);
    Common::PlaySound(ObjectHand::DISAPPEAR_KEY);
    // The rest runs as a chain: the bottle leaves and is hidden, the label turns upright and flies
    // to its parent's origin, the vessel waves, and a second later the popup closes. The label's
    // eases are the reverse of the bottle's, so x leads and y follows.
    Common::GoToOutSide(
        Tr(obj), 1, 10, 0.8f, Action<>(this, [this] {
            if (obj) obj->gameObject()->SetActive(false);
            Transform* label = Tr(obj2);
            if (!label) return;
            Engine::Tweens::LocalRotateZ(label, 0, FLY);
            Engine::Tweens::LocalMoveX(label, 0, FLY).SetEase(EEase::OutQuad);
            Engine::Tweens::LocalMoveY(label, 0, FLY).SetEase(EEase::InQuad).OnComplete(Action<>(this, [this] {
                Common::PlaySound("medicine_2_close");
                Common::ObjectCommonAnimationWave(Tr(postion), 1, 0);
                Common::DelayCallback(1, Action<>(this, [this] { PopupDisappear(); }));
            }));
        }));
}

void DrugPopup::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<DrugPopup>("DrugPopup");
    type.Base<BaseLifeCycle>()
        .Field("background", &DrugPopup::background)
        .Field("back", &DrugPopup::back)
        .Field("popup", &DrugPopup::popup)
        .Field("hand", &DrugPopup::hand)
        .Field("postion", &DrugPopup::postion)
        .Field("parent", &DrugPopup::parent)
        .Field("obj", &DrugPopup::obj)
        .Field("obj2", &DrugPopup::obj2)
        .Field("game02", &DrugPopup::game02)
        .Field("index", &DrugPopup::index);
    UserInputInterface::BindHandlers(type);
}

// ---- the pill stickers ----

void DrugRoomGame03::SetPill() {
    // Mixes pills and stickers by two separate draws, so a sticker's position gives no hint of its
    // pill's. If rand[0] has 2 at position 0, the first pill goes under the third child of
    // pillParent.
    if (rand.size() < 2 || !rand[0] || !rand[1] || !pillParent || !spriteParent || !posParent) return;
    rand[0]->Init();
    rand[1]->Init();
    if (rand[0]->index.size() < STICKERS || rand[1]->index.size() < STICKERS) return;
    // Taken from the end, so the holder's own order is not disturbed by the moves.
    for (int k = STICKERS - 1; k >= 0; --k) {
        if (k >= spriteParent->childCount()) continue;
        const int32_t to = rand[0]->index[k];
        if (to < 0 || to >= pillParent->childCount()) continue;
        Transform* pill = spriteParent->GetChild(k);
        pill->SetParent(pillParent->GetChild(to));
        // A zero local position puts the pill exactly on its new parent; without it the pill would
        // not sit at the place it was given.
        pill->SetLocalPosition(Vector3::zero);
    }
    // The stickers come from a list, not from a parent's children, so moving one does not shift
    // the others. The zero local position set here is also the home that OnRelease sends a missed
    // sticker back to.
    for (int k = STICKERS - 1; k >= 0; --k) {
        const int32_t to = rand[1]->index[k];
        if (k >= static_cast<int>(stickers.size()) || !stickers[k] || to < 0 || to >= posParent->childCount()) continue;
        stickers[k]->SetParent(posParent->GetChild(to));
        stickers[k]->SetLocalPosition(Vector3::zero);
    }
}

void DrugRoomGame03::SetUserTouch(bool value) {
    for (const auto& s : stickers)
        if (s) Common::SetUserTouch(s->gameObject(), value);
}

void DrugRoomGame03::PlayTouchGuide(const std::string& soundId) {
    // The old guide is ended before a new one starts, so two never pull at the same holder.
    // Rewinding comes first, as a killed sequence can no longer bring the scale back to where it
    // began.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
    if (posParent)
        sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(posParent.Get(), soundId, ToolPattern::GUIDE_INTERVAL,
                                                              true, ToolPattern::GUIDE_WAIT, -1);
}

void DrugRoomGame03::StopTouchGuide() { sequenceGuide.Kill(); }

void DrugRoomGame03::Init(SkeletonAnimation* pati, Action<> done) {
    first = true;
    count = 0;
    callback = std::move(done);
    patient = pati;
    ShowShelf(background.Get(), PILL_SHELF, Action<>(this, [this] {
                  Common::PlaySound("medicine_4_sticker_appear");
                  if (!objParent || !stickerPos) return;
                  // Touch is given after the holder has arrived and its wave is over, so no
                  // sticker can be pulled off while it is still moving in.
                  Common::GoToOutSide2(objParent.Get(), stickerPos->position(), 0.8f, Action<>(this, [this] {
                                           Common::ObjectWave(posParent.Get(), 0.2f, 1, Action<>(this, [this] {
                                                                  PlayTouchGuide(GUIDE_KEY);
                                                                  SetUserTouch(true);
                                                              }));
                                       }));
              }));
}

void DrugRoomGame03::OnClick(GameObject* sender) {
    if (!sender) return;
    Common::PlaySound("medicine_4_sticker_select");
    // Forgets the last hit; OnRelease takes any value from 0 up as a match.
    collIndex = -1;
    StopTouchGuide();
    // One above the 22 a sticker gets on its return, so the held one is drawn over those at rest.
    if (auto* picture = sender->GetComponent<SpriteRenderer>()) picture->sortingOrder = 23;
    Common::SetScale(sender->transform(), 1.2f);
}

void DrugRoomGame03::OnDrag(GameObject*) {}

void DrugRoomGame03::OnRelease(GameObject* sender) {
    if (!sender || !pillParent) return;
    Common::SetUserTouch(sender, false);
    Transform* sticker = sender->transform();
    const std::string& name = sender->name();
    for (int i = 0; i < pillParent->childCount(); ++i) {
        Transform* place = pillParent->GetChild(i);
        if (place->childCount() == 0) continue;
        Transform* pill = place->GetChild(0);
        // A pill fits when its name contains the sticker's name, so no sticker's name may be part
        // of another pill's name: "a" would fit "ab" as well. The name is tested before the
        // position, which makes a drop on the wrong pill a plain miss.
        if (pill->gameObject()->name().find(name) == std::string::npos) continue;
        if (!ToolPattern::Contains(pill->gameObject()->GetComponent<Engine::Collider2D>(), sticker->position()))
            continue;
        collIndex = i;
        break;
    }
    if (collIndex >= 0) {
        Stuck(collIndex, sticker);
        return;
    }
    Common::PlaySound("medicine_4_sticker_put");
    Common::SetScale(sticker, 1);
    // Held as a Ref because the twist and the flight take 0.8 s together, and the sticker may be
    // destroyed meanwhile; both actions test it before use.
    Engine::Ref<Transform> back(sticker);
    Engine::Tweens::LocalRotateZ(sticker, 6, 0.5).SetEase(curve).OnComplete(Action<>(this, [this, back] {
        if (!back) return;
        Engine::Tweens::LocalMoveX(back.Get(), 0, FLY).SetEase(EEase::InQuad);
        Engine::Tweens::LocalMoveY(back.Get(), 0, FLY).SetEase(EEase::OutQuad).OnComplete(Action<>(this, [this, back] {
            if (!back) return;
            // Touch comes back once the sticker is home, so it cannot be caught on the way. The
            // guide, stopped by OnClick, starts again here.
            Common::SetUserTouch(back->gameObject(), true);
            if (auto* picture = back->gameObject()->GetComponent<SpriteRenderer>()) picture->sortingOrder = 22;
            PlayTouchGuide(GUIDE_KEY);
        }));
    }));
}

void DrugRoomGame03::Stuck(int32_t pillIndex, Transform* sticker) {
    Transform* place = pillParent->GetChild(pillIndex);
    Transform* pill = place->GetChild(0);
    PlayEffect(PLACED_EFFECT, pill->position());
    if (pill->childCount() > 0) {
        // Relies on the order in the scene: the pill's first child holds the two looks, the bare
        // one at 0 and the finished one at 1. With fewer children the look stays and the sticker
        // still counts.
        Transform* looks = pill->GetChild(0);
        if (looks->childCount() > 1) {
            looks->GetChild(0)->gameObject()->SetActive(false);
            looks->GetChild(1)->gameObject()->SetActive(true);
        }
    }
    // Hiding the slot hides the sticker too, as SetPill made it the slot's child; the pill's
    // second look takes over.
    if (Transform* slot = sticker->parent()) slot->gameObject()->SetActive(false);
    Common::ObjectCommonAnimationWave(place, 1, 0);
    Common::PlaySound("medicine_4_pill");
    ++count;
    if (count < STICKERS) {
        PlayTouchGuide(GUIDE_KEY);
        return;
    }
    // The offers are withdrawn as soon as the last sticker sits, before the closing animations.
    // The experience follows when the callback reaches DrugRoomStage.
    GameData::Instance()->ClearMinigameData();
    Common::PlaySound("medicine_4_sticker_disappear");
    Common::GoToOutSide(objParent.Get(), 1, 10, 0.8f, Action<>(this, [this] {
                            if (objParent) objParent->gameObject()->SetActive(false);
                            if (background) {
                                // Undoes ShowShelf: scale from 1.5 to 1 and height back to 0 in
                                // the same half second. The final effect then has 2.5 s before the
                                // step ends.
                                Engine::Tweens::Scale(background.Get(), 1.0f, ZOOM_TIME);
                                Engine::Tweens::MoveY(background.Get(), 0, ZOOM_TIME);
                            }
                            PlayEffect(FINAL_EFFECT, Vector3::zero);
                            Common::DelayCallback(2.5f, Action<>(this, [this] { callback.Invoke(); }));
                        }));
}

// count and collIndex can be loaded from data, but Init sets count to 0 and OnClick sets collIndex
// to -1, so the loaded values do not affect play.
void DrugRoomGame03::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<DrugRoomGame03>("DrugRoomGame03");
    type.Base<BaseLifeCycle>()
        .Field("background", &DrugRoomGame03::background)
        .Field("objParent", &DrugRoomGame03::objParent)
        .Field("pillParent", &DrugRoomGame03::pillParent)
        .Field("spriteParent", &DrugRoomGame03::spriteParent)
        .Field("posParent", &DrugRoomGame03::posParent)
        .Field("stickers", &DrugRoomGame03::stickers)
        .Field("stickerPos", &DrugRoomGame03::stickerPos)
        .Field("curve", &DrugRoomGame03::curve)
        .Field("rand", &DrugRoomGame03::rand)
        .Field("count", &DrugRoomGame03::count)
        .Field("collIndex", &DrugRoomGame03::collIndex);
    UserInputInterface::BindHandlers(type);
}
