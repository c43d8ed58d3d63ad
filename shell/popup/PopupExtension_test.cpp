/*
 * Drives the popup factory through a live manager and checks what the player sees, what a press
 * does and which setters a popup refuses. A test makes its popups through Factory() or Manager(),
 * lets frames pass where layout or the opening animation matters, then reads the resulting
 * objects. Three tables of cases feed the parametrised suites, so one test body covers several
 * kinds of popup. The shared journal shows which actions ran and in what order, and the manager's
 * count shows whether a popup is still open.
 */
#include "shell/popup/PopupExtension.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/Advertisement.h"
#include "shell/popup/Affiliate.h"
#include "shell/popup/Exception.h"
#include "shell/popup/Home.h"
#include "shell/popup/Image4Button.h"
#include "shell/popup/PopupTest.h"
#include "shell/popup/Setting.h"
#include "shell/popup/SimpleOneButton.h"

namespace Tovix::Module::Popup::Testing {
namespace {

using Scripts::Types::Setting;
using Scripts::Types::SimpleOneButton;

class PopupExtensionTest : public PopupTest {
protected:
    // The manager makes its factory on the first call and hands back the same one afterwards, so
    // sprites read through later calls can be compared with those the popup received.
    PopupExtension* Factory() { return Manager()->Extension(); }
    // Actions made with Note write their word here, so comparing the whole vector checks the order
    // of presses and that none ran twice.
    std::vector<std::string> journal;
};

// What the player sees and can press on one ready-made popup.
struct Shown {
    std::string title;
    std::string button;
    std::shared_ptr<Engine::Sprite> picture;
    Core::CustomUIButton* press = nullptr;
};

// One row per ready-made popup: how to make it, how to read it back and which picture to expect.
// The picture is a function because the table is built before a fixture, and so a factory, exists.
// An empty `icon` means that no picture is compared. PrintTo makes a failing case print its name
// instead of its raw bytes.
struct MadeCase {
    const char* name;
    std::function<PopupBase*(PopupExtension*, PopupAction)> make;
    std::function<Shown(PopupBase*)> read;
    std::function<std::shared_ptr<Engine::Sprite>(PopupExtension*)> icon;
    friend void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }
};

Shown ReadException(PopupBase* p) {
    auto* e = dynamic_cast<Exception*>(p);
    return {e->titleText->text, e->confirmText->text, e->titleImage->sprite, e->confirmButton.Get()};
}
// The null picture is never compared, because the rows that use this reader leave `icon` empty.
Shown ReadSimple(PopupBase* p) {
    auto* s = dynamic_cast<SimpleOneButton*>(p);
    return {s->titleText->text, s->confirmText->text, nullptr, s->confirmButton.Get()};
}

// The shared test compares against the literals "T" and "B", so a new row has to pass exactly
// these as title and button label.
const MadeCase madeCases[] = {
    {"internet_error", [](PopupExtension* f, PopupAction a) { return f->CreateInternetExceptionOrNull("T", "B", a); },
     ReadException, [](PopupExtension* f) { return f->wifiSprite(); }},
    {"request_error", [](PopupExtension* f, PopupAction a) { return f->CreateRPCExceptionOrNull("T", "B", a); },
     ReadException, [](PopupExtension* f) { return f->warningCircleSprite(); }},
    {"service_error", [](PopupExtension* f, PopupAction a) { return f->CreateServiceExceptionOrNull("T", "B", a); },
     ReadException, [](PopupExtension* f) { return f->warningCircleSprite(); }},
    {"notification", [](PopupExtension* f, PopupAction a) { return f->CreateNotificationOrNull("T", "B", a); },
     ReadSimple, nullptr},
    {"app_exit", [](PopupExtension* f, PopupAction a) { return f->CreateAppExitOrNull("T", "B", a); }, ReadSimple,
     nullptr},
    {"home", [](PopupExtension* f, PopupAction a) { return f->CreateHomeOrNull("T", "sub", "B", a); },
     [](PopupBase* p) {
         auto* h = dynamic_cast<Home*>(p);
         // Shown has no field for a subtitle, so it is checked here while the popup is being read.
         EXPECT_EQ(h->subTitleText->text, "sub");
         return Shown{h->titleText->text, h->confirmText->text, h->titleImage->sprite, h->confirmButton.Get()};
     },
     [](PopupExtension* f) { return f->quitPemoSprite(); }},
    {"advertisement",
     [](PopupExtension* f, PopupAction a) { return f->CreateAdvertisementOrNull(f->wifiSprite(), "T", "B", a); },
     [](PopupBase* p) {
         auto* ad = dynamic_cast<Advertisement*>(p);
         return Shown{ad->titleText->text, ad->confirmText->text, ad->advertisementImage->sprite,
                      ad->confirmButton.Get()};
     },
     [](PopupExtension* f) { return f->wifiSprite(); }},
    {"affiliate",
     [](PopupExtension* f, PopupAction a) { return f->CreateAffiliateOrNull(f->quitPemoSprite(), "B", a); },
     [](PopupBase* p) {
         auto* af = dynamic_cast<Affiliate*>(p);
         // The affiliate call takes no title; the constant "T" only satisfies the title check that
         // the rows share.
         return Shown{"T", af->confirmText->text, af->affiliateImage->sprite, af->confirmButton.Get()};
     },
     [](PopupExtension* f) { return f->quitPemoSprite(); }},
};

class MadePopupTest : public PopupExtensionTest, public ::testing::WithParamInterface<MadeCase> {};

// The action given to the factory must run once on a tap, and the popup must still be on the stack
// afterwards. Closing is left to whoever supplied the action.
TEST_P(MadePopupTest, ShowsItsTextsAndPictureAndItsButtonDoesNotClose) {
    const MadeCase& c = GetParam();
    PopupBase* popup = c.make(Factory(), Note(journal, "pressed"));
    ASSERT_NE(popup, nullptr);
    const Shown shown = c.read(popup);
    EXPECT_EQ(shown.title, "T");
    EXPECT_EQ(shown.button, "B");
    if (c.icon) {
        // Checked separately because two null sprites would compare equal and let a missing
        // picture pass.
        EXPECT_NE(shown.picture, nullptr);
        EXPECT_EQ(shown.picture, c.icon(Factory()));
    }
    // A setter that a popup kind does not support logs a warning, so a count of zero shows that
    // the factory called none of those.
    EXPECT_EQ(CountLogged(Engine::ELogType::Warning), 0) << "the factory uses only what the kind answers";
    // CreatePopup starts a popup at scale zero and grows it over a quarter of a second, so the tap
    // has to wait until the button has its real size.
    Settle();
    Tap(shown.press);
    EXPECT_EQ(journal, std::vector<std::string>{"pressed"});
    EXPECT_EQ(Manager()->ActiveCount(), 1) << "button actions leave closing to the caller";
}
INSTANTIATE_TEST_SUITE_P(Factory, MadePopupTest, ::testing::ValuesIn(madeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The last two arguments are the track and the rewind flag. The two buttons get different words
// for the journal, so swapped actions would show up as a reversed list.
TEST_F(PopupExtensionTest, SettingHasTwoLabelsTwoActionsAndItsOwnIcons) {
    auto* setting = dynamic_cast<Setting*>(
        Factory()->CreateSettingOrNull("review", "privacy", Note(journal, "like"), Note(journal, "privacy"), 0, true));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->likeText->text, "review");
    EXPECT_EQ(setting->privacyText->text, "privacy");
    EXPECT_EQ(setting->likeImage->sprite, Factory()->settingLikeSprite());
    EXPECT_EQ(setting->privacyImage->sprite, Factory()->settingPrivacySprite());
    EXPECT_EQ(setting->canRewind, true);
    Settle();
    Tap(setting->likeButton.Get());
    Tap(setting->privacyButton.Get());
    EXPECT_EQ(journal, (std::vector<std::string>{"like", "privacy"}));
    EXPECT_EQ(Manager()->ActiveCount(), 1);
}

// One setter that a one-button popup refuses, with the warning it must log. `{0}` in the text
// stands for the name of the popup's game object.
struct WarningCase {
    const char* name;
    std::function<void(PopupBase*)> call;
    const char* warning;
    friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }
};
// Null sprites and empty actions are enough here: the refusal has to come whatever the argument
// is.
const WarningCase warningCases[] = {
    {"subtitle", [](PopupBase* p) { p->SetSubTitleText("x"); }, "{0} 은 SubTitleText를 지정할 수 없습니다."},
    {"sprite", [](PopupBase* p) { p->SetSprite(nullptr); }, "{0} 은 Sprite를 지정할 수 없습니다."},
    {"button2_text", [](PopupBase* p) { p->SetButton2Text("x"); }, "{0} 은 Button2Text를 지정할 수 없습니다."},
    {"button3_text", [](PopupBase* p) { p->SetButton3Text("x"); }, "{0} 은 Button3Text를 지정할 수 없습니다."},
    {"button2_action", [](PopupBase* p) { p->AddListenerButton2({}); },
     "{0} 은 Button2 Callback을를 지정할 수 없습니다."},
    {"button3_action", [](PopupBase* p) { p->AddListenerButton3({}); },
     "{0} 은 Button3 Callback을를 지정할 수 없습니다."},
};
class UnansweredTest : public PopupExtensionTest, public ::testing::WithParamInterface<WarningCase> {};

// A refused setter must do no more than log: the popup keeps the title it was made with.
TEST_P(UnansweredTest, OneButtonPopupWarnsWithItsNameAndStaysAsItWas) {
    PopupBase* popup = Factory()->CreateNotificationOrNull("T", "B", {});
    GetParam().call(popup);
    std::string expected = GetParam().warning;
    // Swaps the three characters of `{0}` for the object's name, so an object called Box gives a
    // warning that starts with "Box 은". Every row needs the placeholder, since replace throws when
    // find returns npos.
    expected.replace(expected.find("{0}"), 3, popup->gameObject()->name());
    EXPECT_TRUE(Logged(expected)) << expected;
    EXPECT_EQ(dynamic_cast<SimpleOneButton*>(popup)->titleText->text, "T");
}
INSTANTIATE_TEST_SUITE_P(Base, UnansweredTest, ::testing::ValuesIn(warningCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The general SetTitleText is refused with a warning, while the title passed to the factory stays
// in place. The picture plays no part, so it is null.
TEST_F(PopupExtensionTest, AdvertisementTitleComesOnlyThroughItsOwnSetter) {
    auto* ad = dynamic_cast<Advertisement*>(Factory()->CreateAdvertisementOrNull(nullptr, "Promo", "Go", {}));
    ad->SetTitleText("other");
    EXPECT_TRUE(LoggedContaining("은 TitleText를 지정할 수 없습니다."));
    EXPECT_EQ(ad->titleText->text, "Promo");
}

// Both popups share title and button label, which cancel out in the subtraction. A subtitle 40
// high with an interval of 24 would make the home background 64 taller.
TEST_F(PopupExtensionTest, HomeIsTallerThanExceptionBySubtitleAndGap) {
    auto* error = dynamic_cast<Exception*>(Factory()->CreateRPCExceptionOrNull("Title", "OK", {}));
    auto* home = dynamic_cast<Home*>(Factory()->CreateHomeOrNull("Title", "A second line", "OK", {}));
    // Same picture for both, so only the subtitle and the gap differ.
    home->SetSprite(Factory()->warningCircleSprite());
    // The backgrounds are measured only after a frame has passed, because the layout follows the
    // texts on the next frame.
    StepFrames(1);
    const float errorHeight = error->backgroundImage->rectTransform()->sizeDelta().y;
    const float homeHeight = home->backgroundImage->rectTransform()->sizeDelta().y;
    const float subtitle = home->subTitleText->preferredHeight();
    // Without this, an empty subtitle of height zero would leave only the gap to be tested.
    EXPECT_GT(subtitle, 0.0f);
    EXPECT_NEAR(homeHeight - errorHeight, subtitle + home->textInterval, 0.01f);
}

// The button is its label plus 160 wide and the background its title plus 260, so a label 40 wide
// gives 200 and a title 100 wide gives 360. Changing the texts later must refit both without
// another call.
TEST_F(PopupExtensionTest, LongerLabelAndTitleWidenButtonAndBackgroundFromTheNextFrame) {
    auto* popup = dynamic_cast<SimpleOneButton*>(Factory()->CreateNotificationOrNull("Hi", "OK", {}));
    StepFrames(1);
    // Kept as plain numbers, so the comparison after the second frame still has the old widths.
    const float button = Engine::RectTransform::Of(popup->confirmButton->transform())->sizeDelta().x;
    const float background = popup->backgroundImage->rectTransform()->sizeDelta().x;
    EXPECT_NEAR(button, popup->confirmText->preferredWidth() + 160.0f, 0.01f);
    EXPECT_NEAR(background, popup->titleText->preferredWidth() + 260.0f, 0.01f);
    popup->SetButton1Text("A much longer label");
    popup->SetTitleText("A much longer title for the parents");
    StepFrames(1);
    EXPECT_GT(Engine::RectTransform::Of(popup->confirmButton->transform())->sizeDelta().x, button);
    EXPECT_GT(popup->backgroundImage->rectTransform()->sizeDelta().x, background);
}

// The parts of a popup whose picture is the whole popup.
struct PictureParts {
    // Borrowed pointers into the popup's own parts, valid only while that popup exists.
    Core::CustomUIButton* button;
    Engine::Text* label;
    Engine::Image* picture;
};
// Lets popups with differently named picture fields share one layout test, by reducing each to the
// same three parts.
struct PictureCase {
    const char* name;
    std::function<PictureParts(PopupExtension*)> make;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};
const PictureCase pictureCases[] = {
    {"advertisement",
     [](PopupExtension* f) {
         auto* ad = dynamic_cast<Advertisement*>(f->CreateAdvertisementOrNull(f->quitPemoSprite(), "T", "Store", {}));
         return PictureParts{ad->confirmButton.Get(), ad->confirmText.Get(), ad->advertisementImage.Get()};
     }},
    {"affiliate",
     [](PopupExtension* f) {
         auto* af = dynamic_cast<Affiliate*>(f->CreateAffiliateOrNull(f->quitPemoSprite(), "Look", {}));
         return PictureParts{af->confirmButton.Get(), af->confirmText.Get(), af->affiliateImage.Get()};
     }},
};
class PictureButtonTest : public PopupExtensionTest, public ::testing::WithParamInterface<PictureCase> {};

// Expects the geometry of PlaceButtonOnPicture, recomputed from the measured sizes. A button 80
// high under a picture 400 high has to sit at -(40 + 200 - 20) = -220.
TEST_P(PictureButtonTest, ButtonIsLabelWideAndHangsOnThePicturesLowerEdge) {
    const PictureParts parts = GetParam().make(Factory());
    // Written straight to the label, past the popup's setters, so the layout has to pick up the
    // new width by itself on the next frame.
    parts.label->text = "A much longer label";
    StepFrames(1);
    const Engine::Vector2 button = Engine::RectTransform::Of(parts.button->transform())->sizeDelta();
    const float picture = parts.picture->rectTransform()->sizeDelta().y;
    // A picture without height would make the position check below meaningless.
    EXPECT_GT(picture, 0.0f);
    EXPECT_NEAR(button.x, parts.label->preferredWidth() + 160.0f, 0.01f);
    EXPECT_NEAR(Engine::RectTransform::Of(parts.button->transform())->anchoredPosition().y,
                -(button.y / 2.0f + picture / 2.0f - 20.0f), 0.01f);
}
INSTANTIATE_TEST_SUITE_P(Factory, PictureButtonTest, ::testing::ValuesIn(pictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Check called from code and a tap by the player must behave alike: both notify listeners and move
// the mark. This popup is made by the manager directly rather than by the factory.
TEST_F(PopupExtensionTest, ImageChoiceCheckMarksOnlyThatPictureAndNotifies) {
    auto* choice = dynamic_cast<Image4Button*>(Manager()->CreatePopup(EType::Image4Button));
    ASSERT_NE(choice, nullptr);
    // Fatal on failure, because the loop below indexes entries 0 to 3.
    ASSERT_EQ(choice->imageButtons.size(), 4u);
    std::vector<int> heard;
    // The listener holds `heard` by reference, so the vector has to stay alive for as long as the
    // popup may notify.
    choice->onClickButton.AddListener(Engine::Action<int>::Unowned([&](int i) { heard.push_back(i); }));
    choice->Check(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(choice->imageButtons[i].dim->gameObject()->activeSelf(), i == 2) << i;
        EXPECT_EQ(choice->imageButtons[i].check->gameObject()->activeSelf(), i == 2) << i;
    }
    Settle();
    Tap(choice->imageButtons[0].button.Get());
    // The 2 comes from the direct Check call and the 0 from the tap.
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
    EXPECT_TRUE(choice->imageButtons[0].check->gameObject()->activeSelf());
    EXPECT_FALSE(choice->imageButtons[2].check->gameObject()->activeSelf());
}

// Follows one rewind: the notification hides the setting popup on track 0, and closing it brings
// the setting popup back.
TEST_F(PopupExtensionTest, SettingOnTrackZeroReappearsWhenALaterPopupOfTheTrackCloses) {
    PopupBase* setting = Factory()->CreateSettingOrNull("r", "p", {}, {}, 0, true);
    Factory()->CreateNotificationOrNull("T", "B", {}, 0);
    EXPECT_FALSE(setting->gameObject()->activeSelf());
    Manager()->DestroyPopup();
    EXPECT_TRUE(setting->gameObject()->activeSelf());
    // Rewinding leaves the reappearing popup on the stack, so one of the two remains.
    EXPECT_EQ(Manager()->ActiveCount(), 1);
}

}  // namespace
}  // namespace Tovix::Module::Popup::Testing
