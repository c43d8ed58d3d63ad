/*
 * Runs a shooting step in which a hand-held gun clears viruses from a set of slots. Init dresses
 * and hides the viruses, shows a first few in shuffled order and has the hand bring the gun. Press
 * and release only set `isClick` and the gun's look; Update does the hit test each frame and calls
 * Kill once the beam has stayed on target long enough. Kill brings in replacements and, after the
 * last virus, schedules both Finish and the step's callback.
 */
#include "treatments/virus/CureGun.h"

#include <numeric>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/tools/Background.h"
#include "stage/tools/EffectManager.h"
#include "stage/tools/ObjectHand.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/virus/VirusSound.h"

using Engine::Action;
using Engine::EEase;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

using VirusSound::Play;

namespace {

// The farthest a virus drifts from its place on each axis, in its slot's local units.
constexpr float SWAY = 0.2f;
// Seconds for a virus to pop in, and also for a dying one to shrink away.
constexpr float APPEAR = 0.8f;
}  // namespace

// Maps the virus kind to the number of its death effect; -1 stands for no effect, and Kill then
// plays none.
int CureGun::KillEffect(int kind) {
    switch (kind) {
        case 0:
            return 7;
        case 1:
            return 5;
        case 2:
            return 6;
        default:
            return -1;
    }
}

// A slot holds the place and the facing, and its first child is the virus that sways and scales.
// Gives null for a missing parent, an index out of range or an empty slot, so callers can loop
// over slots without checking first.
Transform* CureGun::Virus(int slot) const {
    Transform* slots = bacteriaParent.Get();
    if (!slots || slot < 0 || slot >= slots->childCount()) return nullptr;
    Transform* s = slots->GetChild(slot);
    return s->childCount() > 0 ? s->GetChild(0) : nullptr;
}

Engine::SkeletonAnimation* CureGun::Gun() const {
    return gun ? gun->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
}

// SetBacteria must run before the first viruses appear, because it sets every virus it finds to
// scale 0. The shuffled `randIndex` fixes the order of appearance for the whole step: its first
// FIRST_SHOWN entries are used here and later ones by Kill.
void CureGun::Init(Engine::SkeletonAnimation* pati, Action<> done) {
    count = 0;
    patient = pati;
    callback = std::move(done);
    first = true;
    Common::PlaySound(ToolPattern::NarrationKey(NARRATION));
    randIndex.resize(SLOTS);
    std::iota(randIndex.begin(), randIndex.end(), 0);
    Common::SuffleIntArr(randIndex);
    SetBacteria();
    StartEffSound();
    for (int i = 0; i < FIRST_SHOWN; ++i) AppearBackteria(randIndex[i]);
    Transform* raised = gunParent.Get();
    ToolPattern::BringIn(*this, hand.Get(), raised, raised, GUIDE_KEY, gun ? gun->gameObject() : nullptr);
}

void CureGun::SetBacteria() {
    // The first entry of `tempList`, when there is one, picks the kind in place of chance. A kind
    // outside `bacteria` leaves `look` null, and the viruses then keep the skeleton they already
    // have.
    _kind =
        !Common::tempList.empty() ? Common::tempList[0] : Engine::Random::Range(0, static_cast<int>(bacteria.size()));
    const auto look = _kind >= 0 && _kind < static_cast<int>(bacteria.size()) ? bacteria[_kind]
                                                                              : std::shared_ptr<Engine::SkeletonData>();
    Transform* slots = bacteriaParent.Get();
    if (!slots) return;
    for (int i = 0; i < slots->childCount(); ++i) {
        Transform* virus = Virus(i);
        if (!virus) continue;
        // Random offsets and durations of 0.8 to 1.2 s keep the viruses from swaying in step. The
        // move is relative and loops back and forth, so each returns to its own resting place.
        const Vector3 sway(Engine::Random::Range(-SWAY, SWAY), Engine::Random::Range(-SWAY, SWAY), 0);
        Engine::Tweens::LocalMove(virus, sway, Engine::Random::Range(0.8f, 1.2f))
            .SetRelative()
            .SetLoops(-1, Engine::ELoopType::Yoyo);
        auto* sk = virus->gameObject()->GetComponent<Engine::SkeletonAnimation>();
        if (sk) {
            if (look) sk->SetSkeletonData(look);
            // The skeleton is rebuilt after its data is exchanged, and the animation is set only
            // afterwards because a rebuild discards what was playing.
            sk->Initialize(true);
        }
        const bool second = Engine::Random::Range(0, 10000) > 4999;
        if (sk) sk->SetAnimation(0, second ? "idle_2" : "idle", true);
        // About half of the viruses are mirrored. The flip sits on the slot because the virus's
        // own scale is tweened to a plain size, which would undo it.
        if (Engine::Random::Range(0, 10000) <= 4999) slots->GetChild(i)->SetLocalScale(Vector3(-1, 1, 1));
        Common::SetScale(virus, 0);
    }
}

void CureGun::AppearBackteria(int index) {
    if (Transform* virus = Virus(index)) Engine::Tweens::Scale(virus, SHOWN_SCALE, APPEAR).SetEase(EEase::OutBack);
}

void CureGun::StartEffSound() { effSound = StartCoroutine(EffSound()); }

// Clearing the handle makes a second call harmless.
void CureGun::StopEffSound() {
    if (effSound) StopCoroutine(effSound);
    effSound = {};
}

Engine::Routine CureGun::EffSound() { return ToolPattern::RepeatCue(CUE_KEY); }

