// An ordinary cure of two stages, the opening and the ending being one object, played on the
// headless clock from the greeting to the lobby: who is shown, the keys each doctor speaks, the
// names the opening records, the fade to the ending, the look the ending puts on the patient, the
// experience it pays and the move back to the lobby.
#include "stage/opening/HospitalOP.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "modules/sound/SoundManager.h"
#include "stage/common/Common.h"
#include "stage/framework/GameData.h"
#include "stage/framework/StageManager.h"
#include "stage/opening/CureEnding.h"
#include "stage/opening/OpeningTest.h"
#include "stage/tools/PatientSpeech.h"

namespace {

using Engine::Format;
using OpeningTesting::Near;
using Tovix::Module::Sound::SoundManager;

constexpr double NARRATION = 2.5;  // every line of the stand-in language pack

std::vector<std::string> Lines(const std::string& cure) {
    std::vector<std::string> lines;
    for (int line = 17; line <= 22; ++line) lines.push_back(Format("narr_hospital_{0:D3}_{1}", line, cure));
    return lines;
}

// Seconds of the key's first clip, or -1 when the key has no row or no clip. A caller has to check
// the sign before adding the result to a time.
double ClipLength(const std::string& key) {
    auto row = SoundManager::Instance()->GetSoundSourceByKey(key);
    return row && row->HasClip() ? row->clips.front()->length() : -1;
}

// Plays an ordinary cure on the headless clock. Play leaves the opening just entered and `manager`
// set; the tests then step time and compare the recorded sounds, stages entered and scene moves
// with it.
class HospitalOPTest : public OpeningTesting::CureSceneTest {
protected:
    // The cure's scene with doctor `doc` and patient `pati` chosen, its opening entered.
    void Play(const std::string& cure, const std::string& pati0, const std::string& pati1, int doc, int pati) {
        // Set before the scene loads, because the opening chooses its figures by these two.
        Common::docIndex = doc;
        Common::patiIndex = pati;
        Common::SetPrefsData(GameData::RESULT_EXP_KEY, 0);  // what an earlier row was paid
        // The lines need their known length before the greeting is asked for, since the patient's
        // speech is expected one NARRATION after it.
        PutInBundle(Lines(cure), NARRATION);
        ASSERT_TRUE(LoadCure("HospitalCure.scene.json", cure, pati0, pati1));
        // The opening is entered in this frame, not while the scene loads.
        StepFrames(1);
        manager = StageManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    StageManager* manager = nullptr;
};

// Runs a whole cure per row. Each expected time is taken from the recorded start of the step
// before it, so a failure points at the step that came early or late.
TEST_F(HospitalOPTest, TheDoctorGreetsThePatientAndTheCuredPatientIsSentBackToTheLobby) {
    struct Case {
        const char* name;
        const char* cure;
        const char* patients[2];
        int doc, pati;
        const char* doctor;
        const char* patient;
        const char* greeting;
        const char* farewell;
        const char* listening;  // the doctor's pose while the patient speaks
    } cases[] = {
        {"pemo and the first cold patient",
         "cold",
         {"bell", "rou"},
         0,
         0,
         "pemo",
         "bell",
         "narr_hospital_017_cold",
         "narr_hospital_021_cold",
         "common01_op/idle"},
        {"rask and the second cold patient",
         "cold",
         {"bell", "rou"},
         1,
         1,
         "rask",
         "rou",
         "narr_hospital_018_cold",
         "narr_hospital_022_cold",
         "common01_op/idle"},
        {"rask thinks through the check-up",
         "health",
         {"bob", "martha"},
         1,
         1,
         "rask",
         "martha",
         "narr_hospital_018_health",
         "narr_hospital_022_health",
         "common01_op/idle_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest prepares the fixture once per test, so the rows after the first need this by hand.
        // The counts below, two stages entered and one scene move, must hold for the row alone.
        TearDown();
        SetUp();
        Play(c.cure, c.patients[0], c.patients[1], c.doc, c.pati);
        const std::string doctor = c.doctor, patient = c.patient, cure = c.cure;

        // Only the doctor and patient in play are shown, and the opening records their names.
        EXPECT_EQ(Common::stageName, cure);
        EXPECT_EQ(Common::docName, doctor);
        EXPECT_EQ(Common::patiName, patient);
        // `i` is the child index in every row of figures. With doctor 1 and patient 1, Room0 and
        // Shadow0 must be hidden and Room1 and Shadow1 shown.
        for (int i = 0; i < 2; ++i) {
            const std::string d = i == 0 ? "pemo" : "rask";
            EXPECT_EQ(Shown("Opening/OP/Doctors/" + d), i == c.doc) << d;
            EXPECT_EQ(Shown("Opening/Backgrounds/Room" + std::to_string(i)), i == c.doc);
            EXPECT_EQ(Shown("Opening/OP/Patients/" + std::string(c.patients[i])), i == c.pati) << c.patients[i];
            EXPECT_EQ(Shown("Opening/OP/Extras/Shadows/Shadow" + std::to_string(i)), i == c.pati);
            EXPECT_EQ(Shown("Opening/TalkAnchor/Talk/Bubbles/Bubble" + std::to_string(i)), i == c.pati);
        }
        EXPECT_FALSE(Shown("Opening/ED"));
        // Compared exactly, as the desk is put there in one step and no tween is involved.
        EXPECT_EQ(Find("Opening/Desk")->transform()->localPosition().x, HospitalOP::OPENING_DESK_X);
        EXPECT_EQ(Find("Opening/TalkAnchor/Talk")->transform()->localScale().x, 0) << "the bubble waits for the speech";

        // The greeting, then the patient's speech once the greeting's line is over.
        const std::string doctorAt = "Opening/OP/Doctors/" + doctor, patientAt = "Opening/OP/Patients/" + patient;
        ASSERT_TRUE(StepUntilStarted(c.greeting, 1));
        const double greeting = FirstStart(c.greeting);
        EXPECT_EQ(Playing(doctorAt), "common01_op/talk");
        EXPECT_EQ(Playing(patientAt), "common01_op_" + cure + "/idle");
        const std::string speech = cure + "_open_" + patient;
        ASSERT_TRUE(StepUntilStarted(speech, 5));
        const double spoken = FirstStart(speech);
        // The speech hangs on the greeting's end, so it starts one line, 2.5 s, after the
        // greeting. The next two sounds belong to the same moment and share its time.
        EXPECT_TRUE(Near(spoken, greeting + NARRATION));
        EXPECT_TRUE(Near(FirstStart(cure + "_open_" + doctor + "_agree"), spoken));
        EXPECT_TRUE(Near(FirstStart(cure + "_open_speech"), spoken));
        EXPECT_EQ(Playing(patientAt), "common01_op_" + cure + "/talk");
        EXPECT_EQ(Playing(doctorAt), c.listening);
        // The growth overshoots its target before it settles, so the size is read 0.1 s after the
        // tween's end and not during it.
        StepTo(spoken + HospitalOP::BUBBLE_GROW + 0.1);
        EXPECT_NEAR(Find("Opening/TalkAnchor/Talk")->transform()->localScale().x, 1, 0.01) << "the bubble has grown";

        // The speech's clip over, the patient idles; a second later the white fade to stage 1, the
        // ending, which is this same object.
        const double length = ClipLength(speech);
        // A missing clip would give -1 here and turn the times below into ones before the speech.
        ASSERT_GT(length, 0);
        StepTo(spoken + length + 0.1);
        EXPECT_EQ(Playing(patientAt), "common01_op_" + cure + "/idle");
        ASSERT_TRUE(StepUntil([this] { return entered.size() == 2; }, 3));
        EXPECT_EQ(entered[1].index, 1);
        // The new stage is entered when the fade in is over, so its time counts on top of the clip
        // and the 1 s delay.
        EXPECT_TRUE(Near(entered[1].at, spoken + length + HospitalOP::FADE_DELAY + StageManager::FADE_IN));

        // The ending pays at once, shows its own group and starts the farewell.
        EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 5);
        EXPECT_EQ(GameData::Instance()->resultExp, 5);
        EXPECT_FALSE(Shown("Opening/OP"));
        EXPECT_TRUE(Shown("Opening/ED/Doctors/" + doctor));
        EXPECT_TRUE(Shown("Opening/ED/Patients/" + patient));
        EXPECT_FALSE(Shown("StageManager/Canvas")) << "skip and back are gone";
        EXPECT_EQ(Find("Opening/Desk")->transform()->localPosition().x, HospitalOP::ENDING_DESK_X);
        // The bubble had grown to 1 in the opening, so zero here shows that the ending set it
        // back.
        EXPECT_EQ(Find("Opening/TalkAnchor/Talk")->transform()->localScale().x, 0);
        EXPECT_EQ(Playing("Opening/ED/Patients/" + patient), "common01_ed_" + cure + "/ending");
        ASSERT_TRUE(StepUntilStarted(c.farewell, 0.1));
        const double farewell = FirstStart(c.farewell);
        // The patient's thanks start as the ending is entered and do not wait for the farewell
        // line.
        EXPECT_TRUE(Near(FirstStart(cure + "_end_" + patient), entered[1].at));
        EXPECT_EQ(Playing("Opening/ED/Doctors/" + doctor), "common01_ed/talk");

        // When the farewell is over the doctor says goodbye, and 2 s later the lobby.
        ASSERT_TRUE(StepUntilStarted(cure + "_end_" + doctor, 5));
        // The doctor's goodbye, unlike the patient's, waits the full 2.5 s of the farewell.
        EXPECT_TRUE(Near(FirstStart(cure + "_end_" + doctor), farewell + NARRATION));
        EXPECT_EQ(Playing("Opening/ED/Doctors/" + doctor), "common01_ed/ending");
        ASSERT_TRUE(StepUntil([this] { return !moves.empty(); }, 3));
        EXPECT_EQ(moves[0].scene, "05.Lobby");
        // A finished cure leaves with the loading animation, while the back button leaves with a
        // plain fade.
        EXPECT_EQ(moves[0].type, UISetter::ScreenEffectType::LoadingAnimation);
        EXPECT_TRUE(Near(moves[0].at, FirstStart(cure + "_end_" + doctor) + CureEnding::LEAVE_DELAY));
        // `moves` holds the request; the lobby becomes the active scene some time after it.
        ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::GetActiveScene()->name() == "05.Lobby"; }, 5));
        // Gives the lobby two frames of its own, so the checks below also cover what it does as it
        // starts.
        StepFrames(2);
        EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 5) << "the lobby finds what the cure paid";
        EXPECT_EQ(moves.size(), 1u) << "the lobby is asked for once";
    }
}

