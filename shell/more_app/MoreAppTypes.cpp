/*
 * Makes the component types of the side panel and the apps page known to the engine, so that
 * prefabs can be built with them. Types from other modules come first, then this module's own, and
 * then the codecs for references to them.
 */
#include "shell/more_app/MoreAppTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UISceneFiles.h"
#include "modules/core/ButtonTypes.h"
#include "modules/core/CustomUIButton.h"
#include "shell/more_app/DotNavigation.h"
#include "shell/more_app/FollowRectTransformSize.h"
#include "shell/more_app/ImageUrlButton.h"
#include "shell/more_app/LoopBanner.h"
#include "shell/more_app/MoreAppList.h"
#include "shell/more_app/MoreAppPage.h"
#include "shell/more_app/ScrollEvent.h"
#include "shell/more_app/SideAds.h"

namespace MoreApp {

void RegisterMoreAppTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterUISceneFiles();
    Tovix::Module::Core::RegisterButtonTypes(registry);
    // The page's closeButton is a reference to this type, which is why it needs a codec besides
    // its registration.
    Engine::ValueCodecs::AddRef<Tovix::Module::Core::CustomUIButton>();

    ImageUrlButton::RegisterType(registry);
    ScrollEvent::RegisterType(registry);
    FollowRectTransformSize::RegisterType(registry);
    DotNavigation::RegisterType(registry);
    MoreAppList::RegisterType(registry);
    LoopBanner::RegisterType(registry);
    MoreAppPage::RegisterType(registry);
    SideAds::RegisterType(registry);

    // References between these components, such as the page's loopBanner, dotNavigation and
    // appList, need a codec for the type they point to. A new field that refers to another
    // component type needs its own entry here.
    Engine::ValueCodecs::AddRef<ImageUrlButton>();
    Engine::ValueCodecs::AddRef<ScrollEvent>();
    Engine::ValueCodecs::AddRef<DotNavigation>();
    Engine::ValueCodecs::AddRef<MoreAppList>();
    Engine::ValueCodecs::AddRef<LoopBanner>();
    Engine::ValueCodecs::AddRef<MoreAppPage>();
    Engine::ValueCodecs::AddRef<SideAds>();
}

}  // namespace MoreApp
