/*
 * Plays the swab game: a mark pops up and pulses, a close-up with wandering bacteria opens, and
 * the swab kills each one it is dragged over. Every phase starts the next from its completion
 * action: Init, AppearMark, AppearPopup, SetAlcohol, then the touch handlers until Scrub has
 * counted BACTERIA kills, and at last DisappearPopup, which invokes the callback given to Init.
 * hitPointCount and first carry the progress between the handlers, and Init resets them.
 */
#include "treatments/stomachache/Alcohol.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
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
using Engine::EEase;
using Engine::Transform;
using StomachacheTool::Play;

// Maps a bacterium's object name to its effect index; an unknown name gives -1, which Scrub takes
// as no effect to play.
int Alcohol::EffectOf(const std::string& name) {
    static constexpr std::array<std::pair<std::string_view, int>, BACTERIA> EFFECTS{{
        {"backteria01", 5},
        {"backteria02", 4},
        {"backteria03", 8},
        {"backteria04", 6},
        {"backteria05", 7},
    }};
    for (const auto& [bacterium, effect] : EFFECTS)
        if (name == bacterium) return effect;
    return -1;
}

// The swab is the first child of `alcohol`; null when that is unset or has no children, so callers
// must check.
Transform* Alcohol::Swab() const { return alcohol && alcohol->childCount() > 0 ? alcohol->GetChild(0) : nullptr; }

void Alcohol::Init(int32_t, Action<> then) {
    hitPointCount = 0;
    first = true;
    if (popup) popup->gameObject()->SetActive(false);
    // Kept until DisappearPopup, the one place that invokes it.
    callback = std::move(then);
    ToolPattern::ShowOnly(popupThema, Common::patiIndex);
    // The close-up starts at scale 0 because AppearPopup grows it to 1.
    Common::SetScale(popup.Get(), 0);
    if (blackImage) blackImage->color = Engine::Color(0, 0, 0, 0);
    AppearMark(Action<>(this, [this] {
        if (popup) popup->gameObject()->SetActive(true);
        AppearPopup();
    }));
}

void Alcohol::AppearMark(Action<> then) {
    Transform* m = mark.Get();
    if (!m) {
        // Without a mark there is nothing to wait for, so the close-up opens at once.
        then.Invoke();
        return;
    }
    Common::SetScale(m, 0);
    m->gameObject()->SetActive(true);
    Play(MARK_KEY);
    // The completion action holds a Ref and tests it, since the mark may be gone by the time the
    // growth ends.
    Engine::Ref<Transform> shown(m);
    Engine::Tweens::Scale(m, 1.0f, MARK_GROW).SetEase(EEase::OutBack).OnComplete(Action<>(this, [shown, then] {
        // One pulse says something is there; the close-up opens by itself.
        if (shown)
            Common::ObjectTouchGuideWaitScaleWaveOneTime(shown.Get(), MARK_GUIDE_KEY, false,
                                                         ToolPattern::GUIDE_INTERVAL, {}, then);
    }));
}

void Alcohol::AppearPopup() {
    Common::PlaySound(POPUP_APPEAR_KEY);
    if (blackImage) StomachacheTool::FadeAlpha(blackImage.Get(), DIM, POPUP_TIME);
    // Shuffling the path numbers gives each bacterium a path of its own. If the list becomes {3,
    // 0, 4, 1, 2}, backterias[0] walks between pos[3] and goalPos[3].
    randIndex = {0, 1, 2, 3, 4};
    Common::SuffleIntArr(randIndex);
    // A path needs both a start and a goal, so the shorter list sets the limit; a bacterium that
    // draws a path beyond it stays where it is.
    const size_t paths = std::min(pos.size(), goalPos.size());
    for (size_t i = 0; i < backterias.size() && i < randIndex.size(); ++i) {
        Transform* bacterium = backterias[i].Get();
        const size_t path = static_cast<size_t>(randIndex[i]);
        if (!bacterium || path >= paths || !pos[path] || !goalPos[path]) continue;
        bacterium->SetLocalPosition(pos[path]->localPosition());
        // An endless walk there and back; the random duration keeps the bacteria out of step with
        // each other.
        Engine::Tweens::LocalMove(bacterium, goalPos[path]->localPosition(),
                                  Engine::Random::Range(WANDER_MIN, WANDER_MAX))
            .SetEase(EEase::Linear)
            .SetLoops(-1, Engine::ELoopType::Yoyo);
    }
    // Runs once the close-up has its full size. The guide waits for Raise to finish, so it does
    // not start while the swab is still being brought up.
    Action<> opened(this, [this] {
        if (Transform* swab = alcohol.Get()) {
            swab->gameObject()->SetActive(true);
            ToolPattern::Raise(hand.Get(), swab, Action<>(this, [this] { SetAlcohol(); }));
        }
        StartEffSound();
        if (mark) mark->gameObject()->SetActive(false);
    });
    if (!popup) {
        // With no close-up to grow, the swab and the buzzing start right away.
        opened.Invoke();
        return;
    }
    Engine::Tweens::Scale(popup.Get(), 1.0f, POPUP_TIME).SetEase(EEase::OutBack).OnComplete(std::move(opened));
}

void Alcohol::SetAlcohol() {
    Transform* guided = alcohol.Get();
    if (!guided) return;
    Transform* swab = Swab();
    ToolPattern::StartGuide(*this, guided, GUIDE_KEY, swab ? swab->gameObject() : nullptr, false, true);
}

