/*
 * Asks the player to tap three coloured circles named in a sentence, as a lock for small children.
 * SetQuestion draws a random order and writes it into the title, and OnTouchColorButton collects
 * the taps. The third tap settles the round: a match calls the success callback, a miss shakes the
 * popup and leads to OnShakeEnd. That asks again after the first two misses and leaves through the
 * exit button on the third.
 */
#include "shell/popup/Kidslock.h"

#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

namespace {
void SetCircleSprite(Core::CustomUIButton* button, std::shared_ptr<Engine::Sprite> sprite) {
    if (!button) return;
    if (Engine::Image* image = button->GetComponent<Engine::Image>()) image->sprite = std::move(sprite);
}
void SetCircleColor(Core::CustomUIButton* button, const Engine::Color& color) {
    if (!button) return;
    if (Engine::Image* image = button->GetComponent<Engine::Image>()) image->color = color;
}
}  // namespace

// Index 0, 1 and 2 are yellow, green and blue in SetQuestion, so the order here must match the
// names there.
Core::CustomUIButton* Kidslock::Circle(int index) const {
    switch (index) {
        case 0:
            return circle1Button.Get();
        case 1:
            return circle2Button.Get();
        case 2:
            return circle3Button.Get();
        default:
            return nullptr;
    }
}

void Kidslock::Awake() {
    PopupBase::Awake();
    if (titleText) _titleTextRectTr = Engine::RectTransform::Of(titleText->transform());
    ResetPadding();
    for (int i = 0; i < 3; ++i) {
        Core::CustomUIButton* button = Circle(i);
        if (!button) continue;
        // The handler carries the circle's fixed index, which stays right however the circles are
        // reordered on screen.
        button->onRelease.AddListener(Engine::Action<>(this, [this, button, i] { OnTouchColorButton(button, i); }));
    }
}

// With a title of 400 by 50 and buttons 150 high, the background is 660 by 50 + 67 + 42 + 150 + 53
// = 362. The buttons start at -67 - 50 - 42 = -159, which leaves 53 below them.
void Kidslock::ResetPadding() {
    const Engine::Vector2 title = Layout::FitText(titleText.Get());
    const Engine::Vector2 buttons = Layout::Size(buttonsRect.Get());
    Layout::SetSize(backgroundImage.Get(),
                    Engine::Vector2(title.x + 130.0f + 130.0f, title.y + 67.0f + 42.0f + buttons.y + 53.0f));
    Layout::SetY(titleText.Get(), -67.0f);
    Layout::SetY(buttonsRect.Get(), -67.0f - title.y - 42.0f);
}

void Kidslock::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void Kidslock::SetQuestion(const std::string& contents, const std::string& yellow, const std::string& green,
                           const std::string& blue) {
    // Kept so that ResetQuestion can ask again with the same wording.
    _contents = contents;
    _yellow = yellow;
    _green = green;
    _blue = blue;
    const std::string names[] = {yellow, green, blue};
    _correctList = {0, 1, 2};
    // Swapping keeps each colour in the list exactly once. If the first draw is 2, places 2 and 0
    // change over and {0, 1, 2} becomes {2, 1, 0}, which reads blue, green, yellow.
    for (int i = 0; i < 10; ++i) std::swap(_correctList[Engine::Random::Range(0, 3)], _correctList[i % 3]);
    if (Engine::Text* text = titleText.Get())
        text->text = Engine::Format(contents, names[_correctList[0]], names[_correctList[1]], names[_correctList[2]]);
    // Taps from the last round must not count towards the new one.
    _touchList.clear();
    // Mixes the circles' places among their siblings, so their position gives no hint. The index
    // each one reports stays the same.
    for (int i = 0; i < 10; ++i)
        if (Core::CustomUIButton* button = Circle(Engine::Random::Range(0, 3)))
            button->transform()->SetAsFirstSibling();
}

