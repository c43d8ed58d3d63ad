/*
 * Sends one HEAD request when the component starts and turns the outcome into either its success
 * event or the failure hook. Settings and hook are static and shared by the probes, while the
 * event belongs to each component. Address and time-out are read as the request is made, the hook
 * only after it has failed.
 */
#include "shell/utilities/CheckInternetConnect.h"

#include <memory>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/net/WebRequest.h"
#include "shell/server/ServerManager.h"

using Engine::EWebResult;
using Engine::WebRequest;

namespace {

CheckInternetConnect::ProbeSettings& Settings() {
    static CheckInternetConnect::ProbeSettings settings;
    return settings;
}

Engine::Action<>& FailureHook() {
    static Engine::Action<> hook;
    return hook;
}

}  // namespace

void CheckInternetConnect::Configure(ProbeSettings settings) {
    // Zero or a negative time-out falls back to the default of 10, so {"", 0} acts like {"", 10}.
    if (settings.timeout <= 0) settings.timeout = ProbeSettings{}.timeout;
    Settings() = std::move(settings);
}

const CheckInternetConnect::ProbeSettings& CheckInternetConnect::settings() { return Settings(); }

std::string CheckInternetConnect::ProbeAddress() {
    return Settings().address.empty() ? Tovix::Module::Server::ServerManager::SERVER() : Settings().address;
}

void CheckInternetConnect::SetFailureHook(Engine::Action<> hook) { FailureHook() = std::move(hook); }

void CheckInternetConnect::Start() { StartCoroutine(CCheckInternet()); }

Engine::Routine CheckInternetConnect::CCheckInternet() {
    std::shared_ptr<WebRequest> request = WebRequest::Head(ProbeAddress());
    request->SetTimeout(Settings().timeout);
    co_await request;
    const bool reached = request->result() == EWebResult::Success;
    const std::string error = request->error();
    // Releases the request before any listener or hook runs, which is why result and error text
    // are copied out first.
    request.reset();

    if (reached) {
        onInternetConnectChecked.Invoke();
        co_return;
    }
    if (FailureHook().IsEmpty()) {
        Engine::Debug::LogError("Internet connection check failed: " + error);
        co_return;
    }
    FailureHook().Invoke();
}
