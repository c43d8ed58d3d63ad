/*
 * Makes the bridge components known to the engine by name, with their bases and the methods that
 * SendMessage may call. The plug-in sends its answers as plain strings, so a renamed handler still
 * compiles after its string is left behind, but the message no longer finds it.
 */
#include "modules/native/NativeTypes.h"

#include "engine/core/TypeRegistry.h"
#include "modules/native/AndroidManager.h"
#include "modules/native/DummyNativeManager.h"

namespace Tovix::Module::Native {

void RegisterNativeTypes(Engine::TypeRegistry& registry) {
    registry.Register<NativeEvent>("NativeEvent").Base<Engine::Behaviour>();
    // Each string must match the name the plug-in sends, letter for letter.
    registry.Register<AndroidManager>("AndroidManager")
        .Base<NativeEvent>()
        .Method("OnInitAdmob", &AndroidManager::OnInitAdmob)
        .Method("OnSuccessAddBanner", &AndroidManager::OnSuccessAddBanner)
        .Method("BannerHeight", &AndroidManager::BannerHeight)
        .Method("OnFailedAddBanner", &AndroidManager::OnFailedAddBanner)
        .Method("OnAdBannerOpen", &AndroidManager::OnAdBannerOpen)
        .Method("OnAdBannerClicked", &AndroidManager::OnAdBannerClicked)
        .Method("OnAdBannerClosed", &AndroidManager::OnAdBannerClosed)
        .Method("OpenInterstitial", &AndroidManager::OpenInterstitial)
        .Method("ClosedInterstitial", &AndroidManager::ClosedInterstitial)
        .Method("OnIntroVideoFinished", &AndroidManager::OnIntroVideoFinished);
    // Has no methods listed, since the plug-in addresses its answers to "AndroidManager".
    registry.Register<DummyNativeManager>("DummyNativeManager").Base<NativeEvent>();
}

}  // namespace Tovix::Module::Native
