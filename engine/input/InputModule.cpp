#include "engine/input/InputModule.h"

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/InputBackend.h"

namespace Engine {

void InstallInput() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(EFramePhase::Input, HookPlace::INPUT, "input", [] { InputBackend::Sample(); });
    // Runs before the pause handlers, so a handler that asks where the finger is finds none.
    Application::AddPauseHook("input", [](bool paused) {
        if (paused) InputBackend::DropAll();
    });
    RegisterReset("input", [] { InputBackend::Reset(); });
}

}  // namespace Engine
