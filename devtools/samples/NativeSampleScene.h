#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class TypeRegistry;
}  // namespace Engine

// The phone-platform bridge's sample: one button per call into the maker's plug-in.
class SampleScene : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Button> btnWebView;
    Engine::Ref<Engine::Button> btnSetPush;
    Engine::Ref<Engine::Button> btnInterstitial;
    Engine::Ref<Engine::Button> btnPopup;
    Engine::Ref<Engine::Button> btnYoutube;
    Engine::Ref<Engine::Button> btnWebAppView;

    // Settings of the demo: where each call leads.
    std::string interstitialTestUnit = "test/interstitial";
    std::string servicePolicyUrl = "https://service.example/policy/service";
    std::string otherAppPackage = "com.example.otherapp";
    std::string videoChannelUrl = "https://video.example/channel/hospital";
    std::string webSiteUrl = "https://www.example.org/";

    void Start() override;

    static void RegisterType(Engine::TypeRegistry& registry);
};
