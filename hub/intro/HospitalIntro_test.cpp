// The intro as a child plays it, on the shipped "04.Intro" and the headless clock: dressing both
// doctors, packing the medical box and the run-in into the lobby; the skins the clothing gives,
// drops that miss, the guide, the shuffle of the box, and the skip button of later runs.
#include "hub/intro/HospitalIntro.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hub/testing/HubSceneTest.h"
#include "stage/common/Common.h"

namespace {

using Engine::Vector3;
using HubTesting::HubSceneTest;

constexpr const char* STAGE01 = "HospitalIntro/Stage01";
constexpr const char* STAGE02 = "HospitalIntro/Stage02";
// Where a dropped piece of clothing lands on the doctor at the dressing spot.
const Vector3 ON_THE_DOCTOR(1.2f, -1.2f, 0);
// Screen pixels (top left origin) of the skip button's middle.
const Engine::Vector2 SKIP_BUTTON(1170, 55);

class IntroTest : public HubSceneTest {
protected:
    void SetUp() override {
        HubSceneTest::SetUp();
        PutNarrationsInBundle();
    }

    // The intro of a first run, or of a later one (the run-in reached before).
    void OpenIntro(bool later = false, int stage = 0) {
        if (later) Common::SetPrefsData(HospitalIntro::INTRO_SKIP_KEY, 1);
        Open("04.Intro", [stage] { Find<HospitalIntro>()->currentStage = stage; });
        start = Now();
    }
    static HospitalIntro* Intro() { return Find<HospitalIntro>(); }

    // The piece of clothing of that value for doctor `d`: "HospitalIntro/Stage01/Items0/Slot1/1".
    static std::string Clothing(int d, int value) {
        const int slot = value == 4 ? 0 : value;
        return std::string(STAGE01) + "/Items" + std::to_string(d) + "/Slot" + std::to_string(slot) + "/" +
               std::to_string(value);
    }
    void Dress(int d, int value) { DragObject(Clothing(d, value), ON_THE_DOCTOR, 0.3); }
    void WaitForDoctorAtSpot(int d) {
        const Engine::Transform* doctor = Intro()->stage01Skeleton[d]->transform();
        ASSERT_TRUE(StepUntil([doctor] { return doctor->position().x >= 1.19f; }, 600)) << "doctor " << d;
        StepSeconds(0.1);
    }
    // Pemo walks in; his three pieces; he walks out and rask walks in; hers.
    void DressBoth() {
        WaitForDoctorAtSpot(0);
        for (int value : {1, 2, 4}) Dress(0, value);
        WaitForDoctorAtSpot(1);
        for (int value : {1, 2, 4}) Dress(1, value);
    }
    // Each item of the box onto the place of its name, once the box has opened.
    void PackTheBox() {
        HospitalIntro* intro = Intro();
        ASSERT_TRUE(StepUntil(
            [intro] {
                auto* c = intro->stage02Items[0]->GetChild(0)->gameObject()->GetComponent<Engine::Collider2D>();
                return c->enabled();
            },
            600))
            << "the box opened";
        for (int k = 1; k <= 5; ++k) {
            Engine::Transform* item = intro->stage02Items[k - 1]->GetChild(0);
            const std::string name = item->gameObject()->name();
            DragObject(std::string(STAGE02) + "/Slots/Slot" + std::to_string(k) + "/" + name,
                       At(std::string(STAGE02) + "/Bag/Places/" + name)->position(), 0.3);
        }
    }
    bool SkipShown() const { return Intro()->skipButton->activeInHierarchy(); }
    void PressSkip() {
        Engine::Headless::HeadlessInput::Press(SKIP_BUTTON);
        Engine::Headless::HeadlessInput::Release(SKIP_BUTTON);
        StepFrames(2);
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    static std::string Skin(int d) {
        const std::string& skin = Find<HospitalIntro>()->stage01Skeleton[d]->initialSkinName;
        return skin;
    }

    double start = 0;
};

TEST_F(IntroTest, AFirstRunDressesBothDoctorsPacksTheBoxStoresTheSkipAndEndsInTheLobby) {
    OpenIntro();
    EXPECT_FALSE(SkipShown()) << "no skip on a first run";
    EXPECT_EQ(Common::GetPrefsData(HospitalIntro::INTRO_SKIP_KEY), 0);
    DressBoth();
    EXPECT_EQ(Intro()->itemState[0], HospitalIntro::DRESSED);
    EXPECT_EQ(Intro()->itemState[1], HospitalIntro::DRESSED);
    EXPECT_FALSE(SkipShown());
    ASSERT_TRUE(StepUntil([] { return Find<HospitalIntro>()->stages[1]->activeSelf(); }, 600)) << "to the box";
    EXPECT_FALSE(SkipShown());
    PackTheBox();
    ASSERT_TRUE(StepUntil([] { return Find<HospitalIntro>()->stages[2]->activeSelf(); }, 900)) << "to the run-in";
    EXPECT_EQ(Common::GetPrefsData(HospitalIntro::INTRO_SKIP_KEY), 1) << "stored as the run-in begins";
    EXPECT_FALSE(SkipShown());
    const double runIn = Now();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "05.Lobby"; }, 600));
    // 3.5 s after the run-in began, then 0.8 s to white.
    EXPECT_NEAR(Now() - runIn, 3.5 + 0.8, 0.1);
    EXPECT_TRUE(Object(HubTesting::LOBBY_STAND_IN));
}

