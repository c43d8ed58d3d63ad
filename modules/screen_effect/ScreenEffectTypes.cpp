/*
 * Makes the module known to the engine: its file readers, the names of its transition enum, a
 * reset hook and its component types. It has to run before a scene or template that uses these
 * components is loaded.
 */
#include "modules/screen_effect/ScreenEffectTypes.h"

#include "engine/assets/ValueCodecs.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"
#include "modules/screen_effect/Fade.h"
#include "modules/screen_effect/Focus.h"
#include "modules/screen_effect/LoadingFlipBook.h"
#include "modules/screen_effect/LoadingProgress.h"
#include "modules/screen_effect/LoadingSpine.h"
#include "modules/screen_effect/LoadingSprite.h"
#include "modules/screen_effect/LoadingSpriteNoBG.h"
#include "modules/screen_effect/ScreenData.h"
#include "modules/screen_effect/ScreenEffectManager.h"
#include "modules/screen_effect/ScreenEffectShowcase.h"
#include "modules/screen_effect/ScreenExtension.h"
#include "modules/screen_effect/TemplateFileSupport.h"

namespace Tovix::Module::ScreenEffect {

// May be called repeatedly in one process, as the test fixture does before each test.
void RegisterScreenEffectTypes(Engine::TypeRegistry& registry) {
    RegisterTemplateFileSupport();
    using Type = ScreenData::ScreenEffectType;
    // The codec table can still hold the enum from an earlier call, so it is added only when
    // missing.
    if (!Engine::ValueCodecs::Find<Type>())
        Engine::ValueCodecs::AddEnum<Type>("ScreenEffectType", {{"None", Type::None},
                                                                {"Fade", Type::Fade},
                                                                {"LoadingSpine", Type::LoadingSpine},
                                                                {"LoadingProgress", Type::LoadingProgress},
                                                                {"LoadingAnimation", Type::LoadingAnimation},
                                                                {"Length", Type::Length}});
    // The chosen transition is static and would otherwise carry over from one engine run into the
    // next.
    Engine::RegisterReset("screen_effect.data", [] { ScreenData::curScreenEffectType = Type::Fade; });

    // A new component needs its own line here, or it cannot be looked up by name in the registry.
    ScreenEffectManager::RegisterType(registry);
    ScreenExtension::RegisterType(registry);
    Fade::RegisterType(registry);
    Focus::RegisterType(registry);
    LoadingFlipBook::RegisterType(registry);
    LoadingProgress::RegisterType(registry);
    LoadingSprite::RegisterType(registry);
    ::LoadingSpriteNoBG::RegisterType(registry);
    LoadingSpine::RegisterType(registry);
    ScreenEffectShowcase::RegisterType(registry);
}

}  // namespace Tovix::Module::ScreenEffect
