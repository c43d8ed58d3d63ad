/*
 * Runs a star rating in which press and release share one stored index. Awake wires the buttons: a
 * press stores its index and repaints the row, and the release hands that stored index to the
 * onClickStar listeners. Both sprites come in through setters and have to be in place before the
 * first press, because UpdateStarImage picks between them.
 */
#include "shell/popup/ReviewStar.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/PopupLayout.h"

namespace Tovix::Module::Popup {

void ReviewStar::Awake() {
    PopupBase::Awake();
    for (int i = 0; i < static_cast<int>(startButtons.size()); ++i) {
        Core::CustomUIButton* star = startButtons[i].Get();
        if (!star) continue;
        // A pressed star keeps its size.
        star->activeSize = 1.0f;
        // The capture of i by value gives each listener its own position; a null entry is skipped
        // without shifting the numbers of the later stars.
        star->onPress.AddListener(Engine::Action<>(this, [this, i] {
            _curSelectedStarIndex = i;
            UpdateStarImage(i);
        }));
        // Reports the index stored by the last press, not this star's own i.
        star->onRelease.AddListener(Engine::Action<>(this, [this] { onClickStar.Invoke(_curSelectedStarIndex); }));
    }
    ResetPadding();
}

void ReviewStar::ResetPadding() {
    const Engine::Vector2 title = Layout::FitText(titleText.Get());
    const Engine::Vector2 stars = Layout::Size(starsRectTr.Get());
    // Only the star row sets the width, so a long title does not widen the popup. A title 50 high
    // over stars of 600 by 120 gives 860 by 347.
    Layout::SetSize(backgroundImage.Get(),
                    Engine::Vector2(stars.x + 260.0f, title.y + 67.0f + 42.0f + stars.y + 68.0f));
    Layout::SetY(titleText.Get(), -67.0f);
}

void ReviewStar::SetTitleText(const std::string& contents) {
    if (Engine::Text* text = titleText.Get()) text->text = contents;
}

void ReviewStar::SetExitButton(PopupAction endCallback) { AddExitAction(std::move(endCallback)); }

void ReviewStar::SetEmptyStarSpirte(std::shared_ptr<Engine::Sprite> sprite) {
    for (const Engine::Ref<Core::CustomUIButton>& star : startButtons)
        if (Core::CustomUIButton* button = star.Get())
            if (Engine::Image* image = button->scaleTarget.Get()) image->sprite = sprite;
    _curSelectedStarIndex = -1;
    // Has to be stored before the repaint below, which reads this member.
    _emptyStarSprite = std::move(sprite);
    UpdateStarImage(-1);
}

void ReviewStar::UpdateStarImage(int endIndex) {
    for (int j = 0; j < static_cast<int>(startButtons.size()); ++j) {
        Core::CustomUIButton* button = startButtons[j].Get();
        Engine::Image* image = button ? button->scaleTarget.Get() : nullptr;
        if (!image) continue;
        // With endIndex 2, stars 0 to 2 take the colour sprite and the later ones the empty
        // sprite.
        image->sprite = (endIndex == -1 || j > endIndex) ? _emptyStarSprite : _colorStarSprite;
    }
}

void ReviewStar::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<ReviewStar>("ReviewStar")
        .Base<PopupBase>()
        .Field("backgroundImage", &ReviewStar::backgroundImage)
        .Field("startButtons", &ReviewStar::startButtons)
        .Field("titleText", &ReviewStar::titleText)
        .Field("starsRectTr", &ReviewStar::starsRectTr);
}

}  // namespace Tovix::Module::Popup
