/*
 * Applies the launch settings once per process. SetAdIds stores the ids in one shared holder; the
 * first Awake copies them to the native manager, then sets touch, tween capacity and version code,
 * while a later Awake returns at the flag. SetAdIds must therefore come before that first Awake.
 */
#include "shell/utilities/DataInitializer.h"

#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeManager.h"
#include "shell/server/ServerManager.h"

using Tovix::Module::Native::NativeManager;

namespace {

DataInitializer::AdIds& Ids() {
    static DataInitializer::AdIds ids;
    return ids;
}

}  // namespace

void DataInitializer::SetAdIds(AdIds ids) { Ids() = std::move(ids); }

const DataInitializer::AdIds& DataInitializer::adIds() { return Ids(); }

void DataInitializer::Awake() {
    static const bool resetRegistered = [] {
        // The engine reset clears the flag, so the next Awake applies everything again; the ids
        // stay.
        Engine::RegisterReset("shell.datainitializer", [] { _init = false; });
        return true;
    }();
    (void)resetRegistered;
    if (_init) return;
    _init = true;

    // Before anything reaches the bridge, so its first banner and interstitial use these units.
    NativeManager::APP_ID = Ids().appId;
    NativeManager::BANNER_ID = Ids().bannerId;
    NativeManager::INTERSTITIAL_ID = Ids().interstitialId;
    Engine::Input::SetMultiTouchEnabled(false);
    Engine::Tweens::SetCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
    Tovix::Module::Server::ServerManager::Instance()->VersionCode = NativeManager::NativeBridge()->GetVersionCode();
}
