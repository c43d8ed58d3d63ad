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

namespace {
template <class T>
void EnsureRefCodec() {
    if (!Engine::ValueCodecs::Find<Engine::Ref<T>>()) Engine::ValueCodecs::AddRef<T>();
}
}  // namespace

void RegisterMoreAppTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterUISceneFiles();
    Tovix::Module::Core::RegisterButtonTypes(registry);
    EnsureRefCodec<Tovix::Module::Core::CustomUIButton>();

    ImageUrlButton::RegisterType(registry);
    ScrollEvent::RegisterType(registry);
    FollowRectTransformSize::RegisterType(registry);
    DotNavigation::RegisterType(registry);
    MoreAppList::RegisterType(registry);
    LoopBanner::RegisterType(registry);
    MoreAppPage::RegisterType(registry);
    SideAds::RegisterType(registry);

    EnsureRefCodec<ImageUrlButton>();
    EnsureRefCodec<ScrollEvent>();
    EnsureRefCodec<DotNavigation>();
    EnsureRefCodec<MoreAppList>();
    EnsureRefCodec<LoopBanner>();
    EnsureRefCodec<MoreAppPage>();
    EnsureRefCodec<SideAds>();
}

}  // namespace MoreApp
