/*
 * Steps whole frames and checks in which frame each routine line ran. Runner's routines append
 * entries such as "next@2", where the number is the frame count, and the tests compare the list. A
 * start made before any step is noted at frame 0, and each stepped frame adds one to the count and
 * 1/60 s to game time at normal scale.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineTest.h"

namespace Engine {
namespace {

// Routines that note the frame in which each line runs.
class Runner : public Behaviour {
public:
    std::vector<std::string> notes;
    bool flag = false;

    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine CGameSeconds(double s) {
        Note("begin");
        co_await WaitForSeconds(s);
        Note("end");
    }
    Routine CRealSeconds(double s) {
        co_await WaitForSecondsRealtime(s);
        Note("real");
    }
    Routine CNextFrame() {
        co_await WaitForNextFrame();
        Note("next");
    }
    Routine CEndOfFrame() {
        co_await WaitForEndOfFrame();
        Note("eof");
        co_await WaitForEndOfFrame();
        Note("eof2");
    }
    Routine CUntil() {
        co_await WaitUntil([this] { return flag; });
        Note("until");
    }
    Routine CWhile() {
        co_await WaitWhile([this] { return flag; });
        Note("while");
    }
    Routine CNoWait() {
        Note("sync");
        co_return;
    }
    // Even a zero wait gives up the frame, so this endless loop notes one tick per frame and hands
    // control back each time.
    Routine CLoop() {
        for (;;) {
            co_await WaitForSeconds(0);
            Note("tick");
        }
    }
    Routine CNested() {
        Note("outer");
        co_await StartCoroutine(CGameSeconds(0.05));
        Note("outer done");
    }
    Routine CThrows() {
        co_await WaitForNextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public Testing::EngineTest {
protected:
    Runner* MakeRunner(const char* name = "runner") { return GameObject::Create(name)->AddComponent<Runner>(); }
};

// CNoWait reaches its end inside StartCoroutine, so its handle already reports not running, though
// no frame has been stepped.
TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    auto* r = MakeRunner();
    Coroutine h = r->StartCoroutine(r->CNoWait());
    EXPECT_EQ(r->notes, (std::vector<std::string>{"sync@0"}));
    EXPECT_FALSE(h.IsRunning());
    r->StartCoroutine(r->CGameSeconds(1));
    EXPECT_EQ(r->notes.back(), "begin@0");
}

struct WaitCase {
    const char* name;
    Routine (Runner::*routine)();
    int frames;
    std::vector<std::string> expected;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheRightFrame) {
    auto* r = MakeRunner();
    StepFrames(1);  // start from inside a running frame count
    r->notes.clear();
    r->StartCoroutine((r->*GetParam().routine)());
    StepFrames(GetParam().frames);
    EXPECT_EQ(r->notes, GetParam().expected);
}

// With the start at frame 1 the earliest resume is in frame 2. The end-of-frame case starts after
// frame 1 has closed, so its first wait ends with frame 2 and the wait made there with frame 3.
const WaitCase kWaitCases[] = {
    {"NextFrame", &Runner::CNextFrame, 3, {"next@2"}},
    {"ZeroSecondsResumeNextFrame", &Runner::CLoop, 3, {"tick@2", "tick@3", "tick@4"}},
    {"EndOfFrameMadeOutsideAFrameResumesInTheNext", &Runner::CEndOfFrame, 3, {"eof@2", "eof2@3"}},
};
INSTANTIATE_TEST_SUITE_P(Core, RoutineWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, GameSecondsCountFromTheFrameTheWaitBegan) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->CGameSeconds(1.0));
    // 59/60 s is about 0.983, still short of the wait; the next step reaches 1.0.
    StepFrames(59);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"begin@0"}));
    StepFrames(1);
    EXPECT_EQ(r->notes.back(), "end@60") << "60 steps are exactly one second";
}

TEST_F(RoutineTest, RealSecondsIgnoreTimeScale) {
    auto* r = MakeRunner();
    Time::SetTimeScale(0);
    r->StartCoroutine(r->CRealSeconds(0.5));
    auto* g = MakeRunner("game");
    g->StartCoroutine(g->CGameSeconds(0.5));
    // 30 steps give 0.5 s of unscaled time, while the game clock doesn't move from the value
    // stored when the wait began.
    StepFrames(30);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"real@30"}));
    EXPECT_EQ(g->notes, (std::vector<std::string>{"begin@0"})) << "game time stands still at scale 0";
}

TEST_F(RoutineTest, ConditionWaitsAreTestedEachFrame) {
    auto* r = MakeRunner();
    r->flag = true;
    r->StartCoroutine(r->CUntil());
    r->StartCoroutine(r->CWhile());
    // The true flag frees CUntil at its first test in frame 1 and holds CWhile through frames 1
    // and 2; clearing it releases CWhile in frame 3.
    StepFrames(2);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"until@1"}));
    r->flag = false;
    StepFrames(1);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"until@1", "while@3"}));
}

TEST_F(RoutineTest, EndOfFrameWaitMadeInAFrameResumesThatFrame) {
    struct Host : Runner {
        // The wait begins in Update, ahead of the end-of-frame phase of the same frame, so its
        // ticket lies below that phase's mark and it resumes in frame 2.
        void Update() override {
            if (Time::frameCount() == 2) StartCoroutine(CEndOfFrame());
        }
    };
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    StepFrames(3);
    EXPECT_EQ(h->notes, (std::vector<std::string>{"eof@2", "eof2@3"}));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    auto* r = MakeRunner();
    Coroutine a = r->StartCoroutine(r->CLoop());
    // 0.1 s is 6 frames, so this routine is still waiting when everything is stopped after frame
    // 3; the 10 further steps would have shown its "end".
    r->StartCoroutine(r->CGameSeconds(0.1));
    StepFrames(1);
    r->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    r->StopCoroutine(a);  // a finished handle is harmless
    r->StopCoroutine(Coroutine());
    StepFrames(2);
    EXPECT_EQ(std::count(r->notes.begin(), r->notes.end(), "tick@1"), 1);
    EXPECT_EQ(std::count_if(r->notes.begin(), r->notes.end(), [](auto& s) { return s.rfind("tick", 0) == 0; }), 1);
    r->StopAllCoroutines();
    StepFrames(10);
    EXPECT_EQ(r->notes.back(), "tick@1") << "the timed routine was stopped too";
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsItsRoutinesDisablingDoesNot) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->CLoop());
    r->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"tick@1"}));
    // Switched off and on between two frames: the next routine phase would find the owner active
    // again, so the routine has to end at the moment of deactivation.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"tick@1"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    auto* r = MakeRunner("sleeper");
    r->gameObject()->SetActive(false);
    Coroutine h = r->StartCoroutine(r->CNoWait());
    EXPECT_FALSE(h);
    // No "sync" note: the refused body was destroyed without running at all, although it has no
    // waits.
    EXPECT_TRUE(r->notes.empty());
    EXPECT_TRUE(Logged("Coroutine couldn't be started because the game object 'sleeper' is inactive!"));
}

TEST_F(RoutineTest, DestroyedOwnerNeverResumes) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->CGameSeconds(0.1));
    Destroy(r->gameObject());
    StepFrames(20);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, RoutinesOfAnotherObjectBelongToTheirOwner) {
    auto* owner = MakeRunner("owner");
    auto* caller = MakeRunner("caller");
    owner->StartCoroutine(caller->CGameSeconds(0.05));
    Destroy(caller->gameObject());  // the routine's code belongs to caller, but owner runs it
    EXPECT_EQ(Routines::RunningCount(), 1);
    owner->gameObject()->SetActive(false);
    EXPECT_EQ(Routines::RunningCount(), 0);
}

// 0.05 s is 3 frames, so the inner routine ends in frame 3. The outer one started first and sits
// earlier in the list; it was tested in frame 3 before the inner one ended, hence it goes on in
// frame 4.
TEST_F(RoutineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->CNested());
    StepFrames(5);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"outer@0", "begin@0", "end@3", "outer done@4"}));
}

TEST_F(RoutineTest, AFailingRoutineLogsAndEnds) {
    auto* r = MakeRunner("bad");
    r->StartCoroutine(r->CThrows());
    // The throw comes in frame 1, when the wait ends, and is caught by the promise, so it doesn't
    // reach StepFrames.
    StepFrames(2);
    EXPECT_TRUE(Logged("Routine on 'bad' failed: boom"));
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(RoutineTest, TwoRoutinesStartedOneAfterTheOtherBothRun) {
    auto* r = MakeRunner();
    r->StartCoroutine(r->CNextFrame());
    r->StartCoroutine(r->CNextFrame());
    StepFrames(1);
    EXPECT_EQ(r->notes, (std::vector<std::string>{"next@1", "next@1"}));
}

TEST_F(RoutineTest, SceneLoadCanBeAwaited) {
    struct Loader : Runner {
        Routine CLoad() {
            auto op = SceneManager::LoadSceneAsync("Next");
            co_await op;
            Note("loaded " + SceneManager::GetActiveScene()->name());
        }
    };
    SceneManager::RegisterScene("Next", [] { GameObject::Create("thing"); });
    auto* l = GameObject::Create("loader")->AddComponent<Loader>();
    // Without the mark the switch would destroy the loader, and its routine would end before the
    // note.
    DontDestroyOnLoad(l->gameObject());
    l->StartCoroutine(l->CLoad());
    StepFrames(5);
    ASSERT_EQ(l->notes.size(), 1u);
    EXPECT_EQ(l->notes[0], "loaded Next@3") << "read in 2 frames, switched at the end of 2, done from 3";
}

}  // namespace
}  // namespace Engine