// The hand, the guide and the straightening of the gun are dealt with on the first press only.
// Tweens on the gun are killed on every press, since the bob started by a release would otherwise
// go on moving it.
void CureGun::OnClick(GameObject* sender) {
    isClick = true;
    Play(SELECT_KEY);
    if (!sender) return;
    if (first) {
        first = false;
        if (hand) hand->HandDown(nullptr, {});
        sequenceGuide.Rewind();
        sequenceGuide.Kill();
        sender->transform()->SetRotation(Engine::Quaternion::identity());
    }
    Engine::Tweens::KillTarget(sender->transform());
    Common::SetScale(sender->transform(), HELD_SCALE);
    if (Engine::SkeletonAnimation* sk = Gun()) sk->SetAnimation(0, "idle", true);
}

// Left empty because Update does the hit test: the beam has to go on counting time while the gun
// is held still.
void CureGun::OnDrag(GameObject*) {}

// A virus dies after more than KILL_TIME of unbroken contact between the gun's tip and its
// collider. The timer is shared by the slots, so sliding straight from one virus to another
// carries the time over, while a single frame without contact resets it.
void CureGun::Update() {
    check = false;
    Transform* tip = gun && gun->childCount() > 0 ? gun->GetChild(0) : nullptr;
    Engine::SkeletonAnimation* beam = Gun();
    Transform* slots = bacteriaParent.Get();
    if (isClick && tip && slots) {
        for (int i = 0; i < slots->childCount(); ++i) {
            Transform* virus = Virus(i);
            auto* c = virus ? virus->gameObject()->GetComponent<Engine::Collider2D>() : nullptr;
            if (!ToolPattern::Contains(c, tip->position())) continue;
            Play(BEAM_KEY);
            // The name is compared first so that the looping attack is not restarted on every
            // frame of contact.
            if (beam && beam->CurrentAnimationName(0) != "attack") beam->SetAnimation(0, "attack", true);
            check = true;
            timer += Engine::Time::deltaTime();
            if (timer > KILL_TIME) {
                timer = 0;
                Kill(i);
            }
        }
    }
    if (!check) {
        // A gun with no animation on its track is left that way; only one still playing something
        // else, such as the attack, goes back to idle.
        if (beam && !beam->CurrentAnimationName(0).empty() && beam->CurrentAnimationName(0) != "idle")
            beam->SetAnimation(0, "idle", true);
        timer = 0;
    }
}

// The slot must hold a virus, as the pointer is used unchecked; Update guarantees this by calling
// only for a virus whose collider was hit.
void CureGun::Kill(int slot) {
    Transform* virus = Virus(slot);
    ++count;
    Play(DIE_KEY);
    Engine::Tweens::Scale(virus, 0, APPEAR).SetEase(EEase::InBack);
    const int effect = KillEffect(_kind);
    if (effect >= 0)
        if (EffectManager* effects = EffectManager::Instance()) effects->PlayEffect(effect, virus->position(), -1);
    if (auto* sk = virus->gameObject()->GetComponent<Engine::SkeletonAnimation>()) sk->SetAnimation(0, "die", false);
    // A dying virus is not hit again.
    if (auto* c = virus->gameObject()->GetComponent<Engine::Collider2D>()) c->SetEnabled(false);
    // The first kill shows randIndex[FIRST_SHOWN], the first virus Init left hidden, and the
    // second and third kills show the next two. FIRST_SHOWN plus 3 must therefore not exceed
    // SLOTS.
    if (count <= 3) AppearBackteria(randIndex[count + FIRST_SHOWN - 1]);
    // Both delays count from the last kill, so the step's callback does not wait for Finish;
    // moving one in time means checking the other constant too.
    if (count == static_cast<int>(randIndex.size())) {
        StopEffSound();
        Common::SetUserTouch(gun ? gun->gameObject() : nullptr, false);
        Common::DelayCallback(FINISH_AFTER, Action<>(this, [this] { Finish(); }));
        Common::DelayCallback(DONE_AFTER, callback);
    }
}

// The gun and the monitor leave together with the praise and the patient's joy. The praise effect
// is tied to the monitor's exit, so it does not play over a monitor still in view.
void CureGun::Finish() {
    if (background) background->SetAlpha(0);
    Common::GoToOutSide(gun.Get(), 1, 10, ToolPattern::EXIT_TIME);
    Common::PlaySound(ToolPattern::NarrationKey(PRAISE_LINE));
    Common::PlaySound(Engine::Format(JOY_KEY, Common::patiName));
    Common::SetSkeletonAnimation(patient.Get(), JOY_ANIMATION, true, false);
    Play(GONE_KEY);
    Common::GoToOutSide(monitor.Get(), 1, 30, ToolPattern::EXIT_TIME, Action<>(this, [] {
                            if (EffectManager* effects = EffectManager::Instance())
                                effects->PlayEffect(ToolPattern::PRAISE_EFFECT, Vector3::zero, -1);
                        }));
}

// The flag is cleared before the sender is checked, so the beam stops even without one. Update
// then finds no contact on its next run and resets the kill timer.
void CureGun::OnRelease(GameObject* sender) {
    isClick = false;
    if (!sender) return;
    Common::SetScale(sender->transform(), 1);
    if (Engine::SkeletonAnimation* sk = Gun()) sk->SetEmptyAnimation(0, 0);
    Common::ObjectCommonAnimationIdle(sender->transform(), ToolPattern::BOB, ToolPattern::BOB_TIME);
}

void CureGun::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<CureGun>("CureGun");
    type.Base<BaseLifeCycle>()
        .Field("hand", &CureGun::hand)
        .Field("gunParent", &CureGun::gunParent)
        .Field("gun", &CureGun::gun)
        .Field("bacteriaParent", &CureGun::bacteriaParent)
        .Field("monitor", &CureGun::monitor)
        .Field("bacteria", &CureGun::bacteria)
        .Field("background", &CureGun::background);
    UserInputInterface::BindHandlers(type);
}
