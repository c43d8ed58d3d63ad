#pragma once

// Shared by the UI tests only: a headless engine with input, render and UI installed, and small
// builders for canvases and rectangles.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Recorder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"

namespace Engine::Testing {

class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Headless::HeadlessInput::Install();
        InstallRender();
        InstallUI();
        RegisterUITypes(TypeRegistry::Instance());
        Journal().clear();
    }
};

inline Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}
inline EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }
// A rectangle anchored at its parent's centre.
inline GameObject* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* go = CreateUIObject(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}
inline Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    return MakeRect(name, parent, position, size)->AddComponent<Image>();
}
// Pixels from the bottom left (as the engine has them) to the headless script's top-left ones.
inline Vector2 Script(Vector2 p) { return Vector2(p.x, static_cast<float>(Screen::height()) - p.y); }
inline void Mark(const std::string& text) { Journal().push_back(text); }

// Writes every pointer event it gets to the journal as "label.Event".
class PointerProbe : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    std::string label;
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }

private:
    void Note(const char* what) { Journal().push_back((label.empty() ? name() : label) + "." + what); }
};

// Hears only enter and exit, as a panel that lights up under the pointer would.
class HoverProbe : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Journal().push_back(name() + ".Enter"); }
    void OnPointerExit(PointerEventData&) override { Journal().push_back(name() + ".Exit"); }
};

}  // namespace Engine::Testing