// Enters the ending directly and watches the celebration's pool frame by frame, as an effect that
// has come and gone could not be counted afterwards.
TEST_F(HospitalOPTest, TheEndingCelebratesAtTheOriginTwice) {
    Play("cold", "bell", "rou", 0, 0);
    manager->SetStage(1);
    // Effect 1's pool: every instance switched on since, with where and when.
    Engine::Transform* pool = Find("EffectManager")->transform()->GetChild(CureEnding::CELEBRATION_EFFECT);
    std::vector<double> starts;
    // Whether each instance was on in the frame before. A start is a change from off to on, so an
    // instance that stays on for many frames counts once, and one that is used again counts again.
    std::vector<bool> wasOn;
    const double from = Now();
    // Runs 0.5 s past the second start, so that a late second or an unwanted third would be
    // caught.
    while (Now() < from + CureEnding::CELEBRATION_AGAIN + 0.5) {
        for (int i = 0; i < pool->childCount(); ++i) {
            Engine::GameObject* instance = pool->GetChild(i)->gameObject();
            // The pool may gain instances while the loop runs. A new one is entered as off, so it
            // counts as a start if it is already on.
            if (static_cast<int>(wasOn.size()) <= i) wasOn.push_back(false);
            if (instance->activeSelf() && !wasOn[i]) {
                starts.push_back(Now());
                EXPECT_EQ(instance->transform()->position(), Engine::Vector3::zero);
            }
            wasOn[i] = instance->activeSelf();
        }
        StepFrames(1);
    }
    ASSERT_EQ(starts.size(), 2u);
    // The pool is looked at before the first step, so an effect started inside SetStage is
    // recorded at `from` itself.
    EXPECT_TRUE(Near(starts[0], from));
    EXPECT_TRUE(Near(starts[1], from + CureEnding::CELEBRATION_AGAIN));
}

