/*
 * Opens the kids lock with texts in the player's language and ties its success and its closing to
 * the caller's two actions.
 */
#include "shell/popup/Parentgate.h"

#include "modules/localize/LocalizeResourceManager.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"

namespace Tovix::Module::Popup {

PopupBase* Parentgate::Open(Engine::Action<> onSuccess, Engine::Action<> onClose, int track) {
    auto* texts = Localize::LocalizeResourceManager::Instance();
    PopupBase* popup = PopupManager::Instance()->Extension()->CreateKidslockOrNull(
        texts->GetStringByKey("parents_gate"), texts->GetStringByKey("yellow"), texts->GetStringByKey("green"),
        texts->GetStringByKey("blue"), PopupAction::Unowned([onSuccess](PopupBase*) {
            // Closing comes first because it fires onDestroyed, and so `onClose`, ahead of
            // `onSuccess`.
            PopupManager::Instance()->DestroyPopup();
            onSuccess();
        }),
        track, false);
    // Nothing was opened, so `onClose` is not hooked up.
    if (!popup) return nullptr;
    popup->onDestroyed.AddListener(Engine::Action<>(popup, [onClose] { onClose(); }));
    return popup;
}

}  // namespace Tovix::Module::Popup
