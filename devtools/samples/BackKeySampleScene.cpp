/*
 * Opens and closes panels by position: the open button, the panel and the close button with the
 * same index belong together. Awake hides the panels and connects the buttons, open buttons
 * reacting to a click and close buttons to a release. Both handlers check the index and the
 * reference, so a button without a panel does nothing.
 */
#include "devtools/samples/BackKeySampleScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "modules/core/CustomUIButton.h"

namespace Tovix::Module::Core {

void BackKeySampleScene::Awake() {
    for (const auto& panel : testPopups)
        if (panel) panel->SetActive(false);
    // The index is captured by value, so each listener keeps its own number after the loop
    // variable is gone.
    for (size_t i = 0; i < popupOpenBtns.size(); ++i)
        if (Engine::Button* open = popupOpenBtns[i].Get())
            open->onClick.AddListener(Engine::Action<>(this, [this, i] { OpenTestPopup(static_cast<int>(i)); }));
    for (size_t i = 0; i < popupCloseBtns.size(); ++i)
        if (CustomUIButton* close = popupCloseBtns[i].Get())
            close->onRelease.AddListener(Engine::Action<>(this, [this, i] { CloseTestPopup(static_cast<int>(i)); }));
}

void BackKeySampleScene::OpenTestPopup(int idx) {
    // The sign is checked before the cast, since a negative index would become a huge unsigned
    // one.
    if (idx >= 0 && idx < static_cast<int>(testPopups.size()) && testPopups[static_cast<size_t>(idx)])
        testPopups[static_cast<size_t>(idx)]->SetActive(true);
}

void BackKeySampleScene::CloseTestPopup(int idx) {
    if (idx >= 0 && idx < static_cast<int>(testPopups.size()) && testPopups[static_cast<size_t>(idx)])
        testPopups[static_cast<size_t>(idx)]->SetActive(false);
}

void BackKeySampleScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<BackKeySampleScene>("BackKeySampleScene")
        .Base<Engine::Behaviour>()
        .Field("testPopups", &BackKeySampleScene::testPopups)
        .Field("popupCloseBtns", &BackKeySampleScene::popupCloseBtns)
        .Field("popupOpenBtns", &BackKeySampleScene::popupOpenBtns)
        .Method("OpenTestPopup", &BackKeySampleScene::OpenTestPopup)
        .Method("CloseTestPopup", &BackKeySampleScene::CloseTestPopup);
}

}  // namespace Tovix::Module::Core
