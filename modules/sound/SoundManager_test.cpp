/*
 * Plays sounds through the manager and its Extension against small tables built in each test,
 * steps the frame clock, and checks which sounds exist, what state they are in and whether their
 * end callbacks ran. The usual path is to make a table current, play keys, step to a time worked
 * out from the clip lengths, then look below the channel roots. Timing tests stop one frame before
 * an expected end and then take that frame, which pins the end to a single frame. What has to hold
 * for every channel is checked by looping over the channels or by parameterized cases.
 */
#include "modules/sound/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "modules/sound/SoundTest.h"

namespace Tovix::Module::Sound {
namespace {

using Testing::Calls;
using Testing::Count;
using Testing::FRAME;

// Spells the expected name out instead of using the manager's format constant, so a change to that
// constant fails here. RootName("Effect", 2) begins "===[Effect](2)" and ends in the same run of
// equals signs.
std::string RootName(const char* channel, int count) {
    return "===[" + std::string(channel) + "](" + std::to_string(count) + ")==========================================";
}

class SoundManagerTest : public Testing::SoundTest {
protected:
    // Sounds are listed in start order, so this is the oldest one still there. It is null for an
    // empty channel, so tests that dereference it play something on that channel first.
    static Engine::AudioSource* First(ESoundType channel) {
        auto sounds = Sounds(channel);
        return sounds.empty() ? nullptr : SourceOf(sounds[0]);
    }
    static std::vector<std::string> ChildNames(Engine::Transform* t) {
        std::vector<std::string> names;
        for (Engine::Transform* child : t->children()) names.push_back(child->gameObject()->name());
        return names;
    }
    // One row per channel, keys "bgm", "narr", "pop", "click"; clips of 3 s.
    void UseFourChannels() {
        // Each channel has its own key, so a lookup or stop by key cannot hit the wrong channel
        // unnoticed. The 3 s clips leave room to pause or mute partway and still reach the end.
        UseTable({Row(ESoundType::Bgm, "bgm", 3.0), Row(ESoundType::Narration, "narr", 3.0),
                  Row(ESoundType::Effect, "pop", 3.0), Row(ESoundType::UI, "click", 3.0)});
    }
    // Plays through Extension, where the row decides the channel, so each channel gets exactly one
    // new sound.
    void PlayFour() {
        for (const char* key : {"bgm", "narr", "pop", "click"}) Sound()->Play(key);
    }
};

TEST_F(SoundManagerTest, ComesAliveWithItsInterfaceAndFourChannelRootsAndSurvivesSceneLoads) {
    SoundManager* manager = Manager();
    EXPECT_EQ(manager->gameObject()->name(), "SoundManager");
    EXPECT_EQ(ChildNames(manager->transform()),
              (std::vector<std::string>{"Extension", RootName("Bgm", 0), RootName("Narration", 0),
                                        RootName("Effect", 0), RootName("UI", 0)}));
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(manager->Extension(), nullptr);
    EXPECT_EQ(manager->Extension()->gameObject()->name(), "Extension");
    EXPECT_EQ(Manager(), manager) << "one manager";

    // Half a second of sound plus half a second of pause makes passes begin at about 0, 1 and 2 s.
    // At 2.2 s the third pass is sounding, whereas a time such as 1.7 s would fall into a pause.
    SoundSource siren = Row(ESoundType::Effect, "siren", 0.5);
    siren.loop = true;
    siren.interval = 0.5f;
    UseTable({Row(ESoundType::Bgm, "bgm", 3.0), siren});
    Sound()->Play("bgm");
    Sound()->Play("siren");
    // The new scene builds nothing, so whatever is found after the load was carried over from
    // before it.
    Engine::SceneManager::RegisterScene("Next", [] {});
    Engine::SceneManager::LoadScene("Next");
    StepTo(2.2);  // the routine's third pass, begun well after the load
    EXPECT_EQ(Manager(), manager);
    EXPECT_TRUE(Sound()->IsPlaying("bgm"));
    EXPECT_TRUE(Sound()->IsPlaying("siren")) << "the repeat routine survives too";
    EXPECT_TRUE(Sound()->HasEffectLoopWithInterval("siren"));
    EXPECT_NE(Manager()->GetSoundSourceByKey("bgm"), nullptr) << "the table stays current";
}

TEST_F(SoundManagerTest, NamesEachSoundByChannelCountAndKeyAndRenamesRootsEachFrame) {
    UseFourChannels();
    Sound()->Play("pop");
    Sound()->Play("pop");
    Sound()->Play("click");
    // The channel roots are private to the manager, so the root is reached as the parent of one of
    // its sounds.
    Engine::Transform* effectRoot = Sounds(ESoundType::Effect)[0]->transform()->parent();
    EXPECT_EQ(ChildNames(effectRoot), (std::vector<std::string>{"[EFFECT] 0 : pop", "[EFFECT] 1 : pop"}));
    EXPECT_EQ(effectRoot->gameObject()->name(), RootName("Effect", 0)) << "renamed in the frame pass";
    StepFrames(1);
    EXPECT_EQ(effectRoot->gameObject()->name(), RootName("Effect", 2));
    EXPECT_EQ(Sounds(ESoundType::UI)[0]->transform()->parent()->gameObject()->name(), RootName("UI", 1));

    // No frame runs between this stop and the next play. The new sound is numbered 0 again only if
    // the stop removes both sounds and lowers the count at once, not in the next frame pass.
    Manager()->StopEffectByKey("pop");
    Sound()->Play("pop");
    EXPECT_EQ(ChildNames(effectRoot), (std::vector<std::string>{"[EFFECT] 0 : pop"}));
}

TEST_F(SoundManagerTest, AnEndCallbackRunsOnceBeforeItsSoundGoes) {
    UseTable({Row(ESoundType::Narration, "narr", 1.0)});
    bool existedInCallback = false;
    int calls = 0;
    // The lambda writes to locals of this test by reference; it has run and its sound is gone
    // before the body returns.
    Sound()->Play("narr", Engine::Action<>::Unowned([&] {
                      ++calls;
                      existedInCallback = Manager()->GetNarrationByKey("narr") != nullptr;
                  }));
    // One frame short of the 1 s clip's end: the callback must not come early, and the single
    // frame that follows must bring it.
    StepTo(1.0 - FRAME);
    EXPECT_EQ(calls, 0);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(existedInCallback);
    EXPECT_EQ(Manager()->GetNarrationByKey("narr"), nullptr);
    // Further frames would expose a sound that was called back but left in place, since it would
    // be found finished again.
    StepFrames(5);
    EXPECT_EQ(calls, 1);
}

// Effect comes after Narration in the order of the roots, so a pass that walked the live children
// could reach the new sound in the very frame that created it. With a clip of length 0 that would
// end it at once, and the count would already be 1 at 1.0 s. The test expects 0 there and 1 a
// frame later.
TEST_F(SoundManagerTest, ASoundStartedInACallbackIsFirstLookedAtInTheNextFrame) {
    SoundSource blip = Row(ESoundType::Effect, "blip", 0.0);  // over as soon as it starts
    UseTable({Row(ESoundType::Narration, "narr", 1.0), blip});
    Calls blipEnded;
    Sound()->Play("narr", Engine::Action<>::Unowned([&] { Sound()->Play("blip", Count(blipEnded)); }));
    StepTo(1.0);
    EXPECT_EQ(blipEnded.count, 0);
    EXPECT_NE(Manager()->GetEffectByKey("blip"), nullptr);
    StepFrames(1);
    EXPECT_EQ(blipEnded.count, 1);
    EXPECT_EQ(Manager()->GetEffectByKey("blip"), nullptr);
    EXPECT_EQ(Manager()->EffectOverlapCount("blip"), 0);
}

// Both clips end at 1.0 s and "a" was started first, so its callback runs while "b" is still
// waiting for its turn in the same pass. The pass must then cope with "b" being gone and with "a"
// having been removed during its own callback.
TEST_F(SoundManagerTest, ACallbackMayStopSoundsOfTheSamePass) {
    UseTable({Row(ESoundType::Effect, "a", 1.0), Row(ESoundType::Effect, "b", 1.0)});
    Calls bEnded;
    Sound()->Play("a", Engine::Action<>::Unowned([] {
                      Manager()->StopAllEffect();  // "b" ends in this pass too, and this very sound is gone
                  }));
    Sound()->Play("b", Count(bEnded));
    StepTo(1.0);
    EXPECT_EQ(bEnded.count, 0) << "removed by a stop, so no callback";
    EXPECT_TRUE(Sounds(ESoundType::Effect).empty());
    // Each count must be back at exactly 0: not left over from the stop, and not lowered a second
    // time when the pass returns to "a" after its callback.
    EXPECT_EQ(Manager()->EffectOverlapCount("a"), 0);
    EXPECT_EQ(Manager()->EffectOverlapCount("b"), 0);
}

// Ties a channel to the pair of methods that should affect it and nothing else. GoogleTest finds
// PrintTo by argument lookup and shows the name in failures instead of the raw bytes of the
// struct.
struct MuteCase {
    const char* name;
    ESoundType channel;
    void (SoundManager::*on)();
    void (SoundManager::*off)();
    friend void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }
};

const MuteCase kMuteCases[] = {
    {"Music", ESoundType::Bgm, &SoundManager::MuteOnAllBgm, &SoundManager::MuteOffAllBgm},
    {"Narration", ESoundType::Narration, &SoundManager::MuteOnAllNarr, &SoundManager::MuteOffAllNarr},
    {"Effect", ESoundType::Effect, &SoundManager::MuteOnAllEffect, &SoundManager::MuteOffAllEffect},
    {"UI", ESoundType::UI, &SoundManager::MuteOnAllUI, &SoundManager::MuteOffAllUI},
};

class ChannelMute : public SoundManagerTest, public ::testing::WithParamInterface<MuteCase> {
protected:
    // Holds trivially for a channel without sounds, so it proves something only after PlayFour.
    void ExpectMuted(ESoundType channel, bool muted) {
        for (SourceObject* sound : Sounds(channel))
            EXPECT_EQ(SourceOf(sound)->mute(), muted) << sound->gameObject()->name();
    }
};

// Runs in three phases: muting sounds that already exist, starting new ones while the mark is set,
// and lifting the mark. Each phase looks at all four channels, so a method that touched a
// neighbour would fail too.
TEST_P(ChannelMute, MutesItsChannelNowAndLaterAndNoOther) {
    const MuteCase& c = GetParam();
    UseFourChannels();
    PlayFour();
    (Manager()->*c.on)();
    for (ESoundType channel : SOUND_TYPES) {
        ExpectMuted(channel, channel == c.channel);
        EXPECT_EQ(Manager()->IsMuted(channel), channel == c.channel);
    }
    // Clears away the sounds muted directly, so those checked next can be muted only through the
    // channel's mark.
    Manager()->StopAll();
    PlayFour();
    for (ESoundType channel : SOUND_TYPES) ExpectMuted(channel, channel == c.channel);

    (Manager()->*c.off)();
    for (ESoundType channel : SOUND_TYPES) {
        ExpectMuted(channel, false);
        EXPECT_FALSE(Manager()->IsMuted(channel));
    }
}

// The case name becomes part of the test name, so it must be unique in its table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Sound, ChannelMute, ::testing::ValuesIn(kMuteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, AMutedSoundIsStillPlayingAndStillEndsAndCallsBack) {
    UseFourChannels();
    Manager()->MuteOnAll();
    Calls ended;
    Sound()->Play("narr", Count(ended));
    EXPECT_TRUE(First(ESoundType::Narration)->mute());
    StepTo(2.0);
    EXPECT_TRUE(Sound()->IsPlaying("narr")) << "muted is not stopped";
    StepTo(3.0);
    EXPECT_EQ(ended.count, 1);
    EXPECT_FALSE(Sound()->IsPlaying("narr"));
    Manager()->MuteOffAll();
    for (ESoundType channel : SOUND_TYPES) EXPECT_FALSE(Manager()->IsMuted(channel));
}

