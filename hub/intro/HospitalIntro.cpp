/*
 * Runs the hospital's opening in three stages: dressing two doctors, packing a medical box, and a
 * run-in that ends in the lobby. SetStage shows one stage object and Init starts it; from there
 * the stages advance through chains of tween and animation callbacks, while the click and release
 * methods, bound by name, handle the items the player drags. currentStage and currentStep hold the
 * progress, and callers set currentStage before they switch. Callbacks of the first two stages ask
 * Still with their stage number before carrying on, because the skip button can move the stage
 * while they are pending.
 */
#include "hub/intro/HospitalIntro.h"

#include <charconv>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/Extension.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/common/SpriteFade.h"
#include "stage/framework/GameData.h"
#include "stage/tools/EffectManager.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::SkeletonAnimation;
using Engine::Transform;
using Engine::Vector3;
using Tovix::Module::Sound::SoundManager;

namespace {

constexpr const char* BGM_KEY = "bgm_intro";
constexpr const char* DOCTOR_IN_KEY = "intro_pemo_in";
constexpr const char* DRESSING_NARRATION = "narr_hospital_002";
constexpr const char* BOX_NARRATION = "narr_hospital_003";
constexpr const char* RUN_IN_NARRATION = "narr_hospital_004";
constexpr const char* CLOTHING_GUIDE = "intro_tools_guide";
constexpr const char* BOX_GUIDE = "intro_medical_box_guide_01";
// Indexed by doctor: the first doctor's sound, then the second's.
constexpr const char* JOY_KEYS[] = {"intro_pemo_joy", "intro_rask_joy"};
constexpr int DRESS_EFFECT = 0;
constexpr int PACK_EFFECT = 1;
constexpr int RUN_IN_EFFECT = 2;

void Play(const std::string& key) { SoundManager::Instance()->Extension()->Play(key); }

// Gives null for an index outside the list as well as for an empty reference, so callers can pass
// -1 or a number taken from an object's name and need just one null check.
template <class T>
T* At(const std::vector<Engine::Ref<T>>& list, int32_t i) {
    return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i].Get() : nullptr;
}

