/*
 * Keeps a chosen index into a list of options and builds the open list from scratch on each Show.
 * A left click leads to Show, which creates a full-canvas blocker and, above it, a scrolling list
 * with one button per option. An item's button leads to Pick, which closes the list, stores the
 * index and raises the event if the value changed; the blocker's button only closes. Hide destroys
 * both objects, and the reference to the list doubles as the open flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"

namespace Engine {

namespace {

// The open list and the blocker behind it draw above everything else of the game's canvases.
constexpr int LIST_SORTING_ORDER = 30000;
// Used when there is no item text to measure from, or its parent has no height.
constexpr float DEFAULT_ITEM_HEIGHT = 30.0f;

RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A nested canvas normally draws in its parent's order; overrideSorting gives this object an order
// of its own.
void SortAbove(GameObject* go, int order) {
    auto* c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
}

void CopyLook(const Text& from, Text& to) {
    to.font = from.font;
    to.fontSize = from.fontSize;
    to.fontStyle = from.fontStyle;
    to.color = from.color;
    to.alignment = from.alignment;
    to.lineSpacing = from.lineSpacing;
    to.horizontalOverflow = from.horizontalOverflow;
    to.verticalOverflow = from.verticalOverflow;
}

}  // namespace

// With three options, -1 becomes 0 and 7 becomes 2. With no options the value is 0, because clamp
// needs an upper bound that is not below the lower one.
void Dropdown::SetValue(int index) {
    _value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    _value = 0;
    RefreshShownValue();
}

// The chosen index stays as it is, so filling an empty dropdown shows its first option in the
// caption.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The options can be edited directly, so the index may have run past their end; the caption is
    // then blank and the picture hidden.
    const DropdownOption* shown =
        _value >= 0 && _value < static_cast<int>(options.size()) ? &options[static_cast<size_t>(_value)] : nullptr;
    if (Text* caption = captionText.Get()) caption->text = shown ? shown->text : "";
    if (Image* picture = captionImage.Get()) {
        picture->sprite = shown ? shown->image : nullptr;
        // An image without a sprite is switched off instead of being drawn as a plain rectangle.
        picture->SetEnabled(picture->sprite != nullptr);
    }
}

void Dropdown::Start() {
    if (RectTransform* t = listTemplate.Get()) t->gameObject()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker lives under the root canvas, not under this object, so it would stay and catch
    // presses if it were not removed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != EPointerButton::Left) return;
    Show();
}

void Dropdown::Show() {
    // Returning while a list is open keeps it to one list and one blocker, the only pair Hide
    // knows about.
    if (isExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!canvas) return;
    Canvas* root = canvas->rootCanvas();

    // Behind the list, over everything else: a press there closes the list.
    GameObject* blocker = CreateUIObject("Blocker", root->transform());
    RectOf(blocker)->ResetToFillParent();
    SortAbove(blocker, LIST_SORTING_ORDER - 1);
    // Fully transparent: the image is there to receive the press, not to be seen.
    blocker->AddComponent<Image>()->color = Color::clear;
    auto* close = blocker->AddComponent<Button>();
    close->transition = ETransition::None;
    close->onClick.AddListener(Action<>(this, [this] { Hide(); }));
    _blocker = blocker;

    GameObject* list = CreateUIObject("Dropdown List", transform());
    RectTransform* rt = RectOf(list);
    RectTransform* tpl = listTemplate.Get();
    if (tpl) {
        rt->SetAnchorMin(tpl->anchorMin());
        rt->SetAnchorMax(tpl->anchorMax());
        rt->SetPivot(tpl->pivot());
        rt->SetSizeDelta(tpl->sizeDelta());
        rt->SetAnchoredPosition(tpl->anchoredPosition());
    } else {
        // Without a template the list spans the dropdown's width and hangs from its bottom edge,
        // 150 high, with its top 2 units above that edge.
        rt->SetAnchorMin(Vector2(0, 0));
        rt->SetAnchorMax(Vector2(1, 0));
        rt->SetPivot(Vector2(0.5f, 1));
        rt->SetSizeDelta(Vector2(0, 150));
        rt->SetAnchoredPosition(Vector2(0, 2));
    }
    SortAbove(list, LIST_SORTING_ORDER);
    Image* background = list->AddComponent<Image>();
    if (const Image* look = tpl ? tpl->gameObject()->GetComponent<Image>() : nullptr) {
        background->sprite = look->sprite;
        background->type = look->type;
        background->color = look->color;
    }
    list->AddComponent<RectMask2D>();
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = EMovementType::Clamped;
    GameObject* content = CreateUIObject("Content", list->transform());
    RectTransform* crt = RectOf(content);
    // Anchored and pivoted at the top, so the content grows downwards and the list opens on the
    // first option.
    crt->SetAnchorMin(Vector2(0, 1));
    crt->SetAnchorMax(Vector2(1, 1));
    crt->SetPivot(Vector2(0.5f, 1));
    scroll->content = crt;

    const Text* textLook = itemText.Get();
    // The text's parent is taken as the item, and gives the rows their height and background.
    const RectTransform* itemRect = textLook ? RectTransform::Of(textLook->transform()->parent()) : nullptr;
    const float itemHeight = itemRect && itemRect->rect().height > 0 ? itemRect->rect().height : DEFAULT_ITEM_HEIGHT;
    const Image* itemLook = itemRect ? itemRect->gameObject()->GetComponent<Image>() : nullptr;
    // The content holds all the rows, so five options of 30 make 150, and anything taller than the
    // list is reached by scrolling.
    crt->SetSizeDelta(Vector2(0, itemHeight * static_cast<float>(options.size())));
    crt->SetAnchoredPosition(Vector2(0, 0));
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* item = CreateUIObject("Item " + std::to_string(i) + ": " + options[i].text, content->transform());
        RectTransform* irt = RectOf(item);
        irt->SetAnchorMin(Vector2(0, 1));
        irt->SetAnchorMax(Vector2(1, 1));
        irt->SetPivot(Vector2(0.5f, 1));
        irt->SetSizeDelta(Vector2(0, itemHeight));
        // Rows are placed by hand, without a layout group: at a height of 30 the third one sits at
        // -60.
        irt->SetAnchoredPosition(Vector2(0, -itemHeight * static_cast<float>(i)));
        Image* back = item->AddComponent<Image>();
        back->color = itemLook ? itemLook->color : Color::clear;
        if (itemLook) back->sprite = itemLook->sprite;
        // The current choice is marked through the renderer's colour, which leaves the colour
        // copied from the template alone.
        if (index == _value) back->SetCanvasRendererColor(Color::FromBytes(220, 220, 220));
        auto* pick = item->AddComponent<Button>();
        // The index is captured by value, so each button keeps its own row number after the loop
        // has moved on.
        pick->onClick.AddListener(Action<>(this, [this, index] { Pick(index); }));
        GameObject* label = CreateUIObject("Item Label", item->transform());
        RectOf(label)->ResetToFillParent();
        Text* t = label->AddComponent<Text>();
        if (textLook) CopyLook(*textLook, *t);
        t->text = options[i].text;
        // The label covers the whole row, so it steps aside to let the row's image take the press.
        t->raycastTarget = false;
        if (options[i].image && itemImage) {
            GameObject* picture = CreateUIObject("Item Image", item->transform());
            RectTransform* prt = RectOf(picture);
            const RectTransform* look = itemImage->rectTransform();
            prt->SetAnchorMin(look->anchorMin());
            prt->SetAnchorMax(look->anchorMax());
            prt->SetPivot(look->pivot());
            prt->SetSizeDelta(look->sizeDelta());
            prt->SetAnchoredPosition(look->anchoredPosition());
            Image* img = picture->AddComponent<Image>();
            img->sprite = options[i].image;
            img->raycastTarget = false;
        }
    }
    // Stored once the list is complete; from here on isExpanded is true.
    _list = list;
}

// Does nothing when the list is closed, so OnDisable and Pick call it without asking.
void Dropdown::Hide() {
    if (GameObject* list = _list.Get()) Destroy(list);
    if (GameObject* blocker = _blocker.Get()) Destroy(blocker);
    // Cleared at once, so isExpanded is false as soon as this returns and Show can open a new
    // list.
    _list = nullptr;
    _blocker = nullptr;
}

void Dropdown::Pick(int index) {
    // Closing first means a listener of the event finds the dropdown closed and may open it again.
    Hide();
    const int before = _value;
    SetValue(index);
    // Compared after SetValue has clamped the index, so picking the current option again raises
    // nothing, and listeners already see the new value and caption.
    if (_value != before) onValueChanged.Invoke(_value);
}

// The value is bound to the member itself, so writing it through the field neither clamps it nor
// updates the caption; Start refreshes the caption for loaded data.
void Dropdown::RegisterType(TypeRegistry& registry) {
    registry.Register<Dropdown>("Dropdown")
        .Base<Selectable>()
        .Field("template", &Dropdown::listTemplate)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("itemText", &Dropdown::itemText)
        .Field("itemImage", &Dropdown::itemImage)
        .Field("options", &Dropdown::options)
        .Field("value", &Dropdown::_value)
        .Field("onValueChanged", &Dropdown::onValueChanged)
        .Method("Show", &Dropdown::Show)
        .Method("Hide", &Dropdown::Hide)
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Method("SetValue", &Dropdown::SetValue);
}

}  // namespace Engine