TEST_F(IntroTest, TheDressingKeepsItsTimesSoundsAndGuide) {
    OpenIntro();
    EXPECT_TRUE(StageTesting::AtTimes(StartsOf("bgm_intro"), {start}));
    EXPECT_TRUE(StageTesting::AtTimes(StartsOf("narr_hospital_002"), {start}));
    StepTo(start + 10);
    // Pemo reaches the spot in 1.5 s, and the cabinet opens then.
    EXPECT_TRUE(StageTesting::AtTimes(StartsOf("intro_cabinet_open"), {start + 1.5}));
    // The holder's pieces pulse in turn, 4 s apart, after a wait of 4 s that recurs: the first
    // round at 4, 8 and 12 s (only the first two here), the next wait after the round.
    const std::vector<double> guide = StartsOf("intro_tools_guide");
    ASSERT_GE(guide.size(), 2u);
    EXPECT_NEAR(guide[0] - start, 4.0, 0.02);
    EXPECT_NEAR(guide[1] - start, 8.0, 0.02);
}

struct SkinCase {
    const char* name;
    std::vector<int> values;
    std::vector<std::string> skins;  // after each piece
};

TEST_F(IntroTest, EachPieceGivesTheSkinOfWhatTheDoctorWears) {
    const SkinCase cases[] = {
        {"coat, trousers, stethoscope", {1, 2, 4}, {"top", "top_pants", "top_pants_tool"}},
        {"trousers then stethoscope", {2, 4, 1}, {"pants", "pants_tool", "top_pants_tool"}},
        {"stethoscope then coat", {4, 1, 2}, {"tool", "top_tool", "top_pants_tool"}},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenIntro();
        WaitForDoctorAtSpot(0);
        for (size_t i = 0; i < c.values.size(); ++i) {
            Dress(0, c.values[i]);
            EXPECT_EQ(Skin(0), c.skins[i]);
            EXPECT_EQ(Intro()->count, static_cast<int>(i + 1));
            EXPECT_FALSE(Object(Clothing(0, c.values[i]))->activeInHierarchy()) << "its slot is gone";
        }
        // All three: joy, then he walks out to the right.
        StepSeconds(1.2);
        const float x = Intro()->stage01Skeleton[0]->transform()->position().x;
        StepSeconds(3.0);
        EXPECT_GT(Intro()->stage01Skeleton[0]->transform()->position().x, x + 5) << "walked out";
        EXPECT_EQ(Intro()->currentStep, 1) << "rask's turn";
        EXPECT_EQ(Intro()->count, 0);
    }
}

TEST_F(IntroTest, ADropBesideTheDoctorSendsThePieceBackAndCountsNothing) {
    const Vector3 AWAY(4.5f, 2.5f, 0);
    for (int value : {1, 2, 4}) {
        SCOPED_TRACE(value);
        OpenIntro();
        WaitForDoctorAtSpot(0);
        Engine::Transform* item = At(Clothing(0, value));
        Engine::Transform* slot = item->parent();
        DragObject(Clothing(0, value), AWAY, 0.25);
        EXPECT_NEAR(item->position().x, slot->position().x, 0.01f) << "back in 0.2 s";
        EXPECT_NEAR(item->position().y, slot->position().y, 0.01f);
        StepSeconds(0.6);
        EXPECT_EQ(item->parent(), slot) << "back in its slot after the hanger's swing";
        EXPECT_EQ(Intro()->count, 0);
        EXPECT_EQ(Intro()->itemState[0], 0);
        EXPECT_EQ(Skin(0), "");
        // It can be taken again.
        Dress(0, value);
        EXPECT_EQ(Intro()->count, 1);
    }
}

