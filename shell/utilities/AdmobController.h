#pragma once

#include "engine/core/Action.h"

// Switches the platform's banner and full-screen advertisements by the service's switches. The
// game itself asks for none; with no start-up reply stored every switch reads as off.
class AdmobController {
public:
    // Stored setting: Unix ms, device clock, of the last full-screen advertisement, as text.
    static constexpr const char* LAST_INTERSTITIAL_TIME = "last_interstitial_time";

    static void ShowBannerAds();
    static void HideBannerAds();
    // onEnded runs when the advertisement closes, or at once when none is shown; act runs right
    // after one was asked for.
    static void ShowInterstitialAds(Engine::Action<> onEnded = {}, Engine::Action<> act = {});

    static bool UseAdmobBanner();
    static bool UseAdmobInterstitial();
};
