// The small scene widgets: the following eye, the patient's speech, the monitor's beep, the
// flip-book, the shuffled pool and the in-scene popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonJson.h"
#include "stage/tools/MonitorEvent.h"
#include "stage/tools/MoveEyeBone.h"
#include "stage/tools/PatientSpeech.h"
#include "stage/tools/Popup.h"
#include "stage/tools/PropsTest.h"
#include "stage/tools/RandArr.h"
#include "stage/tools/SpriteAni.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using StageTesting::AtTimes;
using Tovix::Module::Sound::ESoundType;

// Replaces the room's sound table with the few keys these widgets play. The clip lengths matter
// where a test measures them: GetLength must return the 2.5 s of pati_speech.
class SmallWidgetsTest : public StageTesting::PropsTest {
protected:
    std::vector<Tovix::Module::Sound::SoundSource> Sounds() const override {
        return {Row(ESoundType::Narration, "pati_hello", 1.25), Row(ESoundType::Narration, "pati_speech", 2.5),
                Row(ESoundType::Effect, "monitor_beep", 0.1), Row(ESoundType::Effect, Popup::OPEN_KEY, 0.3),
                Row(ESoundType::Effect, Popup::CLOSE_KEY, 0.3)};
    }
};

TEST_F(SmallWidgetsTest, TheEyeFollowsAWorldPointAndGoesBack) {
    Engine::SkeletonAnimation* patient = MakePatient(Vector3(2, 1, 0));
    patient->transform()->SetLocalScale(Vector3(2, 2, 1));
    auto* eyes = patient->gameObject()->AddComponent<MoveEyeBone>();
    eyes->Init(patient, "eye");
    // Init takes the bone's place as it stands, and SetEyeDefaultPos below has to bring back these
    // same numbers.
    EXPECT_EQ(eyes->eyeLocalPos, Vector3(0.1f, 0.2f, 0));
    eyes->SetEye(Vector3(4, 2, 0));
    // In the patient's own space: (4 - 2) / 2 and (2 - 1) / 2.
    EXPECT_EQ(eyes->localPosition, Vector3(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(eyes->patientEye()->x, 1);
    EXPECT_FLOAT_EQ(eyes->patientEye()->y, 0.5f);
    eyes->SetEyeDefaultPos();
    EXPECT_FLOAT_EQ(eyes->patientEye()->x, 0.1f);
    EXPECT_FLOAT_EQ(eyes->patientEye()->y, 0.2f);

    // A skin change rebuilds the skeleton; the eye is found again.
    patient->Initialize(true);
    // The eye is asked for again through patientEye() after the rebuild, not through a pointer
    // kept from before it.
    eyes->SetEye(Vector3(4, 2, 0));
    EXPECT_FLOAT_EQ(eyes->patientEye()->x, 1);
}

TEST_F(SmallWidgetsTest, TheGreetingPlaysOnceAfterItsDelayAndTheSpeechLengthIsItsFirstClip) {
    struct Case {
        const char* name;
        const char* initKey;
        std::vector<double> greeted;
    } cases[] = {
        // The first frame, 0.5 s, and the frame a sound with no delay of its own takes.
        {"a greeting 0.5 s after the first frame", "pati_hello", {0.5 + 2 * StageTesting::FRAME}},
        {"no greeting", "", {}},
    };
    // The fixture has already set up a room before the body runs, so each case first tears that
    // one down and builds its own. This keeps one case's sound starts out of the next, and the
    // last room is left for the fixture to tear down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* speech = GameObject::Create("Patient")->AddComponent<PatientSpeech>();
        speech->initKey = c.initKey;
        speech->initTime = 0.5f;
        speech->key = "pati_speech";
        // Three seconds lie far beyond the delay, so a greeting that repeated or came late would
        // show up in the list of starts.
        StepTo(3);
        EXPECT_TRUE(AtTimes(StartsOf("pati_hello"), c.greeted));
        EXPECT_FLOAT_EQ(speech->GetLength(), 2.5f);
        // GetLength looks the key up on each call, so changing the field is enough to reach the
        // case with no row.
        speech->key = "no_such_key";
        EXPECT_FLOAT_EQ(speech->GetLength(), 0);
    }
}

TEST_F(SmallWidgetsTest, TheMonitorBeepsOnItsEventOnlyWhileTheToolWantsIt) {
    auto read = Engine::SkeletonJson::ReadFile(std::string(STAGE_TOOLS_TESTDATA) + "/monitor.json");
    // Stops the test here on a failed read, since the data is moved into the skeleton just below.
    ASSERT_TRUE(read) << read.error;
    GameObject* go = GameObject::Create("Monitor");
    auto* sk = go->AddComponent<Engine::SkeletonAnimation>();
    sk->SetSkeletonData(std::move(read.data));
    auto* monitor = go->AddComponent<MonitorEvent>();
    monitor->sk = sk;
    monitor->soundKey = "monitor_beep";
    monitor->soundPlay = true;
    // The first frame has to pass before the flag is set for good, because the monitor clears it
    // then. Setting it only before this step would leave the monitor silent for the whole test.
    StepFrames(1);
    EXPECT_FALSE(monitor->soundPlay) << "cleared when it first runs";
    sk->SetAnimation(0, "beep", true);
    StepTo(0.9);
    EXPECT_TRUE(StartsOf("monitor_beep").empty()) << "an event before the tool asks plays nothing";
    // From here to 2.7 s the flag stays on, and the count below covers the whole run, so it also
    // shows that nothing played earlier.
    monitor->soundPlay = true;
    StepTo(2.7);
    EXPECT_EQ(StartsOf("monitor_beep").size(), 2u) << "one beep per loop, none for the other events";
}

TEST_F(SmallWidgetsTest, TheFlipBookTurnsAFrameEachTimeItsTimeHasPassed) {
    auto* renderer = GameObject::Create("Flip")->AddComponent<Engine::SpriteRenderer>();
    auto* flip = renderer->gameObject()->AddComponent<SpriteAni>();
    // Each frame gets a sprite of its own, so the lookup below can tell them apart by comparing
    // pointers.
    for (int i = 0; i < 3; ++i)
        flip->spriteArr.push_back(Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(4, 4),
                                                         Engine::Rect(0, 0, 4, 4), Engine::Vector2(0.5f, 0.5f)));
    flip->target = renderer;
    flip->time = 0.5f;
    StepFrames(1);
    // Gives the position of the sprite now shown, or 3, the array's size, when the renderer shows
    // none of them.
    auto frame = [&] {
        return static_cast<int>(std::find(flip->spriteArr.begin(), flip->spriteArr.end(), renderer->sprite) -
                                flip->spriteArr.begin());
    };
    // The times are absolute and must rise, as all cases share one run. After the first, each lies
    // 0.1 s past a flip, which leaves room for the frame that carries it out. At 1.6 s three flips
    // have passed, and with three sprites that is frame 0 again.
    struct Case {
        const char* name;
        double at;
        int frame;
    } cases[] = {
        {"first", 0.45, 0}, {"second", 0.6, 1}, {"third", 1.1, 2}, {"round again", 1.6, 0}, {"second again", 2.1, 1},
    };
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_EQ(frame(), c.frame) << c.name;
    }
    // Shows frame 0 without touching the running count, which stands at 1 after the flip near 2.0
    // s. The flip near 2.5 s therefore goes to 2; had SetImage reset the count, it would go to 1.
    flip->SetImage(0);
    EXPECT_EQ(frame(), 0);
    StepTo(2.6);
    EXPECT_EQ(frame(), 2) << "the next flip goes on from the count";
}