TEST_F(SoundManagerTest, APausedSoundIsKeptUntilResumedAndThenEnds) {
    UseFourChannels();
    Calls ended;
    Sound()->Play("narr", Count(ended));
    StepTo(1.0);
    Manager()->PauseAllNarr();
    SourceObject* narr = Manager()->GetNarrationByKey("narr");
    EXPECT_EQ(narr->sourceData.eState, EAudioState::Pause);
    EXPECT_FALSE(SourceOf(narr)->isPlaying());
    EXPECT_TRUE(Sound()->IsPlaying("narr")) << "a paused sound still exists";

    // The paused sound keeps place 0 in the channel, so the new one is at index 1.
    Sound()->Play("narr");  // started after the pause: not paused
    EXPECT_EQ(Sounds(ESoundType::Narration)[1]->sourceData.eState, EAudioState::Playing);
    // Must take both sounds, the paused one included. Had the first survived, it would resume at
    // 10.0 with 2 s left and call back at 12.0, making the count 1 too early for the check just
    // before 12.5.
    Manager()->StopNarrByKey("narr");
    Sound()->Play("narr", Count(ended));
    // The sound started at 1.0, so the pause at 1.5 comes after 0.5 s of its 3 s clip. Stepping on
    // to 10.0 goes far past the 4.0 at which it would have ended without the pause.
    StepTo(1.5);
    Manager()->PauseAllNarr();
    StepTo(10.0);
    EXPECT_EQ(ended.count, 0);
    EXPECT_NE(Manager()->GetNarrationByKey("narr"), nullptr);

    Manager()->ResumeAllNarr();
    EXPECT_EQ(Manager()->GetNarrationByKey("narr")->sourceData.eState, EAudioState::Playing);
    StepTo(12.5 - FRAME);
    EXPECT_EQ(ended.count, 0) << "0.5 s had played, 2.5 s remain";
    StepFrames(1);
    EXPECT_EQ(ended.count, 1);
    EXPECT_DOUBLE_EQ(ended.at, 12.5);
}

