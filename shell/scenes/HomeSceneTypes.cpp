/*
 * Readies the home scene for loading: the codecs for references come first, then HomeScene adds
 * its own entry to the given registry.
 */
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

void RegisterHomeSceneTypes(Engine::TypeRegistry& registry) {
    // These six are the types behind HomeScene's public Ref fields; Button serves both playButton
    // and settingButton.
    Engine::ValueCodecs::AddRef<Engine::SpriteRenderer>();
    Engine::ValueCodecs::AddRef<Engine::SkeletonAnimation>();
    Engine::ValueCodecs::AddRef<Engine::Image>();
    Engine::ValueCodecs::AddRef<Engine::Button>();
    Engine::ValueCodecs::AddRef<Core::CustomUIButton>();
    Engine::ValueCodecs::AddRef<MoreApp::SideAds>();
    HomeScene::RegisterType(registry);
}

}  // namespace Tovix::Module::CommonScene
