#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

// The splash's connectivity probe: on its first frame a HEAD request to a site that answers
// quickly. Success raises onInternetConnectChecked; failure goes to the failure hook.
class CheckInternetConnect : public Engine::Behaviour {
public:
    struct ProbeSettings {
        // Empty: the maker's service address.
        std::string address;
        double timeout = 10;
    };
    // Settings outlive engine resets: the app gives them once at start-up.
    static void Configure(ProbeSettings settings);
    static const ProbeSettings& settings();
    // The address asked now.
    static std::string ProbeAddress();

    // What a failed probe does; the shell puts its quitting popup here. Empty: log the failure.
    static void SetFailureHook(Engine::Action<> hook);

    // Raised when the probe succeeded.
    Engine::Event<> onInternetConnectChecked;

    void Start() override;

private:
    Engine::Routine CCheckInternet();
};
