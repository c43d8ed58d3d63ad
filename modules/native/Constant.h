#pragma once

namespace Tovix::Module::Native::Constant {

// Test units of the ad network; the game shows no advertisements, so these are never served.
struct AosAdmob {
    static constexpr const char* BANNER_ID_FOR_TEST = "test-banner-aos";
    static constexpr const char* INTERSTITIAL_FOR_TEST = "test-interstitial-aos";
};
struct IosAdmob {
    static constexpr const char* BANNER_ID_FOR_TEST = "test-banner-ios";
    static constexpr const char* INTERSTITIAL_FOR_TEST = "test-interstitial-ios";
};

}  // namespace Tovix::Module::Native::Constant
