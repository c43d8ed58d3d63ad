/*
 * Gives the stomachache tests a common world: registered types, the cure's sound table, narration
 * clips, figures, effects and a manager with neighbouring stages. SetUp must run first, because
 * MakeManager hands on the table it loads. A listener notes every stage entered with its time, and
 * EnteredAt reads that list. The stage under test stands among quiet ones, so moving on to a
 * successor can be observed without playing it.
 */
#include "treatments/stomachache/StomachacheTest.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Format.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "stage/common/Common.h"
#include "stage/framework/BaseLifeCycle.h"
#include "stage/framework/GameData.h"
#include "stage/framework/StageManager.h"
#include "stage/framework/StageManagerTypes.h"
#include "stage/framework/StageRoad.h"
#include "stage/tools/EffectManager.h"
#include "treatments/stomachache/StomachacheTypes.h"

namespace StomachacheTesting {

using Engine::GameObject;
using Engine::Vector3;

namespace {

constexpr int CURE = 1;  // the stomachache's place in the game's cure table

// A stage of the row that is entered and does nothing.
class QuietStage : public BaseLifeCycle {
public:
    using BaseLifeCycle::Init;
    void Init(int32_t, Engine::Action<>) override {}
};

}  // namespace

void StomachacheTest::SetUp() {
    PropsTest::SetUp();
    auto& registry = Engine::TypeRegistry::Instance();
    RegisterStageManagerTypes(registry);
    RegisterStomachacheTypes(registry);
    Common::stageName = "stomachache";
    Common::docIndex = 0;
    Common::patiIndex = 0;
    entered.clear();
    // The localized narration of the cure, as the language bundle holds it.
    std::vector<std::string> lines;
    // Clips 19 to 34, with the number padded to three digits: the first is
    // "narr_hospital_019_stomachache".
    for (int line = 19; line <= 34; ++line) lines.push_back(Engine::Format("narr_hospital_{0:D3}_stomachache", line));
    PutInBundle(lines, NARRATION_CLIP);
    table = Engine::Resources::Load<Tovix::Module::Sound::SoundSourceData>("Sound/Tables/Stomachache");
    ASSERT_NE(table, nullptr);
    Manager()->InitSoundSourceData(table);
    StageRoad::stageEntered().AddListener(
        Engine::Action<int32_t, std::string>::Unowned([this](int32_t index, const std::string&) {
            entered.push_back({index, Now()});
        }));
}

Engine::SkeletonAnimation* StomachacheTest::MakeFigure(int column, Vector3 at, float scale) {
    const GameData tables;
    const std::string name = tables.curePati[CURE][column];
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(Vector3(scale, scale, scale));
    auto* sk = go->AddComponent<Engine::SkeletonAnimation>();
    sk->skeletonDataAsset = "Figures/" + name + "/" + name + "_stomachache";
    // Builds the skeleton at once, so that bones and slots can be looked up without stepping a
    // frame.
    sk->Initialize(true);
    EXPECT_TRUE(sk->valid()) << name;
    return sk;
}

EffectManager* StomachacheTest::MakeEffects() {
    GameObject* go = GameObject::Create("EffectManager");
    go->SetActive(false);
    auto* effects = go->AddComponent<EffectManager>();
    auto burst = Engine::Resources::Load<Engine::Prefab>("Prefabs/Effects/Sparkle");
    EXPECT_NE(burst, nullptr);
    // All effects use the same burst. The tests tell them apart by index, not by looks.
    for (int i = 0; i < EFFECTS; ++i) effects->effects.push_back(burst);
    go->SetActive(true);
    return effects;
}

std::vector<Vector3> StomachacheTest::EffectsOn(int index) {
    std::vector<Vector3> at;
    EffectManager* effects = EffectManager::Instance();
    // No manager, or an index beyond its groups, counts as no effect showing.
    if (!effects || index >= effects->transform()->childCount()) return at;
    // Child `index` of the manager gathers the instances of that effect; inactive ones are not
    // showing and are left out.
    for (Engine::Transform* instance : effects->transform()->GetChild(index)->children())
        if (instance->gameObject()->activeSelf()) at.push_back(instance->position());
    return at;
}

StageManager* StomachacheTest::MakeManager(GameObject* stage, int index, int count) {
    GameObject* go = GameObject::Create("StageManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<StageManager>();
    for (int i = 0; i < count; ++i) {
        GameObject* s = stage;
        // The given stage takes its own index and every other position gets a quiet one.
        if (i != index) {
            s = GameObject::Create("Stage" + std::to_string(i));
            s->AddComponent<QuietStage>();
        }
        manager->stages.emplace_back(s);
    }
    manager->stage = index;
    manager->soundSourceData = table;
    // Activated last, when the stages, the starting index and the sound table are in place.
    go->SetActive(true);
    return manager;
}

bool StomachacheTest::MissedASound() const {
    // The Korean texts say that a sound source, or a sound, cannot be found. They have to match
    // the logged wording exactly, or a missing sound would go unnoticed.
    return LoggedContaining("사운드 소스를 찾을 수 없습니다") || LoggedContaining("사운드를 찾을 수 없습니다");
}

double StomachacheTest::EnteredAt(int index) const {
    // Gives the first entry if a stage was entered more than once. -1 means not entered, so
    // callers test for a value of at least 0.
    for (const StageEntry& e : entered)
        if (e.index == index) return e.at;
    return -1;
}

void StomachacheTest::Restart(int doc, int pati) {
    TearDown();
    SetUp();
    // Set after SetUp, which puts both choices back to 0.
    Common::docIndex = doc;
    Common::patiIndex = pati;
}

}  // namespace StomachacheTesting