TEST_F(SmallWidgetsTest, ThePoolHoldsEveryIndexOnceInADrawnOrder) {
    struct Case {
        const char* name;
        int maxLength;
    } cases[] = {{"one", 1}, {"six", 6}, {"none", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pool = GameObject::Create("Pool")->AddComponent<RandArr>();
        pool->maxLength = c.maxLength;
        pool->Init();
        // Sorting a copy leaves the drawn order in the pool, which the lookups below still need.
        std::vector<int32_t> sorted = pool->index;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < c.maxLength; ++i) {
            EXPECT_EQ(sorted[i], i);
            // Looks the item up and reads the pool at that position, so the check holds for any
            // order drawn.
            EXPECT_EQ(pool->index[pool->GetItemIndex(i)], i);
        }
        EXPECT_EQ(pool->index.size(), static_cast<size_t>(c.maxLength));
        // maxLength is one past the greatest index, so it is never in the pool. In the empty case
        // this asks for 0 and must still get -1.
        EXPECT_EQ(pool->GetItemIndex(c.maxLength), -1);
    }
    // The same seed draws the same order.
    auto* a = GameObject::Create("A")->AddComponent<RandArr>();
    auto* b = GameObject::Create("B")->AddComponent<RandArr>();
    a->maxLength = b->maxLength = 8;
    Engine::Random::InitState(3);
    a->Init();
    // The generator is shared, so it is set back before the second Init; otherwise b would go on
    // from where a's draws ended.
    Engine::Random::InitState(3);
    b->Init();
    EXPECT_EQ(a->index, b->index);
}

