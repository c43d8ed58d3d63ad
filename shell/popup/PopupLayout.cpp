/*
 * Measures and places the parts of a popup from their current texts and pictures. Texts are fitted
 * first, buttons then take their width from the label, and positions follow from the resulting
 * heights. The helpers keep no state and accept null parts, for which they read a zero size and
 * write nothing.
 */
#include "shell/popup/PopupLayout.h"

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/CustomUIButton.h"

namespace Tovix::Module::Popup::Layout {

namespace {
// Null for a missing part and also for one whose transform is not a RectTransform, so callers need
// only one test.
Engine::RectTransform* RectOf(const Engine::Component* part) {
    return part ? dynamic_cast<Engine::RectTransform*>(part->transform()) : nullptr;
}
}  // namespace

Engine::Vector2 Size(const Engine::Component* part) {
    Engine::RectTransform* rect = RectOf(part);
    return rect ? rect->sizeDelta() : Engine::Vector2(0, 0);
}

void SetSize(const Engine::Component* part, Engine::Vector2 size) {
    if (Engine::RectTransform* rect = RectOf(part)) rect->SetSizeDelta(size);
}

void SetWidth(const Engine::Component* part, float width) { SetSize(part, Engine::Vector2(width, Size(part).y)); }

void SetY(const Engine::Component* part, float y) {
    if (Engine::RectTransform* rect = RectOf(part))
        rect->SetAnchoredPosition(Engine::Vector2(rect->anchoredPosition().x, y));
}

Engine::Vector2 FitText(Engine::Text* text) {
    if (!text) return Engine::Vector2(0, 0);
    // Width first: the height of a wrapping text depends on the width it has.
    SetWidth(text, text->preferredWidth());
    // Both values are read again after the width is set, so the height belongs to the wrapped
    // lines.
    const Engine::Vector2 size(text->preferredWidth(), text->preferredHeight());
    SetSize(text, size);
    return size;
}

namespace {
// Sizes the button to its label and returns its height, which the template fixes.
float FitButtonToLabel(const Engine::Component* button, Engine::Text* label) {
    const float labelWidth = FitText(label).x;
    const float height = Size(button).y;
    SetSize(button, Engine::Vector2(labelWidth + 160.0f, height));
    return height;
}
}  // namespace

// With centred anchors and pivots, a background 500 high and a button 100 high give -(250 - 50 -
// 53) = -147. The button's lower edge is then at -197, 53 above the background's edge at -250.
void PlaceButton(const Engine::Component* button, Engine::Text* label, float backgroundHeight) {
    const float height = FitButtonToLabel(button, label);
    SetY(button, -(backgroundHeight / 2.0f - height / 2.0f - 53.0f));
}

void PlaceButtonOnPicture(const Engine::Component* button, Engine::Text* label, const Engine::Component* picture) {
    const float height = FitButtonToLabel(button, label);
    // The 20 is the overlap: the button's top edge lies that far above the picture's lower edge.
    SetY(button, -(height / 2.0f + Size(picture).y / 2.0f - 20.0f));
}

void ShowPicture(Engine::Image* image, std::shared_ptr<Engine::Sprite> sprite) {
    if (!image) return;
    // Has to come before the move below, which leaves `sprite` empty. The image keeps its own
    // alpha, so a fade is not undone.
    if (sprite) image->color = Engine::Color(1, 1, 1, image->color.a);
    image->sprite = std::move(sprite);
    image->SetNativeSize();
}

void AddCompletion(Core::CustomUIButton* button, PopupBase* popup, PopupAction endCallback) {
    if (!button) return;
    // The listener keeps its own copy of the action, because it runs long after this call has
    // returned.
    button->onComplete.AddListener(Engine::Action<>(popup, [popup, endCallback] { endCallback(popup); }));
}

}  // namespace Tovix::Module::Popup::Layout
