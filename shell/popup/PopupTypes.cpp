/*
 * Makes the popup module loadable from template and scene files. It first registers the UI
 * scene-file support, the button types and the codecs for field values, then each component type
 * of the module. It has to run before the first popup template or the sample scene is loaded.
 */
#include "shell/popup/PopupTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UISceneFiles.h"
#include "modules/core/ButtonTypes.h"
#include "modules/core/CustomUIButton.h"
#include "shell/popup/Advertisement.h"
#include "shell/popup/Affiliate.h"
#include "shell/popup/Exception.h"
#include "shell/popup/Home.h"
#include "shell/popup/Image4Button.h"
#include "shell/popup/Kidslock.h"
#include "shell/popup/PopupBase.h"
#include "shell/popup/PopupManager.h"
#include "shell/popup/PopupShowcase.h"
#include "shell/popup/ReviewInput.h"
#include "shell/popup/ReviewStar.h"
#include "shell/popup/Setting.h"
#include "shell/popup/SimpleOneButton.h"
#include "shell/popup/Toast.h"

namespace Tovix::Module::Popup {

void RegisterPopupTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterUISceneFiles();
    Core::RegisterButtonTypes(registry);
    // Popups keep their buttons in Ref fields, such as ReviewInput's confirmButton, and this codec
    // covers that field type.
    Engine::ValueCodecs::AddRef<Core::CustomUIButton>();
    // Sprite fields need a codec as well, but another module may have added one, so it is added
    // only if none is found.
    if (!Engine::ValueCodecs::Find<std::shared_ptr<Engine::Sprite>>())
        Engine::ValueCodecs::AddResource<Engine::Sprite>();

    PopupManager::RegisterType(registry);
    // Comes ahead of the popups that name PopupBase as their base, as ReviewInput does.
    PopupBase::RegisterType(registry);
    Toast::RegisterType(registry);
    Scripts::Types::SimpleOneButton::RegisterType(registry);
    Exception::RegisterType(registry);
    Advertisement::RegisterType(registry);
    Affiliate::RegisterType(registry);
    Home::RegisterType(registry);
    Scripts::Types::Setting::RegisterType(registry);
    Image4Button::RegisterType(registry);
    ReviewStar::RegisterType(registry);
    ReviewInput::RegisterType(registry);
    Kidslock::RegisterType(registry);
    PopupShowcase::RegisterType(registry);
}

}  // namespace Tovix::Module::Popup
