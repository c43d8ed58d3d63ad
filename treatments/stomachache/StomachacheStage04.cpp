/*
 * Runs the fight in which the dragged capsule kills bacteria until TO_KILL are dead. Init puts the
 * first wave on random free places and moves the capsule in; OnDrag then tests the active bacteria
 * and passes each hit to Kill, which may bring in a reserve, frees the dead one's place and
 * shrinks it away. posList holds the free places, while hitPointCount counts the kills and also
 * selects the next reserve. The last kill's shrinking ends in FlyOut, which leads to the next
 * stage.
 */
#include "treatments/stomachache/StomachacheStage04.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "stage/common/Common.h"
#include "stage/framework/StageManager.h"
#include "stage/tools/ToolPattern.h"
#include "treatments/stomachache/StomachacheTool.h"

using Engine::Action;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using StomachacheTool::Play;

// The search is case-sensitive: a name with "Red" in it gives 4, one with "red" gives -1, and for
// -1 Kill plays no effect.
int StomachacheStage04::EffectOf(const std::string& name) {
    // Tested in this order; the first colour found wins.
    static constexpr std::array<std::pair<std::string_view, int>, 5> EFFECTS{{
        {"Yellow", 5},
        {"Red", 4},
        {"Purple", 8},
        {"Pink", 6},
        {"Blue", 7},
    }};
    for (const auto& [colour, effect] : EFFECTS)
        if (name.find(colour) != std::string::npos) return effect;
    return -1;
}

// Only x and y change; the object keeps its own z, which the stored places do not carry.
void StomachacheStage04::PlaceAt(Transform* t, const Vector2& place) {
    if (t) t->SetPosition(Vector3(place.x, place.y, t->position().z));
}

void StomachacheStage04::Init(int32_t, Action<>) {
    Play(MUSIC_KEY);
    first = true;
    hitPointCount = 0;
    _ended = false;
    // The free places are a copy, so taking and returning them leaves the scene's pos list whole.
    // Empty references are left out.
    posList.clear();
    for (const Engine::Ref<Transform>& place : pos)
        if (place) posList.emplace_back(place->position().x, place->position().y);
    // Offsets into the reserves, which follow the first wave in bacteria. Each number occurs once,
    // so no reserve is picked twice in a run.
    randIndex = {0, 1, 2, 3, 4};
    Common::SuffleIntArr(randIndex);
    for (int i = 0; i < FIRST_WAVE && i < static_cast<int>(bacteria.size()); ++i) {
        GameObject* bacterium = bacteria[i].Get();
        if (!bacterium) continue;
        bacterium->SetActive(true);
        PlaceAt(bacterium->transform(), GetRandomPos());
    }
    Play(APPEAR_KEY);
    Play(DRUG_APPEAR_KEY);
    Engine::SkeletonAnimation* drug = capsule.Get();
    if (!drug || !capsulePos) return;
    // The guide starts only on arrival, and the capsule is fetched again then because it may be
    // gone by the end of the move.
    Engine::Tweens::Move(drug->transform(), capsulePos->position(), ARRIVE).OnComplete(Action<>(this, [this] {
        if (Engine::SkeletonAnimation* c = capsule.Get())
            ToolPattern::StartGuide(*this, c->transform(), GUIDE_KEY, c->gameObject());
    }));
}

Vector2 StomachacheStage04::GetRandomPos() {
    if (posList.empty()) {
        // Too few places in the scene: a bacterium sits where another one sits, and the game goes on.
        Engine::Debug::LogWarning(gameObject()->name() + ": no free place left, a bacterium shares one");
        if (pos.empty()) return Vector2(0, 0);
        const Transform* shared = pos[Engine::Random::Range(0, static_cast<int>(pos.size()))].Get();
        return shared ? Vector2(shared->position().x, shared->position().y) : Vector2(0, 0);
    }
    const int r = Engine::Random::Range(0, static_cast<int>(posList.size()));
    const Vector2 place = posList[r];
    // A taken place leaves the list, so no other bacterium draws it until Kill hands it back
    // through AddPos.
    posList.erase(posList.begin() + r);
    return place;
}

void StomachacheStage04::AddPos(const Vector2& place) { posList.push_back(place); }

void StomachacheStage04::CreateBacteria() {
    Play(APPEAR_KEY);
    // If the shuffle put 3 first, the first kill brings in bacteria[3 + FIRST_WAVE]. randIndex has
    // five entries, so hitPointCount must be below 5 here; the check in Kill limits it to
    // FIRST_WAVE, which may therefore not exceed 5.
    const size_t reserve = static_cast<size_t>(randIndex[hitPointCount] + FIRST_WAVE);
    GameObject* bacterium = reserve < bacteria.size() ? bacteria[reserve].Get() : nullptr;
    if (!bacterium) return;
    Transform* t = bacterium->transform();
    // Shrunk to nothing before it is activated, so it does not show at full size ahead of its
    // growth.
    Common::SetScale(t, 0);
    bacterium->SetActive(true);
    PlaceAt(t, GetRandomPos());
    // The collider is switched on when the growth ends, through a Ref because the bacterium may
    // have been destroyed in the meantime.
    Engine::Ref<GameObject> grown(bacterium);
    Engine::Tweens::Scale(t, RESERVE_SCALE, GROW).OnComplete(Action<>(this, [grown] {
        if (!grown) return;
        if (auto* collider = grown->GetComponent<Engine::Collider2D>()) collider->SetEnabled(true);
    }));
}

