#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// The launch settings, applied once per process by whichever start-up scene first brings one of
// these alive.
class DataInitializer : public Engine::Behaviour {
public:
    // The maker's ad-network ids handed to the platform bridge.
    struct AdIds {
        std::string appId;
        std::string bannerId;
        std::string interstitialId;
    };
    // Settings outlive engine resets: the app gives them once at start-up.
    static void SetAdIds(AdIds ids);
    static const AdIds& adIds();

    static constexpr int TWEEN_CAPACITY = 1250;
    static constexpr int SEQUENCE_CAPACITY = 312;

    void Awake() override;

private:
    static inline bool _init = false;
};
