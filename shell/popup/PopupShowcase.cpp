/*
 * Runs a looping tour of the ready-made popups. Show opens the popup for one step, wires its
 * buttons and adds a toast with its name. A popup's own button goes through Next, which closes the
 * popup before showing the next step, while the exit button and the parental gate use a delayed
 * call, as the closing is done for them. `_step` is the only state kept between popups.
 */
#include "shell/popup/PopupShowcase.h"

#include <string>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "shell/popup/EType.h"
#include "shell/popup/Parentgate.h"
#include "shell/popup/PopupExtension.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/Toast.h"

namespace Tovix::Module::Popup {

void PopupShowcase::Start() { Show(0); }

// DestroyPopup takes the top popup, so it has to come before Show; in the other order it would
// close the popup just opened.
void PopupShowcase::Next() {
    PopupManager::Instance()->DestroyPopup();
    Show(_step + 1);
}

void PopupShowcase::Show(int step) {
    // The second modulo brings negative steps into range too. With 13 steps, 13 becomes 0, and -1
    // becomes -1 + 13 = 12.
    _step = ((step % STEP_COUNT) + STEP_COUNT) % STEP_COUNT;
    PopupManager* manager = PopupManager::Instance();
    PopupExtension* factory = manager->Extension();
    const PopupAction next(this, [this](PopupBase*) { Next(); });
    // After the closing, so the next popup is not the one the exit button closes.
    const Engine::Action<> later(
        this, [this] { Engine::Tweens::DelayedCall(0.0, Engine::Action<>(this, [this] { Show(_step + 1); })); });
    // Stays null if no popup could be made; the exit button is then left alone, but the toast
    // still appears.
    PopupBase* popup = nullptr;
    std::string name;
    switch (_step) {
        case 0:
            name = "connection error";
            popup = factory->CreateInternetExceptionOrNull("No connection.", "OK", next);
            break;
        case 1:
            name = "request error";
            popup = factory->CreateRPCExceptionOrNull("Something went wrong.", "OK", next);
            break;
        case 2:
            name = "service error";
            popup = factory->CreateServiceExceptionOrNull("We are tidying up.", "OK", next);
            break;
        case 3:
            name = "notification";
            popup = factory->CreateNotificationOrNull("A new version is out.", "OK", next);
            break;
        case 4:
            name = "app exit";
            popup = factory->CreateAppExitOrNull("Leave the hospital?", "Yes", next);
            break;
        case 5:
            name = "promotion";
            popup = factory->CreateAdvertisementOrNull(factory->quitPemoSprite(), "Our other app", "Store", next);
            break;
        case 6:
            name = "affiliate event";
            popup = factory->CreateAffiliateOrNull(factory->wifiSprite(), "Look", next);
            break;
        case 7:
            name = "confirmation";
            popup = factory->CreateHomeOrNull("Reset the stickers?", "They cannot come back.", "OK", next);
            break;
        case 8:
            name = "settings";
            popup = factory->CreateSettingOrNull("Review", "Privacy", next, next);
            break;
        case 9:
            name = "rating";
            // The rating reports the index of the chosen star, which the tour ignores, so `next`
            // needs this wrapper to fit.
            popup = factory->CreateReviewStarOrNull("Do you like the game?",
                                                    Engine::Action<int>(this, [this](int) { Next(); }));
            break;
        case 10:
            name = "review";
            popup = factory->CreateReviewInputOrNull("Tell us more", "Send", "Write here", next);
            break;
        case 11:
            name = "parental gate";
            // Gets `later` instead of `next`, because `later` opens the next step without calling
            // DestroyPopup.
            popup = Parentgate::Open({}, later, 0);
            break;
        // Reached by step 12. No button of this popup is wired here, so the tour goes on through
        // its exit button.
        default:
            name = "picture choice";
            popup = manager->CreatePopup(EType::Image4Button);
            break;
    }
    // The gate closes itself; every other popup's exit button moves on too.
    if (popup && _step != 11) popup->SetExitButton(PopupAction(this, [later](PopupBase*) { later(); }));
    // Build has to come before Show, which logs a warning on a toast that is not built.
    if (Toast* toast = manager->CreateToast()) {
        toast->Build();
        toast->Show(name);
    }
}

void PopupShowcase::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<PopupShowcase>("PopupShowcase").Base<Engine::Behaviour>();
}

}  // namespace Tovix::Module::Popup