TEST_F(SoundManagerTest, PauseAllAndResumeAllTakeEveryChannel) {
    UseFourChannels();
    PlayFour();
    StepTo(1.0);
    Manager()->PauseAll();
    for (ESoundType channel : SOUND_TYPES) {
        EXPECT_EQ(Sounds(channel)[0]->sourceData.eState, EAudioState::Pause);
        EXPECT_FALSE(First(channel)->isPlaying());
    }
    // Four seconds pass while paused, yet the position read after resuming must still be about
    // 1.0, the point where the pause came.
    StepTo(5.0);
    Manager()->ResumeAll();
    for (ESoundType channel : SOUND_TYPES) {
        EXPECT_EQ(Sounds(channel)[0]->sourceData.eState, EAudioState::Playing);
        EXPECT_NEAR(First(channel)->time(), 1.0f, 1e-4);
    }
    // With 2 s left at 5.0 the clips end at 7.0; one extra frame gives the pass time to remove
    // them.
    StepTo(7.0 + FRAME);
    EXPECT_EQ(Sounds(ESoundType::Narration).size(), 0u);
    EXPECT_EQ(Sounds(ESoundType::Bgm).size(), 1u) << "music repeats";
}

TEST_F(SoundManagerTest, StopAllRemovesEverySoundWithoutCallbacks) {
    UseFourChannels();
    Calls ended;
    for (const char* key : {"bgm", "narr", "pop", "click"}) Sound()->Play(key, Count(ended));
    // Puts a paused sound among the playing ones, since StopAll has to remove both kinds.
    Manager()->PauseAllUI();
    Manager()->StopAll();
    for (ESoundType channel : SOUND_TYPES) EXPECT_TRUE(Sounds(channel).empty());
    EXPECT_EQ(Manager()->EffectOverlapCount("pop"), 0);
    // Past the 3 s at which the clips would have ended, so a callback that had outlived its sound
    // would have been counted.
    StepTo(5.0);
    EXPECT_EQ(ended.count, 0);
}