TEST_F(IntroTest, TheGuideStopsWithTheThirdPieceAndStartsAgainForRask) {
    OpenIntro();
    WaitForDoctorAtSpot(0);
    for (int value : {1, 2, 4}) Dress(0, value);
    const double done = Now();
    StepSeconds(10);
    // Pemo's joy (1 s) and walk out (3 s); rask comes in with the sound of his entry, and the
    // guide's first pulse comes 4 s after that.
    const std::vector<double> entries = StartsOf("intro_pemo_in");
    ASSERT_EQ(entries.size(), 3u) << "pemo in, pemo out, rask in";
    std::vector<double> after;
    for (double t : StartsOf("intro_tools_guide"))
        if (t > done - 0.5) after.push_back(t);
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(after[0], entries[2] + 4.0, 0.02) << "none while pemo leaves";
}

TEST_F(IntroTest, TheShuffledBoxKeepsOneItemInEverySlot) {
    for (uint32_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        OpenIntro(false, 1);
        std::set<std::string> names;
        for (const auto& slot : Intro()->stage02Items) {
            EXPECT_EQ(slot->childCount(), 1);
            Engine::Transform* item = slot->GetChild(0);
            names.insert(item->gameObject()->name());
            EXPECT_EQ(item->localPosition(), Vector3::zero);
        }
        EXPECT_EQ(names, (std::set<std::string>{"1", "2", "3", "4", "5"}));
    }
}

TEST_F(IntroTest, AnItemOnAPlaceOfAnotherNameGoesBack) {
    OpenIntro(false, 1);
    StepSeconds(3);
    Engine::Transform* slot = Intro()->stage02Items[0].Get();
    Engine::Transform* item = slot->GetChild(0);
    const std::string name = item->gameObject()->name();
    const std::string other = name == "1" ? "2" : "1";
    DragObject(std::string(STAGE02) + "/Slots/Slot1/" + name,
               At(std::string(STAGE02) + "/Bag/Places/" + other)->position(), 0.3);
    EXPECT_TRUE(slot->gameObject()->activeSelf());
    EXPECT_NEAR(item->localPosition().magnitude(), 0, 0.01f);
    EXPECT_FALSE(At(std::string(STAGE02) + "/Bag/Places/" + other)->GetChild(0)->gameObject()->activeSelf());
    DragObject(std::string(STAGE02) + "/Slots/Slot1/" + name,
               At(std::string(STAGE02) + "/Bag/Places/" + name)->position(), 0.3);
    EXPECT_FALSE(slot->gameObject()->activeSelf()) << "its own place takes it";
    EXPECT_TRUE(At(std::string(STAGE02) + "/Bag/Places/" + name)->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(IntroTest, ALaterRunOffersTheSkipInEveryStageAndItJumpsOneStageAhead) {
    OpenIntro(true);
    EXPECT_TRUE(SkipShown());
    WaitForDoctorAtSpot(0);
    Dress(0, 1);
    StepSeconds(1.1);  // the button ignores presses less than a second apart
    PressSkip();
    StepSeconds(1.0);
    EXPECT_TRUE(Intro()->stages[1]->activeSelf()) << "to the box";
    EXPECT_EQ(Intro()->itemState[0], 1) << "pemo left in his coat alone";
    EXPECT_EQ(Intro()->itemState[1], 0);
    EXPECT_TRUE(SkipShown());
    StepSeconds(1.1);
    PressSkip();
    StepSeconds(1.0);
    EXPECT_TRUE(Intro()->stages[2]->activeSelf()) << "to the run-in";
    EXPECT_EQ(Common::GetPrefsData(HospitalIntro::INTRO_SKIP_KEY), 1);
    EXPECT_TRUE(SkipShown());
    StepSeconds(1.1);
    PressSkip();
    EXPECT_EQ(Intro()->currentStage, 2) << "nothing further to skip to";
    EXPECT_TRUE(Intro()->stages[2]->activeSelf());
}

}  // namespace