// The tool counts the presses that get through, and taps on it are tried in each phase: opening,
// open, closing and closed.
TEST_F(SmallWidgetsTest, ThePopupBlocksTouchesBehindItFromItsAppearanceToTheEndOfItsDisappearance) {
    // A tool behind the popup, and the popup's dim over the whole room.
    auto* tool = MakeTouchable("Tool", Vector3(1, 1, 0));
    // MakeTouchable leaves touch off, and without this the tool would ignore taps even with no
    // popup over it.
    tool->SetInteractable(true);
    int presses = 0;
    tool->onPress.AddListener(Engine::Action<Tovix::Module::Input::UserInput*>::Unowned([&](auto*) { ++presses; }));
    // Order 50 puts the dim above the tool's default 10. Its touch starts off, so Appear has to
    // switch it on for the first check to pass.
    auto* dimTouch = MakeTouchable("Dim", Vector3::zero, nullptr, 50);
    dimTouch->gameObject()->GetComponent<Engine::BoxCollider2D>()->size = Engine::Vector2(20, 12);
    dimTouch->useDrag = false;
    auto* dim = dimTouch->gameObject()->GetComponent<Engine::SpriteRenderer>();
    dim->color.a = 0;
    GameObject* panel = GameObject::Create("Panel");
    // Scale zero and the dim's alpha of 0 make up the closed state, from which Appear tweens to 1
    // and 0.5.
    panel->transform()->SetLocalScale(Vector3::zero);
    auto* popup = GameObject::Create("Close-up")->AddComponent<Popup>();
    popup->back = dim;
    popup->popup = panel->transform();

    std::vector<double> shown, gone;
    // Taps where the tool stands and reports whether the press count stayed the same. Tap also
    // steps frames, so each call moves the time on a little.
    auto blocked = [&] {
        const int before = presses;
        Tap(tool->transform());
        return presses == before;
    };
    popup->Appear(NoteTime(shown));
    // The opening tween lasts 0.5 s, so 0.2 s falls inside it, and touches must be blocked
    // already.
    StepTo(0.2);
    EXPECT_TRUE(blocked()) << "appearing";
    StepTo(1.0);
    EXPECT_TRUE(blocked()) << "open";
    EXPECT_NEAR(dim->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(panel->transform()->localScale().x, 1, 1e-4);
    StepTo(1.5);
    popup->Disappear(NoteTime(gone));
    StepTo(1.7);
    EXPECT_TRUE(blocked()) << "disappearing";
    // Disappear was called at 1.5 s and ends at 2.0 s, so the tap at 1.7 s came during the closing
    // and this one comes after it.
    StepTo(2.1);
    EXPECT_FALSE(blocked()) << "closed";
    EXPECT_TRUE(AtTimes(shown, {0.5}));
    EXPECT_TRUE(AtTimes(gone, {2.0}));
    EXPECT_NEAR(dim->color.a, 0, 1e-4);
    EXPECT_NEAR(panel->transform()->localScale().x, 0, 1e-4);
}

}  // namespace