// The whole number an object is named by.
std::optional<int32_t> NameNumber(const GameObject* obj) {
    const std::string& name = obj->name();
    int32_t value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be the number: "3" gives 3, while "3a", " 3", an empty name or a value
    // too large for 32 bits gives nothing.
    if (error != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
    return value;
}

Engine::SpriteRenderer* RendererOf(Transform* t) {
    return t ? t->gameObject()->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

void SetOrder(Transform* t, int order) {
    if (Engine::SpriteRenderer* r = RendererOf(t)) r->sortingOrder = order;
}

// Back to the slot's origin, x and y each with its own ease.
void SlideBack(Transform* item, Action<> then) {
    // The two eases bend the path: halfway through the time, x has covered three quarters of its
    // way and y one quarter. Both tweens last equally long, so the callback hangs on y alone and
    // runs once.
    Engine::Tweens::LocalMoveX(item, 0, HospitalIntro::SLIDE_BACK).SetEase(EEase::OutQuad);
    Engine::Tweens::LocalMoveY(item, 0, HospitalIntro::SLIDE_BACK).SetEase(EEase::InQuad).OnComplete(std::move(then));
}

}  // namespace

// Bit i stands for PARTS[i]. Parts are joined in the order of PARTS, so the name doesn't depend on
// the order in which clothes were put on: 3 gives the first two parts with "_" between them, 2 the
// second part alone, 0 an empty name.
std::string HospitalIntro::SkinOf(int32_t bits) {
    std::string skin;
    for (size_t i = 0; i < PARTS.size(); ++i) {
        if ((bits & (1 << i)) == 0) continue;
        if (!skin.empty()) skin += "_";
        skin += PARTS[i];
    }
    return skin;
}

SkeletonAnimation* HospitalIntro::Doctor(int32_t index) const { return At(stage01Skeleton, index); }
Transform* HospitalIntro::ItemHolder(int32_t index) const { return At(stage01ItemParent, index); }

void HospitalIntro::Awake() {
    SoundManager* sounds = SoundManager::Instance();
    // The table has to be in place before the first key is played.
    sounds->InitSoundSourceData(soundSourceData);
    sounds->Extension()->Play(BGM_KEY);
}

// currentStage is a registered field, so scene data can open the intro at a later stage.
void HospitalIntro::Start() { SetStage(currentStage); }

void HospitalIntro::OnDestroy() {
    Engine::Tweens::KillAll();
    // Exist is asked first, since the manager may already be gone when the scene is torn down.
    if (SoundManager::Exist()) SoundManager::Instance()->StopAll();
}

// Doesn't write currentStage: callers set it beforehand, as ChangeTouchAble, called from Init,
// reads it to pick the items. An index without a stage hides all of them and ends in Init's error
// log.
void HospitalIntro::SetStage(int32_t index) {
    for (size_t i = 0; i < stages.size(); ++i)
        if (GameObject* stage = stages[i].Get()) stage->SetActive(static_cast<int32_t>(i) == index);
    Init(index);
}

void HospitalIntro::Init(int32_t index) {
    ChangeTouchAble(false);
    StopTouchGuide();
    SetSkipButton();
    switch (index) {
        case 0:
            currentStep = 0;
            InitStage01();
            break;
        case 1: {
            // Each slot in turn trades its item with a slot drawn from all five.
            const int32_t n = static_cast<int32_t>(stage02Items.size());
            for (int32_t i = 0; i < n; ++i) {
                const int32_t j = Engine::Random::Range(0, n);
                Transform* a = At(stage02Items, i);
                Transform* b = At(stage02Items, j);
                if (j == i || !a || !b || a->childCount() == 0 || b->childCount() == 0) continue;
                Transform* itemA = a->GetChild(0);
                Transform* itemB = b->GetChild(0);
                // Without keeping the world position, the item takes its place relative to the new
                // slot.
                itemA->SetParent(b, false);
                itemB->SetParent(a, false);
                // The item must be the slot's first child, because the code finds it with
                // GetChild(0) here and in ChangeTouchAble.
                itemA->SetSiblingIndex(0);
                itemB->SetSiblingIndex(0);
            }
            for (const auto& slot : stage02Items) {
                if (!slot || slot->childCount() == 0) continue;
                Transform* item = slot->GetChild(0);
                // The slot's origin is also where SlideBack returns a misplaced item.
                item->SetLocalPosition(Vector3::zero);
                item->SetLocalEulerAngles(Vector3::zero);
            }
            Common::DelayCallback(BOX_OPEN_WAIT, Action<>(this, [this] {
                                      if (Still(1)) InitStage02();
                                  }));
            break;
        }
        case 2:
            InitStage03();
            break;
        default:
            Engine::Debug::LogError("HospitalIntro: no stage " + std::to_string(index));
            break;
    }
}

void HospitalIntro::ChangeStage(int32_t index) {
    // The switch happens in the fade's callback, so the old stage stays in place until the fade
    // calls back.
    Common::FadeInWithWhite(Action<>(this, [this, index] { SetStage(index); }));
}

// Turns the colliders of the current stage's items on or off; the run-in has none to turn. It is
// off while a released item travels by itself, so that it can't be grabbed halfway.
void HospitalIntro::ChangeTouchAble(bool value) {
    auto enable = [value](Transform* item) {
        // Items in a hidden slot or holder are passed over, so clothes already worn, things
        // already packed and the other doctor's items are left as they are.
        if (!item || !item->gameObject()->activeInHierarchy()) return;
        if (auto* collider = item->gameObject()->GetComponent<Engine::Collider2D>()) collider->SetEnabled(value);
    };
    if (currentStage == 0) {
        for (const auto& item : stage01Items) enable(item.Get());
    } else if (currentStage == 1) {
        for (const auto& slot : stage02Items)
            if (slot && slot->childCount() > 0) enable(slot->GetChild(0));
    }
}

void HospitalIntro::SetSkipButton() {
    // The key is set once the run-in has begun, so the button stays hidden until the intro has got
    // that far at least once.
    if (GameObject* button = skipButton.Get()) button->SetActive(Common::GetPrefsData(INTRO_SKIP_KEY) != 0);
}

void HospitalIntro::SkipButton() {
    // The run-in has no stage after it, so there the button does nothing.
    if (currentStage > 1) return;
    currentStage += 1;
    ChangeStage(currentStage);
}

void HospitalIntro::PlayTouchGuide(const std::string& soundId) {
    // sequenceGuide holds one guide at a time; a guide replaced without being stopped could no
    // longer be reached.
    StopTouchGuide();
    sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(Common::Transforms(stage02Items), soundId, GUIDE_INTERVAL,
                                                          GUIDE_WAIT, -1);
}

void HospitalIntro::StopTouchGuide() {
    // Rewinding first puts the items back to the size the guide found them in; a kill alone would
    // leave them as they were in mid wave.
    sequenceGuide.Rewind();
    sequenceGuide.Kill();
}

// ---- dressing ----

void HospitalIntro::InitStage01() {
    // Runs once per doctor, with currentStep 0 and then 1, so the count of clothes starts afresh
    // for each.
    count = 0;
    for (size_t i = 0; i < stage01Skeleton.size(); ++i)
        if (SkeletonAnimation* doctor = stage01Skeleton[i].Get())
            doctor->gameObject()->SetActive(static_cast<int32_t>(i) == currentStep);
    for (size_t i = 0; i < stage01ItemParent.size(); ++i)
        if (Transform* holder = stage01ItemParent[i].Get())
            holder->gameObject()->SetActive(static_cast<int32_t>(i) == currentStep);
    SkeletonAnimation* doctor = Doctor(currentStep);
    Transform* point = At(startAndEndPoints, 0);
    if (!doctor || !point) {
        Engine::Debug::LogError("HospitalIntro: no doctor " + std::to_string(currentStep) + " or dressing spot");
        return;
    }
    Common::SetAnimation(doctor, "clothing/walk_r", true);
    Play(DOCTOR_IN_KEY);
    // The narration explains the task, so it is played for the first doctor and not repeated for
    // the second.
    if (currentStep == 0) Play(DRESSING_NARRATION);
    Engine::Tweens::MoveX(doctor->transform(), point->position().x, WALK_IN).OnComplete(Action<>(this, [this, doctor] {
        if (!Still(0)) return;
        Common::SetAnimation(doctor, "clothing/idle", true);
        ChangeTouchAble(true);
        if (door) door->SetAnimation(0, "opne", false);
        Play("intro_cabinet_open");
    }));
    sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(ItemHolder(currentStep), CLOTHING_GUIDE, GUIDE_INTERVAL, true,
                                                          GUIDE_WAIT, -1);
}

void HospitalIntro::Stage01OnItemClick(GameObject* sender) {
    if (!sender) return;
    // Stopped before the item is enlarged, because rewinding the guide afterwards could undo the
    // held size.
    StopTouchGuide();
    SetOrder(sender->transform(), HELD_ORDER);
    Common::SetScale(sender->transform(), HELD_SCALE);
    Play("intro_tools_select");
}

// Index of the first doctor whose box contains the point, or -1 when there is none; a doctor
// without a box collider can't be hit.
int32_t HospitalIntro::DoctorAt(const Vector3& point) const {
    for (size_t d = 0; d < stage01Skeleton.size(); ++d) {
        SkeletonAnimation* doctor = stage01Skeleton[d].Get();
        auto* area = doctor ? doctor->gameObject()->GetComponent<Engine::BoxCollider2D>() : nullptr;
        if (area && area->bounds().Contains(point)) return static_cast<int32_t>(d);
    }
    return -1;
}

// Lets a returned item swing on its peg. Numbers start at 1 for pegs, but the holder's children
// are indexed by the number itself: item 2 uses hanger[1] and the holder's child 2, so the holder
// needs at least three children.
void HospitalIntro::HangUp(Transform* item, int32_t value) {
    Transform* peg = At(hanger, value - 1);
    Transform* holder = ItemHolder(currentStep);
    if (!peg || !holder || value >= holder->childCount()) {
        // With no peg or slot to use, the item is still released properly: its drawing order is
        // restored and touch comes back on.
        SetOrder(item, CLOTHING_ORDER);
        ChangeTouchAble(true);
        return;
    }
    // Keeps its world position, so the item doesn't jump, and as the peg's child it turns with the
    // peg.
    item->SetParent(peg, true);
    // Held as references, because item or slot may be destroyed before the swing ends; the
    // callback checks both.
    Engine::Ref<Transform> back(holder->GetChild(value));
    Engine::Ref<Transform> hung(item);
    auto swing = Engine::Tweens::LocalRotateZ(peg, HANGER_ANGLE, HANGER_SWING);
    if (!curve.empty()) swing.SetEase(curve[0]);
    swing.OnComplete(Action<>(this, [this, back, hung] {
        if (!hung) return;
        // A successful drop hides the item's parent, so the item has to be back under its slot by
        // then; left on the peg, it would take the peg with it.
        if (back) hung->SetParent(back.Get(), true);
        SetOrder(hung.Get(), CLOTHING_ORDER);
        if (Still(0)) ChangeTouchAble(true);
    }));
}

void HospitalIntro::Stage01OnItemRelease(GameObject* sender) {
    if (!sender) return;
    ChangeTouchAble(false);
    StopTouchGuide();
    sequenceGuide = Common::ObjectTouchGuideWaitScaleWave(ItemHolder(currentStep), CLOTHING_GUIDE, GUIDE_INTERVAL, true,
                                                          GUIDE_WAIT, -1);
    Transform* item = sender->transform();
    Common::SetScale(item, 1);
    const std::optional<int32_t> named = NameNumber(sender);
    if (!named)
        Engine::Debug::LogError("HospitalIntro: the clothing item " + sender->name() + " is named by no number");
    // An item without a number gets 0, which neither hangs on a peg nor counts as clothing; it is
    // sent back below even when dropped on a doctor.
    const int32_t value = named.value_or(0);
    const int32_t d = DoctorAt(item->position());
    Play("intro_tools_put");
    if (d < 0 || !named) {
        Engine::Ref<Transform> held(item);
        SlideBack(item, Action<>(this, [this, held, value] {
                      if (!held) return;
                      // Items 1 to 3 have a peg to swing on; others are done once they are back in
                      // the slot.
                      if (value > 0 && value < 4) {
                          HangUp(held.Get(), value);
                          return;
                      }
                      SetOrder(held.Get(), CLOTHING_ORDER);
                      if (Still(0)) ChangeTouchAble(true);
                  }));
        return;
    }
    count += 1;
    // Hidden before touch comes back on, so the worn item is passed over by ChangeTouchAble and
    // can't be put on twice.
    if (Transform* slot = item->parent()) slot->gameObject()->SetActive(false);
    ChangeTouchAble(true);
    // The number serves as a bit, so each item must be named by a power of two: 1 and then 2 make
    // 3, from which SkinOf builds the skin with the first two parts.
    itemState[d] += value;
    SkeletonAnimation* doctor = Doctor(d);
    Common::ChangeSkeletonSkin(doctor, SkinOf(itemState[d]));
    if (EffectManager* effects = EffectManager::Instance())
        effects->PlayEffect(DRESS_EFFECT, doctor->transform()->position());
    Play(JOY_KEYS[d == 0 ? 0 : 1]);
    // The third item was the last, so the guide restarted at the top of this method has nothing
    // left to point at.
    if (count > 2) StopTouchGuide();
    // The state is read when the joy animation ends, not when the item lands, so clothes put on in
    // the meantime count towards DRESSED.
    Common::SetSkeletonAnimation(doctor, "clothing/joy-clothing/idle", true, true, Action<>(this, [this, d] {
                                     if (Still(0) && itemState[d] == DRESSED) EndStage01();
                                 }));
}

void HospitalIntro::EndStage01() {
    ChangeTouchAble(false);
    if (door) door->SetAnimation(0, "close", false);
    Play("intro_cabinet_close");
    Common::ObjectCommonAnimationWave(cabinet.Get(), 0.95f, 0.5f);
    SkeletonAnimation* doctor = Doctor(currentStep);
    Transform* exit = At(startAndEndPoints, 1);
    if (!doctor || !exit) return;
    Common::SetAnimation(doctor, "clothing/walk_r", true);
    Play(DOCTOR_IN_KEY);
    Engine::Tweens::MoveX(doctor->transform(), exit->position().x, WALK_OUT).OnComplete(Action<>(this, [this] {
        if (!Still(0)) return;
        // The first doctor's exit brings in the second within the same stage, with no fade; the
        // second doctor's exit leads to the medical box.
        if (currentStep == 0) {
            currentStep = 1;
            InitStage01();
            return;
        }
        currentStage = 1;
        ChangeStage(1);
    }));
}

// ---- the medical box ----

void HospitalIntro::InitStage02() {
    ChangeTouchAble(false);
    Play(BOX_NARRATION);
    Play("intro_medical_box_open");
    // Touch and guide wait for the wave to end, since the wave animates the same items the player
    // would pick up.
    Action<> opened(this, [this] {
        if (!Still(1)) return;
        Common::ObjectWave(Common::Transforms(stage02Items), 0.2f, 1, Action<>(this, [this] {
                               if (!Still(1)) return;
                               ChangeTouchAble(true);
                               PlayTouchGuide(BOX_GUIDE);
                           }));
    });
    // Without a cover there is no animation to wait for, so the next step runs at once and the box
    // can still be packed.
    if (!bagCover) {
        opened.Invoke();
        return;
    }
    Common::SetSkeletonAnimation(bagCover.Get(), "opne", false, false, std::move(opened));
}

void HospitalIntro::Stage02OnItemClick(GameObject* sender) {
    if (!sender) return;
    Play("intro_medical_box_select");
    StopTouchGuide();
    Transform* item = sender->transform();
    SetOrder(item, HELD_ORDER);
    item->SetLocalEulerAngles(Vector3::zero);
    Common::SetScale(item, HELD_SCALE);
    // An item not named by a number passes -1, which finds no place and lights nothing.
    Stage02ActiveShadow(NameNumber(sender).value_or(-1), true);
}

// Ids start at 1, places at 0: item 3 lights stage02Goal[2].
void HospitalIntro::Stage02ActiveShadow(int32_t id, bool value) {
    Transform* place = At(stage02Goal, id - 1);
    Engine::SpriteRenderer* highlight = RendererOf(place);
    if (!highlight) return;
    if (value) {
        // Loops back and forth without end, until the item's release turns it off.
        FadeSprite(highlight, 1, HIGHLIGHT_FADE).SetLoops(-1, Engine::ELoopType::Yoyo);
        return;
    }
    // Killing the tween leaves the highlight at whatever strength it had, so it is then made fully
    // transparent by hand.
    Engine::Tweens::KillTarget(highlight);
    highlight->color = Engine::Color(1, 1, 1, 0);
}

// A place accepts an item only when their names are equal and the point lies in its box. The
// search goes on after a miss, so several places may share a name. Returns the index, or -1.
int32_t HospitalIntro::PlaceAt(const std::string& name, const Vector3& point) const {
    for (size_t i = 0; i < stage02Goal.size(); ++i) {
        Transform* place = stage02Goal[i].Get();
        if (!place || place->gameObject()->name() != name) continue;
        auto* area = place->gameObject()->GetComponent<Engine::BoxCollider2D>();
        if (area && area->bounds().Contains(point)) return static_cast<int32_t>(i);
    }
    return -1;
}

void HospitalIntro::Stage02OnItemRelease(GameObject* sender) {
    if (!sender) return;
    ChangeTouchAble(false);
    Stage02ActiveShadow(NameNumber(sender).value_or(-1), false);
    Transform* item = sender->transform();
    const int32_t i = PlaceAt(sender->name(), item->position());
    if (i >= 0) {
        Play("intro_medical_box_put_02");
        ChangeTouchAble(true);
        if (Transform* slot = item->parent()) slot->gameObject()->SetActive(false);
        Transform* place = stage02Goal[i].Get();
        // The place's first child appears in the box in place of the dragged item, whose slot has
        // just been hidden.
        if (place->childCount() > 0) place->GetChild(0)->gameObject()->SetActive(true);
        if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(PACK_EFFECT, place->position());
        bool left = false;
        // A slot still shown holds an unpacked item. The slot of the item just packed is already
        // hidden, so after the last one none is left and the stage ends.
        for (const auto& slot : stage02Items) left = left || (slot && slot->gameObject()->activeSelf());
        if (left) {
            PlayTouchGuide(BOX_GUIDE);
        } else {
            EndStage02();
        }
        return;
    }
    Play("intro_medical_box_put_01");
    // The item goes back at normal size; its turn takes as long as the slide, so both end
    // together.
    Common::SetScale(item, 1);
    Engine::Tweens::LocalRotateZ(item, 0, SLIDE_BACK).SetEase(EEase::Linear);
    Engine::Ref<Transform> held(item);
    SlideBack(item, Action<>(this, [this, held] {
                  // Restored even if the stage has moved on; SetOrder ignores an item that has
                  // been destroyed. Touch and guide return only while the box is still being
                  // packed.
                  SetOrder(held.Get(), BOX_ITEM_ORDER);
                  if (!Still(1)) return;
                  ChangeTouchAble(true);
                  PlayTouchGuide(BOX_GUIDE);
              }));
}

// A chain in which each step starts from the end of the one before: the bag moves to the middle,
// the packed things wave, this object slides to the origin, the cover closes, and the fade to the
// run-in begins. Each callback checks the stage again, since a skip may fall between two steps.
void HospitalIntro::EndStage02() {
    if (!bag) return;
    Engine::Tweens::MoveX(bag.Get(), 0, BOX_TO_MIDDLE).OnComplete(Action<>(this, [this] {
        if (!Still(1)) return;
        Play("intro_medical_box_particle");
        if (halo) halo->SetActive(true);
        Common::ObjectWave(
            Common::Transforms(stage02Goal), 0.2f, 1, Action<>(this, [this] {
                if (!Still(1)) return;
                Engine::Tweens::Move(transform(), Vector3::zero, PAN_TO_ORIGIN).OnComplete(Action<>(this, [this] {
                    if (!Still(1)) return;
                    Common::PlaySound("intro_medical_box_close", CLOSE_SOUND_DELAY);
                    if (bagCover) bagCover->SetAnimation(0, "close", false);
                    Common::ObjectCommonAnimationWave(bag.Get(), 1, 0.5f, Action<>(this, [this] {
                                                          if (!Still(1)) return;
                                                          currentStage = 2;
                                                          ChangeStage(2);
                                                      }));
                }));
            }));
    }));
}

// ---- the run-in ----

void HospitalIntro::InitStage03() {
    // Written as soon as the run-in starts, so leaving early still counts. Init has already set
    // the skip button by now, so the change shows the next time a stage starts.
    Common::SetPrefsData(INTRO_SKIP_KEY, 1);
    Play("intro_mirafu_in");
    for (size_t i = 0; i < stage03skeleton.size(); ++i) {
        SkeletonAnimation* runner = stage03skeleton[i].Get();
        // Runners and end positions are paired by index; a runner without a position stays where
        // it is.
        Transform* to = At(stage03Position, static_cast<int32_t>(i));
        if (!runner || !to) continue;
        Common::SetAnimation(runner, "ending/run_r", true);
        Engine::Tweens::MoveX(runner->transform(), to->position().x, RUN_IN).OnComplete(Action<>(this, [runner] {
            if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(RUN_IN_EFFECT, Vector3::zero);
            Common::PlaySound(RUN_IN_NARRATION);
            Common::SetAnimation(runner, "ending/pose", true);
        }));
    }
    // Counted from the start of the run, not from its end, so it has to be longer than RUN_IN for
    // the closing pose to be seen.
    Common::DelayCallback(LEAVE_AFTER_RUN, Action<>(this, [this] { GoToNextScene(); }));
}

void HospitalIntro::GoToNextScene() {
    // The lobby's name is read when the fade calls back, not when it starts.
    Common::JustFadeInWhite(Action<>(this, [] { Engine::SceneManager::LoadScene(GameData::Instance()->Lobby); }));
}

// Scene data and item events refer to members by these strings, so a renamed member must keep its
// string, or the data must change with it.
void HospitalIntro::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<HospitalIntro>("HospitalIntro")
        .Base<Engine::Behaviour>()
        .Field("stages", &HospitalIntro::stages)
        .Field("soundSourceData", &HospitalIntro::soundSourceData)
        .Field("curve", &HospitalIntro::curve)
        .Field("skipButton", &HospitalIntro::skipButton)
        .Field("stage01Skeleton", &HospitalIntro::stage01Skeleton)
        .Field("door", &HospitalIntro::door)
        .Field("cabinet", &HospitalIntro::cabinet)
        .Field("startAndEndPoints", &HospitalIntro::startAndEndPoints)
        .Field("stage01ItemParent", &HospitalIntro::stage01ItemParent)
        .Field("stage01Items", &HospitalIntro::stage01Items)
        .Field("hanger", &HospitalIntro::hanger)
        .Field("bagCover", &HospitalIntro::bagCover)
        .Field("bag", &HospitalIntro::bag)
        .Field("stage02Items", &HospitalIntro::stage02Items)
        .Field("stage02Goal", &HospitalIntro::stage02Goal)
        .Field("halo", &HospitalIntro::halo)
        .Field("stage03skeleton", &HospitalIntro::stage03skeleton)
        .Field("stage03Position", &HospitalIntro::stage03Position)
        .Field("currentStage", &HospitalIntro::currentStage)
        .Method<GameObject*>("Stage01OnItemClick", &HospitalIntro::Stage01OnItemClick)
        .Method<GameObject*>("Stage01OnItemRelease", &HospitalIntro::Stage01OnItemRelease)
        .Method<GameObject*>("Stage02OnItemClick", &HospitalIntro::Stage02OnItemClick)
        .Method<GameObject*>("Stage02OnItemRelease", &HospitalIntro::Stage02OnItemRelease)
        .Method("SkipButton", &HospitalIntro::SkipButton);
}
