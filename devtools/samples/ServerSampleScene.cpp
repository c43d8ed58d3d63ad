/*
 * Sends requests through the shared ServerManager and logs the outcome. Start asks once for the
 * start-up data; the paging routine sends one request at a time, and its reply callback and loop
 * work together through _lastKey, _answered and _failed.
 */
#include "devtools/samples/ServerSampleScene.h"

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/TypeRegistry.h"
#include "shell/server/InitResponse.h"
#include "shell/server/MoreAppResponse.h"
#include "shell/server/ServerManager.h"

namespace Tovix::Module::Server {

void SampleScene::Start() {
    ServerManager* server = ServerManager::Instance();
    server->ShowLog = true;
    server->InitRequest(Engine::Action<const InitResponse*>(this, [](const InitResponse* reply) {
        if (!reply) {
            Engine::Debug::Log("init response == null");
            return;
        }
        Engine::Debug::Log(reply->success);
    }));
}

Engine::Routine SampleScene::CMoreAppAutoLastKeyRequestTest(int32_t appCount) {
    // "0" asks for the first page; an empty key in a reply marks the last one and ends the loop.
    _lastKey = "0";
    while (!_lastKey.empty()) {
        ++reqCount;
        // Cleared before the request goes out, so a reply that comes at once is not lost.
        _answered = false;
        // Kept because the reply overwrites _lastKey; the check below compares the two. A page
        // asked for with "20" that answers "20" would otherwise be fetched forever.
        const std::string asked = _lastKey;
        ServerManager::Instance()->MoreAppRequest(
            appCount, _lastKey, Engine::Action<const MoreAppResponse*>(this, [this](const MoreAppResponse* reply) {
                _failed = !reply || !reply->data;
                if (!_failed) _lastKey = reply->data->last_key;
                _answered = true;
            }));
        co_await Engine::WaitUntil([this] { return _answered; });
        // No page came: stop rather than ask for the same one without end.
        if (_failed) {
            Engine::Debug::LogError("No page after \"" + asked + "\" came; paging stops.");
            co_return;
        }
        if (_lastKey == asked) {
            Engine::Debug::LogError("The page after \"" + asked + "\" names itself again; paging stops.");
            co_return;
        }
    }
    Engine::Debug::Log(Engine::Format("@: {0}", reqCount));
}

void SampleScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<SampleScene>("Server.SampleScene")
        .Base<Engine::Behaviour>()
        .Field("reqCount", &SampleScene::reqCount);
}

}  // namespace Tovix::Module::Server