// The handle is kept because the buzzing repeats until StopEffSound ends it at the last kill.
void Alcohol::StartEffSound() { effSound = StartCoroutine(ToolPattern::RepeatCue(BUZZ_KEY)); }

void Alcohol::StopEffSound() { StopCoroutine(effSound); }

void Alcohol::OnClick(Engine::GameObject*) {
    Play(SELECT_KEY);
    // The hand and the guide are dismissed by the first press only; later presses just play the
    // sound and enlarge the swab.
    if (first) {
        first = false;
        if (hand) hand->HandDown(nullptr, {});
        StomachacheTool::StopGuide(sequenceGuide);
    }
    if (Transform* swab = alcohol.Get()) {
        // Tweens left on the swab, such as the bobbing OnRelease starts, have to end before it is
        // held, or they would work against the finger.
        Engine::Tweens::KillTarget(swab);
        Common::SetScale(swab, HELD_SCALE);
    }
}

void Alcohol::OnDrag(Engine::GameObject* sender) {
    // After the last kill the finger may still be moving while the swab is on its way out, so
    // further moves are ignored.
    if (!sender || hitPointCount >= BACTERIA) return;
    const Engine::Vector3 tip = sender->transform()->position();
    for (const Engine::Ref<Transform>& ref : backterias) {
        Transform* bacterium = ref.Get();
        if (!bacterium) continue;
        if (!ToolPattern::Contains(bacterium->gameObject()->GetComponent<Engine::Collider2D>(), tip)) continue;
        // One bacterium a move: two under the swab go in two moves.
        Scrub(bacterium, sender);
        return;
    }
}

void Alcohol::Scrub(Transform* bacterium, Engine::GameObject* sender) {
    Play(SCRUB_KEY);
    // Counts kills, not touches; the game's end depends on each bacterium being counted once,
    // which is why its collider goes off next.
    ++hitPointCount;
    if (auto* collider = bacterium->gameObject()->GetComponent<Engine::Collider2D>()) collider->SetEnabled(false);
    Play(DIE_KEY);
    if (const int effect = EffectOf(bacterium->gameObject()->name()); effect >= 0)
        StomachacheTool::PlayEffect(effect, bacterium->position());
    // The death animation loops so that it lasts as long as the shrinking does.
    if (auto* sk = bacterium->gameObject()->GetComponent<Engine::SkeletonAnimation>()) sk->SetAnimation(0, "die", true);
    Engine::Tween shrink = Engine::Tweens::Scale(bacterium, 0.0f, SHRINK).SetEase(EEase::InOutBack);
    // Earlier kills end here and merely shrink; with BACTERIA at 5, the fifth goes on to close the
    // game.
    if (hitPointCount < BACTERIA) return;
    StopEffSound();
    // The swab must not be picked up again while it is being moved off the screen.
    Common::SetUserTouch(sender, false);
    Engine::Ref<Transform> last(bacterium);
    Engine::Ref<Transform> swab(sender->transform());
    // The ending runs strictly in turn: the last bacterium shrinks away, the swab leaves, then the
    // close-up shuts.
    shrink.OnComplete(Action<>(this, [this, last, swab] {
        if (last) last->gameObject()->SetActive(false);
        Play(DISAPPEAR_KEY);
        Common::GoToOutSide(swab.Get(), 1, EXIT_DISTANCE, ToolPattern::EXIT_TIME, Action<>(this, [this] {
                                Play(POPUP_DISAPPEAR_KEY);
                                DisappearPopup();
                            }));
    }));
}

void Alcohol::OnRelease(Engine::GameObject*) {
    Transform* swab = alcohol.Get();
    // Undoes HELD_SCALE before the bobbing starts, so the swab idles at its normal size wherever
    // it was let go.
    Common::SetScale(swab, 1);
    Common::ObjectCommonAnimationIdle(swab, ToolPattern::BOB, ToolPattern::BOB_TIME);
}

void Alcohol::DisappearPopup() {
    if (blackImage) StomachacheTool::FadeAlpha(blackImage.Get(), 0, POPUP_TIME);
    if (!popup) {
        // Without a close-up there is no tween to wait for, yet the callback must still run or the
        // treatment would not go on.
        callback.Invoke();
        return;
    }
    Engine::Tweens::Scale(popup.Get(), 0.0f, POPUP_TIME).SetEase(EEase::InBack).OnComplete(Action<>(this, [this] {
        callback.Invoke();
    }));
}

void Alcohol::RegisterType(Engine::TypeRegistry& registry) {
    using Handler = void (Alcohol::*)(Engine::GameObject*);
    // The handlers are registered by name beside the fields, so a name changed here must also
    // change wherever it is referred to.
    registry.Register<Alcohol>("Alcohol")
        .Base<BaseLifeCycle>()
        .Field("hand", &Alcohol::hand)
        .Field("mark", &Alcohol::mark)
        .Field("alcohol", &Alcohol::alcohol)
        .Field("popup", &Alcohol::popup)
        .Field("popupThema", &Alcohol::popupThema)
        .Field("blackImage", &Alcohol::blackImage)
        .Field("pos", &Alcohol::pos)
        .Field("goalPos", &Alcohol::goalPos)
        .Field("backterias", &Alcohol::backterias)
        .Method<Engine::GameObject*>("OnClick", static_cast<Handler>(&Alcohol::OnClick))
        .Method<Engine::GameObject*>("OnDrag", static_cast<Handler>(&Alcohol::OnDrag))
        .Method<Engine::GameObject*>("OnRelease", static_cast<Handler>(&Alcohol::OnRelease));
}