struct StopChannelCase {
    const char* name;
    void (SoundManager::*stop)();
    ESoundType channel;
    friend void PrintTo(const StopChannelCase& c, std::ostream* os) { *os << c.name; }
};

const StopChannelCase kStopChannelCases[] = {
    {"Music", &SoundManager::StopAllBgm, ESoundType::Bgm},
    {"Narration", &SoundManager::StopAllNarr, ESoundType::Narration},
    {"Effect", &SoundManager::StopAllEffect, ESoundType::Effect},
    {"UI", &SoundManager::StopAllUI, ESoundType::UI},
};

class StopChannel : public SoundManagerTest, public ::testing::WithParamInterface<StopChannelCase> {};

TEST_P(StopChannel, RemovesOnlyThatChannel) {
    UseFourChannels();
    PlayFour();
    (Manager()->*GetParam().stop)();
    // One sound was started per channel, so the stopped channel must hold 0 and the three others
    // still 1.
    for (ESoundType channel : SOUND_TYPES)
        EXPECT_EQ(Sounds(channel).size(), channel == GetParam().channel ? 0u : 1u) << ToString(channel);
}

INSTANTIATE_TEST_SUITE_P(Sound, StopChannel, ::testing::ValuesIn(kStopChannelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, VolumesForLaterSoundsAndForSoundsThatExist) {
    // A row volume other than 1 is needed to tell whether it was applied. At channel volume 1 the
    // sound starts at 0.5, and ChangeVolume then sets it to a plain 0.3; applying the row volume
    // would give 0.15.
    SoundSource pop = Row(ESoundType::Effect, "pop", 3.0);
    pop.volume = 0.5f;
    UseTable({Row(ESoundType::Bgm, "bgm", 3.0), pop});
    Sound()->Play("bgm");
    Sound()->Play("pop");

    Manager()->ChangeVolume(std::nullopt, std::nullopt, 0.3f);
    EXPECT_FLOAT_EQ(First(ESoundType::Effect)->volume(), 0.3f) << "exactly the value, no row volume";
    EXPECT_FLOAT_EQ(First(ESoundType::Bgm)->volume(), 1.0f);
    EXPECT_FLOAT_EQ(Manager()->EffectVolume(), 1.0f) << "the channel volume stays";

    Manager()->SetDefaultVolume(std::nullopt, std::nullopt, 0.6f);
    EXPECT_FLOAT_EQ(First(ESoundType::Effect)->volume(), 0.3f) << "only later sounds";
    // The older sound is at 0.3 because ChangeVolume set it, the new one because 0.6 x 0.5 gives
    // the same number. Without the row volume the new one would be at 0.6.
    Sound()->Play("pop");
    EXPECT_FLOAT_EQ(SourceOf(Sounds(ESoundType::Effect)[1])->volume(), 0.3f) << "0.6 x 0.5";
    EXPECT_FLOAT_EQ(Manager()->BgmVolume(), 1.0f);
}

// A condition owner whose answer can be switched and whose questions are counted. It is a
// component so that a test can destroy its object and see what becomes of the condition.
class Gate : public Engine::Behaviour {
public:
    bool open = true;
    int asked = 0;
    bool Ask() {
        ++asked;
        return open;
    }
};

TEST_F(SoundManagerTest, AClosedPlayConditionSilencesNewSoundsWhichStillEndAndCallBack) {
    UseTable({Row(ESoundType::Narration, "narr", 1.0)});
    auto* gate = Engine::GameObject::Create("gate")->AddComponent<Gate>();
    gate->open = false;
    Manager()->AddPlayCustomCondition(PlayCondition(gate, &Gate::Ask));
    Calls ended;
    const SourceData r = Sound()->Play("narr", Count(ended));
    // A refused play returns a record with an empty file name, so a filled one shows that the
    // sound was really started.
    EXPECT_EQ(r.filename, "narr.clip") << "the sound still runs";
    EXPECT_TRUE(Logged("SoundManager => 사운드 출력조건이 맞지 않아 사운드가 출력되지 않습니다."));
    EXPECT_EQ(First(ESoundType::Narration)->volume(), 0.0f);
    StepTo(1.0);
    EXPECT_EQ(ended.count, 1);

    // Built anew from the same object and method, and that is enough to match the registered
    // condition. The gate is still closed, so the yes that follows can come only from the removal.
    Manager()->RemovePlayCustomCondition(PlayCondition(gate, &Gate::Ask));
    EXPECT_TRUE(Manager()->CanPlayCustomCondition());
    Sound()->Play("narr");
    EXPECT_EQ(First(ESoundType::Narration)->volume(), 1.0f);
}

TEST_F(SoundManagerTest, ConditionsAreAskedInOrderUntilTheFirstNo) {
    auto* first = Engine::GameObject::Create("first")->AddComponent<Gate>();
    auto* second = Engine::GameObject::Create("second")->AddComponent<Gate>();
    auto* third = Engine::GameObject::Create("third")->AddComponent<Gate>();
    second->open = false;
    for (Gate* g : {first, second, third}) Manager()->AddPlayCustomCondition(PlayCondition(g, &Gate::Ask));
    EXPECT_FALSE(Manager()->CanPlayCustomCondition());
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 1);
    // The second gate already said no, so the third must not be asked at all.
    EXPECT_EQ(third->asked, 0);

    // A lambda condition is removed through a copy of itself.
    const PlayCondition always(third, [] { return true; });
    Manager()->AddPlayCustomCondition(always);
    // This was the only closed gate, and its condition is never removed; the answer turns to yes
    // just because its owner is gone. The pointer must not be used after this line.
    Engine::Destroy(second->gameObject());
    EXPECT_TRUE(Manager()->CanPlayCustomCondition()) << "a condition whose owner is gone asks nothing";
    const PlayCondition never(third, [] { return false; });
    Manager()->AddPlayCustomCondition(never);
    EXPECT_FALSE(Manager()->CanPlayCustomCondition());
    // Every lambda expression has a type of its own, even when the text is identical, so this one
    // does not match the registered condition. Only a copy of the original object does.
    Manager()->RemovePlayCustomCondition(PlayCondition(third, [] { return false; }));
    EXPECT_FALSE(Manager()->CanPlayCustomCondition()) << "a different lambda is a different condition";
    Manager()->RemovePlayCustomCondition(never);
    EXPECT_TRUE(Manager()->CanPlayCustomCondition());
}