// Puts a skin and a list of slots into the stage manager and reads back what the ending's skeleton
// wears. The last row does so before the opening is entered and expects a bare patient.
TEST_F(HospitalOPTest, TheEndingDressesThePatientWithTheLookTheTreatmentLeft) {
    struct Case {
        const char* name;
        const char* skin;
        // Slot and attachment in turn, each followed by a comma:
        // "bands_0,band_bear,bands_2,band_star," puts band_bear in bands_0 and band_star in
        // bands_2, and bands_1 stays empty.
        const char* slots;
        bool setBeforeTheOpening;
        const char* wantSkin;
        std::vector<std::pair<std::string, std::string>> wantSlots;  // slot, attachment ("" empty)
    } cases[] = {
        {"a skin", "glasses_heart", "", false, "glasses_heart", {{"glasses", "glasses"}, {"bands_0", ""}}},
        {"two plasters",
         "",
         "bands_0,band_bear,bands_2,band_star,",
         false,
         "default",
         {{"bands_0", "band_bear"}, {"bands_1", ""}, {"bands_2", "band_star"}}},
        {"a skin and a plaster",
         "glasses_square",
         "bands_3,band_heart,",
         false,
         "glasses_square",
         {{"glasses", "glasses"}, {"bands_3", "band_heart"}}},
        {"a look left by an earlier scene",
         "glasses_heart",
         "bands_0,band_bear,",
         true,
         "default",
         {{"glasses", ""}, {"bands_0", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Play is not used here: it steps the first frame itself, and the last row has to write
        // its look between loading the scene and that frame.
        Common::docIndex = 0;
        Common::patiIndex = 1;
        ASSERT_TRUE(LoadCure("HospitalCure.scene.json", "cold", "bell", "rou"));
        manager = StageManager::Instance();
        if (c.setBeforeTheOpening) {
            manager->endingSkin = c.skin;
            manager->endingSlot = c.slots;
        }
        StepFrames(1);
        EXPECT_TRUE(manager->endingSkin.empty()) << "the opening clears what it finds";
        EXPECT_TRUE(manager->endingSlot.empty());
        if (!c.setBeforeTheOpening) {
            // As the treatment's steps leave it.
            manager->endingSkin = c.skin;
            manager->endingSlot = c.slots;
        }
        // Switches without a fade, so the ending has already dressed the patient when the checks
        // below run, with no frame stepped in between.
        manager->SetStage(1);
        auto* patient = Get<Engine::SkeletonAnimation>("Opening/ED/Patients/rou");
        ASSERT_NE(patient, nullptr);
        const Engine::SkinData* skin = patient->skeleton().skin();
        // A skeleton without a skin of its own counts as "default", so both ways of wearing
        // nothing special pass.
        EXPECT_EQ(skin ? skin->name : std::string("default"), c.wantSkin);
        for (const auto& [slot, attachment] : c.wantSlots) {
            const Engine::Slot* s = patient->FindSlot(slot);
            ASSERT_NE(s, nullptr) << slot;
            // An empty slot reads as an empty name, which is what "" in `wantSlots` asks for.
            EXPECT_EQ(s->attachment ? s->attachment->name : std::string(), attachment) << slot;
        }
        EXPECT_TRUE(manager->endingSkin.empty()) << "both are empty once the ending has started";
        EXPECT_TRUE(manager->endingSlot.empty());
    }
}

// Presses the real screen buttons during the greeting. Skip has to enter the ending and stay in
// the scene; back has to leave without entering another stage and without pay.
TEST_F(HospitalOPTest, TheStageManagersButtonsSkipToTheEndingOrLeaveForTheLobbyUnpaid) {
    struct Case {
        const char* name;
        Engine::Vector2 button;  // screen pixels, origin top left
        int stage;               // entered after the press, -1 for none
        const char* move;        // the scene move asked, "" for none
    } cases[] = {
        {"skip", {1205, 70}, 1, ""},
        {"back", {75, 70}, -1, "05.Lobby"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Play("cold", "bell", "rou", 0, 0);
        // 1 s into a greeting of 2.5 s. Even with the 1.5 s stepped after the press, the opening
        // cannot reach stage 1 by itself, as the greeting and the fade's delay alone take 3.5 s.
        StepTo(Now() + 1);
        Engine::Headless::HeadlessInput::Press(c.button);
        Engine::Headless::HeadlessInput::Release(c.button);
        StepFrames(Engine::Headless::HeadlessInput::queuedFrames());
        StepTo(Now() + 1.5);
        // The opening itself is the first stage entered, so 1 means that nothing followed it.
        ASSERT_EQ(entered.size(), c.stage < 0 ? 1u : 2u);
        if (c.stage >= 0) {
            EXPECT_EQ(entered[1].index, c.stage);
        }
        if (*c.move) {
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].scene, c.move);
            EXPECT_EQ(moves[0].type, UISetter::ScreenEffectType::Fade);
            EXPECT_EQ(Common::GetPrefsData(GameData::RESULT_EXP_KEY), 0) << "a cure left half way pays nothing";
        } else {
            EXPECT_TRUE(moves.empty());
        }
    }
}

// Gives the patient a key without a sound, so its speech has no length to wait for. The opening
// must still go on to the ending and not wait for a clip that never ends.
TEST_F(HospitalOPTest, ASpeechMissingFromTheTableFadesOnAtOnce) {
    Play("cold", "bell", "rou", 0, 0);
    // A patient whose speech the table does not have.
    Find("Opening/OP/Patients/bell")->GetComponent<PatientSpeech>()->key = "cold_open_nobody";
    // This sound starts in the same moment as the patient's speech would, so it can stand for the
    // speech's start.
    ASSERT_TRUE(StepUntilStarted("cold_open_speech", 5));
    const double spoken = FirstStart("cold_open_speech");
    ASSERT_TRUE(StepUntil([this] { return entered.size() == 2; }, 3));
    // The clip's length is left out of the sum, unlike in the full run: the delay counts from the
    // moment of speaking.
    EXPECT_TRUE(Near(entered[1].at, spoken + HospitalOP::FADE_DELAY + StageManager::FADE_IN));
}

}  // namespace