// Undoes what the last round's taps left on the circles before a new order is drawn. The count of
// wrong answers is kept, or the limit in OnShakeEnd would never be reached.
void Kidslock::ResetQuestion() {
    for (int i = 0; i < 3; ++i) {
        Core::CustomUIButton* button = Circle(i);
        if (!button) continue;
        button->PlayedOnce = false;
        SetCircleColor(button, ACTIVE_COLOR);
    }
    SetQuestion(_contents, _yellow, _green, _blue);
}

void Kidslock::SetCircle1Sprite(std::shared_ptr<Engine::Sprite> sprite) {
    SetCircleSprite(circle1Button.Get(), std::move(sprite));
}
void Kidslock::SetCircle2Sprite(std::shared_ptr<Engine::Sprite> sprite) {
    SetCircleSprite(circle2Button.Get(), std::move(sprite));
}
void Kidslock::SetCircle3Sprite(std::shared_ptr<Engine::Sprite> sprite) {
    SetCircleSprite(circle3Button.Get(), std::move(sprite));
}

void Kidslock::OnTouchColorButton(Core::CustomUIButton* btn, int index) {
    // The shake runs under this same id, so taps are ignored until it is over and the new question
    // stands.
    if (Engine::Tweens::IsTweening(GetInstanceID())) return;
    SetCircleColor(btn, INACTIVE_COLOR);
    _touchList.push_back(index);
    if (_touchList.size() < 3) return;
    if (_touchList.size() > 3) return;  // taps after a right answer change nothing
    if (IsEqualList(_touchList, _correctList)) {
        _successCallback(this);
        return;
    }
    auto* rect = Engine::RectTransform::Of(transform());
    // Moves x only and reads y afresh at each step, so the shake leaves the popup's height on
    // screen alone.
    auto moveX = [this, rect](float x, double duration) {
        return Engine::Tweens::To(
            this, [rect] { return rect->anchoredPosition().x; },
            [rect](float v) { rect->SetAnchoredPosition(Engine::Vector2(v, rect->anchoredPosition().y)); }, x,
            duration);
    };
    Engine::Sequence shake = Engine::Tweens::NewSequence();
    shake.SetId(GetInstanceID()).SetTarget(this).SetEase(Engine::EEase::Linear);
    // Swings to -10, 10, -10 and back to 0 in 0.05 + 0.1 + 0.1 + 0.05 = 0.3 seconds. The callback
    // is appended last, so the question changes only after the popup is still.
    shake.Append(moveX(-10.0f, 0.05).SetEase(Engine::EEase::Linear))
        .Append(moveX(10.0f, 0.1).SetEase(Engine::EEase::Linear))
        .Append(moveX(-10.0f, 0.1).SetEase(Engine::EEase::Linear))
        .Append(moveX(0.0f, 0.05).SetEase(Engine::EEase::Linear))
        .AppendCallback(Engine::Action<>(this, [this] { OnShakeEnd(); }));
}

void Kidslock::OnShakeEnd() {
    ++_wrongCount;
    // The count was raised just above, so misses 1 and 2 get a new question and the third falls
    // through to the exit.
    if (_wrongCount <= 2) {
        ResetQuestion();
        return;
    }
    // As a press of the exit button: the caller's exit action, then the closing.
    if (Core::CustomUIButton* exit = exitButton.Get()) exit->onComplete.Invoke();
}

void Kidslock::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<Kidslock>("Kidslock")
        .Base<PopupBase>()
        .Field("backgroundImage", &Kidslock::backgroundImage)
        .Field("titleText", &Kidslock::titleText)
        .Field("circle1Button", &Kidslock::circle1Button)
        .Field("circle2Button", &Kidslock::circle2Button)
        .Field("circle3Button", &Kidslock::circle3Button)
        .Field("buttonsRect", &Kidslock::buttonsRect);
}

}  // namespace Tovix::Module::Popup