struct DirectPlayCase {
    const char* name;
    bool withTable;
    std::vector<std::string> logged;
    friend void PrintTo(const DirectPlayCase& c, std::ostream* os) { *os << c.name; }
};

const DirectPlayCase kDirectPlayCases[] = {
    {"NoTable", false, {"_soundSourceDatas is null. 먼저 InitSoundSourceData를 호출하세요."}},
    {"MissingKey",
     true,
     {"SoundSource is null. 사운드를 찾을 수 없습니다. : nope", "길이가 0인 SourceData를 반환합니다."}},
};

class DirectPlay : public SoundManagerTest, public ::testing::WithParamInterface<DirectPlayCase> {};

TEST_P(DirectPlay, LogsAndReturnsTheEmptyRecordOnEveryChannel) {
    const DirectPlayCase& c = GetParam();
    // In the other case no table is handed over, so the calls meet a manager without a current
    // one.
    if (c.withTable) UseFourChannels();
    const SourceData records[] = {Manager()->PlayBGMByKey("nope"), Manager()->PlayNarrationByKey("nope"),
                                  Manager()->PlayEffectByKey("nope"), Manager()->PlayUIByKey("nope")};
    for (const SourceData& r : records) {
        EXPECT_EQ(r.length, 0);
        EXPECT_EQ(r.filename, "");
        EXPECT_EQ(r.key, "");
    }
    for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
    // One error for each of the four calls. A missing key logs two lines per call, so only one of
    // them may be an error.
    EXPECT_EQ(static_cast<size_t>(CountLogged(Engine::ELogType::Error)), 4u);
}

