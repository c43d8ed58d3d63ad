#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class GameObject;
class Image;
class RectTransform;
class Text;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A choice among options: the caption shows the chosen one; a click opens a list built from the
// template (its rectangle, background and item look), and picking an item chooses it, raises
// `onValueChanged` and closes the list. A press outside the list closes it too. Choosing from
// code raises nothing.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    // An inactive child laid out like the open list: its rectangle and picture give the list's
    // place and look; a child text and image inside it (itemText, itemImage) give an item's.
    Ref<RectTransform> listTemplate;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    std::vector<DropdownOption> options;
    Event<int> onValueChanged;

    int value() const { return _value; }
    // From code: no event. Clamped to the options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index) { SetValue(index); }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& more);
    // Shows the chosen option in the caption (after changing `options` directly).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(_list); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

    static void RegisterType(TypeRegistry& registry);

private:
    // The player picked an item of the open list.
    void Pick(int index);

    int _value = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace Engine
