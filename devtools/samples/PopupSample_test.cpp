// The popup module's sample as a developer uses it: each test button pressed by script, and what
// its popup, its buttons and its closing write to the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "devtools/samples/PopupSampleScene.h"
#include "devtools/testing/DevtoolsTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/Advertisement.h"
#include "shell/popup/Exception.h"
#include "shell/popup/Home.h"
#include "shell/popup/Image4Button.h"
#include "shell/popup/Kidslock.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/ReviewInput.h"
#include "shell/popup/ReviewStar.h"
#include "shell/popup/Setting.h"
#include "shell/popup/SimpleOneButton.h"

namespace Tovix::Module::Popup {
namespace {

using Engine::GameObject;
using Scripts::Types::Setting;
using Tovix::Module::Core::CustomUIButton;

// Every test starts in a freshly opened sample scene. The tests press buttons through Press, read
// popup state from the PopupManager singleton, and check the log through NewLines and InOrder.
// NewLines moves a cursor forward on each call, so the order of calls decides which lines a check
// gets to see.
class PopupSampleTest : public DevtoolsTesting::DevtoolsTest {
public:
    void SetUp() override {
        DevtoolsTest::SetUp();
        ASSERT_TRUE(Open("ModuleSample_Popup"));
        // Held as a pointer so a test can read activeSelf while an open popup has switched the
        // canvas off, without looking it up by name again.
        canvas = GameObject::Find("TestCanvas");
        ASSERT_NE(canvas, nullptr);
    }
    static PopupManager* Manager() { return PopupManager::Instance(); }
    // Presses a test button, then lets the popup scale in and the press guard run out.
    void Press(const std::string& handler) {
        // The handler name doubles as the object name: it must be a child of TestCanvas that
        // carries a Button.
        Tap(GameObject::Find("TestCanvas/" + handler)->GetComponent<Engine::Button>());
        StepSeconds(1.1);
    }
    void Press(CustomUIButton* button) {
        // A failed assertion here returns from this helper only; the calling test records the
        // failure and goes on with its next line.
        ASSERT_NE(button, nullptr);
        Tap(button);
        StepSeconds(1.1);
    }
    // Every text the popup in front shows, one after the other.
    static std::string Texts() {
        // Joins the texts with a bar after each, so the RPC popup reads "RPC Error|확인|". With no
        // popup open the result is an empty string.
        std::string all;
        if (PopupBase* top = Manager()->Top())
            for (auto* t : top->gameObject()->GetComponentsInChildren<Engine::Text>()) all += t->text + "|";
        return all;
    }
    // The log lines since the last look, in order.
    std::vector<std::string> NewLines() {
        std::vector<std::string> lines;
        // Starts at the first entry not yet looked at and keeps plain log lines, without the
        // toast's own line. The entries it skips count as seen too, so a warning passed over here
        // does not turn up in a later call. Calling it and ignoring the result throws away
        // everything logged so far.
        for (size_t i = _seen; i < logs().size(); ++i)
            if (logs()[i].type == Engine::ELogType::Log && logs()[i].text != "show toast")
                lines.push_back(logs()[i].text);
        _seen = logs().size();
        return lines;
    }
    // The sample's own lines, in order, among everything the popups log.
    static ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& want) {
        // Counts how many wanted lines have been found, and so also points at the next one to look
        // for. With lines a, x, b and wanted a, b it goes 1, 1, 2 and succeeds. With lines b, a it
        // only reaches 1, and the failure names b as missing. Extra lines in between do no harm,
        // and an empty wish list succeeds.
        size_t at = 0;
        for (const std::string& line : lines)
            if (at < want.size() && line == want[at]) ++at;
        // Past this return at least one wanted line is unmatched, so want[at] below is in range.
        if (at == want.size()) return ::testing::AssertionSuccess();
        std::string all;
        for (const std::string& line : lines) all += "\n  " + line;
        return ::testing::AssertionFailure() << "missing \"" << want[at] << "\" in:" << all;
    }
    GameObject* canvas = nullptr;

private:
    // Index of the first log entry NewLines has not covered. It starts at 0 in each test, as the
    // framework builds a new fixture object for each.
    size_t _seen = 0;
};

TEST_F(PopupSampleTest, EachBarePopupLogsItsCreationItsExitAndItsClosing) {
    // Each string serves twice: as the name of the button's object and as the prefix of the two
    // lines the popup's creation and closing log.
    const char* handlers[] = {"OnClickSimpleOneButton", "OnClickException",   "OnClickAdvertisement",
                              "OnClickReviewStar",      "OnClickReviewInput", "OnClickKidslock",
                              "OnClickSetting",         "OnClickHome",        "OnClickImage4Button"};
    for (const char* handler : handlers) {
        SCOPED_TRACE(handler);
        // Drops what the previous round logged, so a match below can only come from this handler.
        NewLines();
        Press(handler);
        // Has to be an assertion that stops the test: the lines below use Top() without checking
        // it.
        ASSERT_EQ(Manager()->ActiveCount(), 1);
        EXPECT_TRUE(InOrder(NewLines(), std::vector<std::string>{std::string(handler) + " onCreateed"}));
        EXPECT_FALSE(canvas->activeSelf()) << "the test buttons go away while a popup is open";
        // Popups opened by these handlers report -1, whereas the one from OnClickSettingTrack0
        // reports 0.
        EXPECT_EQ(Manager()->Top()->trackNumber, -1);
        // The cast gives null for popups of another type, so this step runs only for the one with
        // picture buttons. The logged number is the index itself, unlike the review stars, where
        // index 3 logs "start : 4".
        if (auto* pictures = dynamic_cast<Image4Button*>(Manager()->Top())) {
            Tap(pictures->imageButtons[2].button.Get());
            StepSeconds(1.1);
            EXPECT_TRUE(InOrder(NewLines(), std::vector<std::string>{"Clicked image button 2"}));
        }
        // The click must be logged before the closing: InOrder fails if "onDestroyed" comes ahead
        // of "Click exit button".
        Press(Manager()->Top()->exitButton.Get());
        EXPECT_EQ(Manager()->ActiveCount(), 0);
        EXPECT_TRUE(InOrder(NewLines(),
                            (std::vector<std::string>{"Click exit button", std::string(handler) + " onDestroyed"})));
        EXPECT_TRUE(canvas->activeSelf()) << "and come back once none is";
    }
}

TEST_F(PopupSampleTest, ClosingThePopupInFrontWithNoneOpenOnlyWarns) {
    // With nothing open the request must change nothing: the count stays 0 and the test buttons
    // stay visible. The expected message says that there is no popup to delete.
    Press("OnDestroyPopup");
    EXPECT_EQ(Manager()->ActiveCount(), 0);
    EXPECT_TRUE(Logged("삭제할 팝업이 없습니다."));
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(PopupSampleTest, EachReadyMadePopupShowsItsTextsAndLogsItsButtons) {
    // One row per ready-made popup: the button that opens it, what it must show, how to work it
    // and what that must log. The rows share the loop below, so each has to leave no popup open
    // for the next.
    struct Case {
        const char* handler;
        std::vector<std::string> texts;  // shown, in this order
        std::function<void(PopupSampleTest&, PopupBase*)> press;
        std::vector<std::string> logged;
        bool closes;  // the button's own action closes the popup
    };
    // Builds the press step for popups with a confirm button. The argument is a null pointer that
    // is never followed; it only carries the popup's type, so passing (Exception*)nullptr makes T
    // equal to Exception* for the cast.
    auto confirm = [](auto* typed) {
        using T = decltype(typed);
        return [](PopupSampleTest& t, PopupBase* p) { t.Press(dynamic_cast<T>(p)->confirmButton.Get()); };
    };
    const Case cases[] = {
        {"OnClickExtensionInternetException",
         {"인터넷 연결 실패", "확인"},
         confirm((Exception*)nullptr),
         {"clicked button"},
         false},
        {"OnClickExtensionRPCException",
         {"RPC Error", "확인"},
         confirm((Exception*)nullptr),
         {"clicked button"},
         false},
        {"OnClickExtensionServiceException",
         {"서비스 에러", "확인"},
         confirm((Exception*)nullptr),
         {"clicked button"},
         false},
        {"OnClickExtensionNotification",
         {"공지입니다 \n첫번째 ---- \n두번째 ----", "확인"},
         confirm((Scripts::Types::SimpleOneButton*)nullptr),
         {"clicked button"},
         false},
        {"OnClickExtensionAdvertisement",
         {"팝업에 노출될 텍스트 내용", "앱 이동"},
         confirm((Advertisement*)nullptr),
         {"clicked button"},
         false},
        {"OnClickExtensionReviewStar",
         {"리뷰 남겨 주실꺼죠?"},
         [](PopupSampleTest& t, PopupBase* p) { t.Press(dynamic_cast<ReviewStar*>(p)->startButtons[3].Get()); },
         {"start : 4"},
         false},
        {"OnClickExtensionReviewInput",
         {"리뷰 남겨 써주실꺼죠?", "보내기"},
         [](PopupSampleTest& t, PopupBase* p) {
             auto* review = dynamic_cast<ReviewInput*>(p);
             // The text goes in before the press, because the press logs the message as it stands
             // at that moment.
             review->contentsInput->SetText("Get well soon!");
             t.Press(review->confirmButton.Get());
         },
         {"clicked button", "send message : Get well soon!"},
         false},
        {"OnClickExtensionKidslock",
         {"부모님 확인 받으세요\n["},
         [](PopupSampleTest& t, PopupBase* p) {
             auto* lock = dynamic_cast<Kidslock*>(p);
             // Copied before the first press: the last right circle closes the popup, and the loop
             // must not be walking a list that belongs to it by then.
             const std::vector<int> order = lock->correctList();
             for (int colour : order) t.Press(lock->Circle(colour));
         },
         {"success", "destroy"},
         true},
        {"OnClickExtensionSetting",
         {"좋아요", "개인정보"},
         [](PopupSampleTest& t, PopupBase* p) {
             // Two presses in one step work because the first leaves the popup open; their lines
             // must come in the same order.
             t.Press(dynamic_cast<Setting*>(p)->likeButton.Get());
             t.Press(dynamic_cast<Setting*>(p)->privacyButton.Get());
         },
         {"clicked button2", "clicked button3"},
         false},
        {"OnClickExtensionAppExit",
         {"앱 나갈꺼야?1", "네"},
         confirm((Scripts::Types::SimpleOneButton*)nullptr),
         {"clicked button"},
         false},
        {"OnClickExtensionHome",
         {"앱 나갈꺼야? 정말 나갈건가요?\n<size=20>(게임이 새로 시작돼요!)</size>", "응"},
         confirm((Home*)nullptr),
         {"clicked button"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        Press(c.handler);
        ASSERT_EQ(Manager()->ActiveCount(), 1);
        PopupBase* popup = Manager()->Top();
        EXPECT_EQ(popup->trackNumber, -1);
        EXPECT_FALSE(popup->canRewind);
        const std::string shown = Texts();
        size_t at = 0;
        for (const std::string& text : c.texts) {
            // Each search starts where the last text was found, which enforces the order. In "RPC
            // Error|확인|" the first text is at 0 and the second at 10. If a text is missing, the
            // position becomes npos and the texts after it fail as well. The rows hold parts of
            // texts: the kids lock's ends at the bracket, so what follows it is not checked.
            at = shown.find(text, at);
            EXPECT_NE(at, std::string::npos) << "\"" << text << "\" in " << shown;
        }
        // Drops the lines logged while the popup opened, leaving those of the button press to be
        // checked.
        NewLines();
        c.press(*this, popup);
        EXPECT_TRUE(InOrder(NewLines(), c.logged));
        // A popup's own buttons leave it open; only the kids lock's success closes it.
        EXPECT_EQ(Manager()->ActiveCount(), c.closes ? 0 : 1);
        // Closes what the row's own button left open. After the kids lock's success the count is
        // already 0 and there is no Top() to press.
        if (Manager()->ActiveCount() > 0) Press(Manager()->Top()->exitButton.Get());
        NewLines();
        // A popup left over would keep the test buttons hidden and spoil the count of 1 for the
        // next row, so the test stops here instead.
        ASSERT_EQ(Manager()->ActiveCount(), 0);
    }
}

// Three popups pile up on one track: settings, review stars, review input. Each new one hides the
// one before but leaves it in the count, hence 3. Closing then goes back to the nearest popup with
// canRewind set: the stars have it false, so closing the input drops the count from 3 to 1 and
// brings back the settings.
TEST_F(PopupSampleTest, OnTrackZeroTheReviewFlowUnwindsToTheSettings) {
    Press("OnClickSettingTrack0");
    ASSERT_EQ(Manager()->ActiveCount(), 1);
    auto* setting = dynamic_cast<Setting*>(Manager()->Top());
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->trackNumber, 0);
    EXPECT_TRUE(setting->canRewind);
    NewLines();

    Press(setting->likeButton.Get());
    auto* star = dynamic_cast<ReviewStar*>(Manager()->Top());
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->canRewind);
    EXPECT_FALSE(setting->gameObject()->activeSelf()) << "a popup of the same track takes its place";
    // Index 4 is the fifth star and logs "start : 5"; the press also opens the review input.
    Press(star->startButtons[4].Get());
    auto* input = dynamic_cast<ReviewInput*>(Manager()->Top());
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->canRewind);
    input->contentsInput->SetText("Thank you");
    Press(input->confirmButton.Get());
    EXPECT_TRUE(
        InOrder(NewLines(), {"clicked 좋아요 button", "start : 5", "clicked button", "send message : Thank you"}));
    ASSERT_EQ(Manager()->ActiveCount(), 3);

    // Closing the review input also takes the star popup and shows the settings again.
    Manager()->DestroyPopup();
    StepSeconds(1.1);
    EXPECT_EQ(Manager()->ActiveCount(), 1);
    // Compares pointers: the settings popup that returns is the same object as before, not a new
    // one, so setting can still be used below.
    EXPECT_EQ(Manager()->Top(), setting);
    EXPECT_TRUE(setting->gameObject()->activeSelf());
    EXPECT_TRUE(InOrder(NewLines(), std::vector<std::string>{"OnClickSimpleOneButton onDestroyed"}));

    Press(setting->privacyButton.Get());
    ASSERT_EQ(Manager()->ActiveCount(), 2);
    EXPECT_EQ(Manager()->Top()->trackNumber, 0);
    EXPECT_TRUE(InOrder(NewLines(),
                        (std::vector<std::string>{"clicked 개인정보 button", "OnClickSimpleOneButton onCreateed"})));
    // This time just one popup lies above the settings, so the count goes from 2 to 1 and the
    // settings are in front again.
    Manager()->DestroyPopup();
    StepSeconds(1.1);
    EXPECT_TRUE(InOrder(NewLines(), std::vector<std::string>{"OnClickSimpleOneButton onDestroyed"}));
    EXPECT_EQ(Manager()->Top(), setting);
    Manager()->DestroyPopup();
    StepFrames(2);
    EXPECT_EQ(Manager()->ActiveCount(), 0) << "no popup of track 0 is left";
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(PopupSampleTest, TheToastSaysOneOfItsThreeLines) {
    Press("OnClickToast");
    Engine::Transform* root = Manager()->toastRoot();
    ASSERT_NE(root, nullptr);
    // Stops the test before GetChild(0) if no toast was made.
    ASSERT_EQ(root->childCount(), 1);
    const std::string said = root->GetChild(0)->gameObject()->GetComponentInChildren<Engine::Text>()->text;
    // Which line comes up may differ from press to press, so any of the three is accepted.
    const std::vector<std::string> lines = {"미라푸 여름휴가에 오신 걸 진심으로 정말로 환영합니다아~~",
                                            "리뷰 감사합니다.", "미라푸 월드와 함께 라면~"};
    EXPECT_NE(std::find(lines.begin(), lines.end(), said), lines.end()) << said;
    EXPECT_EQ(Manager()->ActiveCount(), 0) << "a toast is no popup";
    // Press has already let 1.1 seconds pass, so the toast must be gone 4.1 seconds after the tap.
    StepSeconds(3);
    EXPECT_EQ(root->childCount(), 0) << "it goes by itself";
}

}  // namespace
}  // namespace Tovix::Module::Popup