INSTANTIATE_TEST_SUITE_P(Sound, DirectPlay, ::testing::ValuesIn(kDirectPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, DirectPlayUsesTheCallersChannelAndSettings) {
    UseTable({Row(ESoundType::Narration, "voice", 1.0)});
    // Each argument differs from what the row or the defaults would give: another channel, a limit
    // of 1, looping and a delay.
    const SourceData r = Manager()->PlayEffectByKey("voice", 1, true, 0.5f);
    EXPECT_EQ(r.eType, ESoundType::Effect);
    EXPECT_FLOAT_EQ(r.delay, 0.5f);
    // Must stop the test on failure, because First would return null for an empty channel and the
    // next line uses it.
    ASSERT_EQ(Sounds(ESoundType::Effect).size(), 1u);
    EXPECT_TRUE(First(ESoundType::Effect)->loop()) << "the loop argument, not the row's";
    // No frame has run, so the first sound is still waiting out its 0.5 s delay, yet it already
    // counts towards the limit of 1. The narration play of the same key succeeds because the limit
    // belongs to the effect channel.
    EXPECT_TRUE(Manager()->PlayEffectByKey("voice", 1).filename.empty()) << "the caller's limit";
    EXPECT_FALSE(Manager()->PlayNarrationByKey("voice").filename.empty());
    EXPECT_NE(Manager()->GetEffectByKey("voice"), nullptr);
    EXPECT_EQ(Manager()->GetUIByKey("voice"), nullptr);
}

}  // namespace
}  // namespace Tovix::Module::Sound
