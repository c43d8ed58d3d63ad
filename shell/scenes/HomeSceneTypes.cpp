#include "shell/scenes/HomeSceneTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "modules/core/CustomUIButton.h"
#include "shell/more_app/SideAds.h"
#include "shell/scenes/HomeScene.h"

namespace Tovix::Module::CommonScene {

namespace {
template <class T>
void EnsureRefCodec() {
    if (!Engine::ValueCodecs::Find<Engine::Ref<T>>()) Engine::ValueCodecs::AddRef<T>();
}
}  // namespace

void RegisterHomeSceneTypes(Engine::TypeRegistry& registry) {
    EnsureRefCodec<Engine::SpriteRenderer>();
    EnsureRefCodec<Engine::SkeletonAnimation>();
    EnsureRefCodec<Engine::Image>();
    EnsureRefCodec<Engine::Button>();
    EnsureRefCodec<Core::CustomUIButton>();
    EnsureRefCodec<MoreApp::SideAds>();
    HomeScene::RegisterType(registry);
}

}  // namespace Tovix::Module::CommonScene