void StomachacheStage04::OnClick(GameObject*) {
    // Only the first press stops the guide; later presses just change the capsule's animation and
    // size.
    if (first) {
        first = false;
        StomachacheTool::StopGuide(sequenceGuide);
    }
    if (Engine::SkeletonAnimation* drug = capsule.Get()) {
        drug->SetAnimation(0, "attack", true);
        Common::SetScale(drug->transform(), HELD_SCALE);
    }
}

void StomachacheStage04::OnRelease(GameObject*) {
    if (Engine::SkeletonAnimation* drug = capsule.Get()) {
        drug->SetAnimation(0, "idle", true);
        Common::SetScale(drug->transform(), 1);
    }
}

void StomachacheStage04::OnDrag(GameObject* sender) {
    if (!sender) return;
    Play(ENERGY_KEY);
    const Vector3 tip = sender->transform()->position();
    // Every bacterium under the capsule goes in this move, not only the first.
    for (const Engine::Ref<GameObject>& ref : bacteria) {
        GameObject* bacterium = ref.Get();
        // Passes over the reserves that have not appeared yet and the dead ones that have finished
        // shrinking.
        if (!bacterium || !bacterium->activeSelf()) continue;
        // Kill may activate a reserve further down the list, which this same loop then tests as
        // well. The list itself is not resized, so the loop stays valid.
        if (ToolPattern::Contains(bacterium->GetComponent<Engine::Collider2D>(), tip)) Kill(bacterium, sender);
    }
}

void StomachacheStage04::Kill(GameObject* bacterium, GameObject* sender) {
    Play(DIE_KEY);
    // Done at once because the bacterium remains active for the whole SHRINK time, and OnDrag goes
    // on testing active ones.
    if (auto* collider = bacterium->GetComponent<Engine::Collider2D>()) collider->SetEnabled(false);
    if (auto* sk = bacterium->GetComponent<Engine::SkeletonAnimation>()) sk->SetAnimation(0, "die", true);
    Transform* t = bacterium->transform();
    if (const int effect = EffectOf(bacterium->name()); effect >= 0) StomachacheTool::PlayEffect(effect, t->position());
    // The newcomer takes its place before this one's is free again.
    if (hitPointCount < FIRST_WAVE) CreateBacteria();
    // Raised only after CreateBacteria, which uses the old count as its index: the first kill
    // reads randIndex[0], the second randIndex[1].
    ++hitPointCount;
    AddPos(Vector2(t->position().x, t->position().y));
    // Fixed now, since further kills may raise the count before this one has shrunk. Kills beyond
    // TO_KILL set it too.
    const bool last = hitPointCount >= TO_KILL;
    Engine::Ref<GameObject> dying(bacterium);
    Engine::Ref<GameObject> drug(sender);
    Engine::Tweens::Scale(t, 0.0f, SHRINK).OnComplete(Action<>(this, [this, dying, drug, last] {
        if (dying) dying->SetActive(false);
        if (last && drug) FlyOut(drug.Get());
    }));
}

void StomachacheStage04::FlyOut(GameObject* sender) {
    // Several shrinking bacteria can each arrive here as the last one; only the first starts the
    // flight.
    if (_ended) return;
    _ended = true;
    StomachacheTool::PlayEffect(END_EFFECT, Vector3::zero);
    Common::SetUserTouch(sender, false);
    // Called by hand to bring back the idle animation and scale 1, even if the finger is still
    // down.
    OnRelease(sender);
    Transform* curve = bezierParent.Get();
    if (!curve || curve->childCount() < 3) {
        Engine::Debug::LogError(gameObject()->name() + ": the way out needs three points");
        return;
    }
    Transform* drug = sender->transform();
    // The curve's first point is moved to where the capsule is now, so the flight starts without a
    // jump.
    curve->GetChild(0)->SetPosition(drug->position());
    Common::PlaySound(OUT_KEY);
    Engine::Tweens::RotateZ(drug, EXIT_TURN, EXIT_TURN_TIME);
    Engine::Ref<Transform> flying(drug);
    Engine::Ref<Transform> way(curve);
    // The progress from 0 to 1 lives on the heap because both tween functions share it and run
    // after FlyOut has returned.
    auto flight = std::make_shared<float>(0.0f);
    Engine::Tweens::To(
        this, [flight] { return *flight; },
        [flight, flying, way](float a) {
            *flight = a;
            // Checked at every step, since the capsule or the curve may be destroyed during the
            // flight.
            if (!flying || !way) return;
            flying->SetPosition(Common::GetCurve(way->GetChild(0)->position(), way->GetChild(1)->position(),
                                                 way->GetChild(2)->position(), a));
        },
        1.0f, EXIT_TIME)
        .OnComplete(Action<>(this, [] {
            if (StageManager* manager = StageManager::Instance()) manager->SetStageWithFade(NEXT_STAGE);
        }));
}

void StomachacheStage04::RegisterType(Engine::TypeRegistry& registry) {
    auto type = registry.Register<StomachacheStage04>("StomachacheStage04");
    type.Base<BaseLifeCycle>()
        .Field("capsule", &StomachacheStage04::capsule)
        .Field("bacteria", &StomachacheStage04::bacteria)
        .Field("pos", &StomachacheStage04::pos)
        .Field("capsulePos", &StomachacheStage04::capsulePos)
        .Field("bezierParent", &StomachacheStage04::bezierParent);
    UserInputInterface::BindHandlers(type);
}
