#include "app/Backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ScriptWaits.h"
#include "engine/assets/AssetChecker.h"
#include "engine/content/SkeletonResources.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/net/Net.h"
#include "engine/platform/device/Device.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/DrawCheckScene.h"
#include "engine/platform/sdl/SdlAudioSink.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlVideo.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/sdl/SkeletonLooks.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"

namespace App {

namespace {

// A headless run without --seconds stops this much virtual time after its input script's last
// line (after this much when it has none), so a scripted play gets to what its last touch starts.
constexpr double DEFAULT_HEADLESS_SECONDS = 60;

// Drawing needs the render model and the UI in the frame (harmless when already installed).
void InstallDrawing() {
    Engine::InstallRender();
    Engine::InstallUI();
    Engine::DrawCheckScene::Register();
    // Skeleton regions show the pictures and looks of the assets folder; names are for developers.
    Engine::SkeletonLooks::SetPictureResolver(Engine::FindRegionPicture);
    Engine::SkeletonLooks::ShowRegionNames(Engine::Device::isDebugBuild());
}

// Headless, the device clock runs with the virtual one, so a run's stored times follow its frames.
void StartHeadlessClock(const CoreSettings& core) {
    Engine::Headless::HeadlessPlatform::Install(core.width, core.height);
    Engine::Time::SetVirtualWallClock(core.wallClockMs >= 0 ? core.wallClockMs : Engine::Time::UnixMilliseconds());
}

using Engine::Headless::HeadlessInput;

bool LoadInputScript(const CoreSettings& core) {
    HeadlessInput::Install();
    InstallScriptWaits();
    std::string error;
    if (!core.inputScript.empty() && !HeadlessInput::LoadScriptFile(core.inputScript, &error)) {
        std::fprintf(stderr, "hospital: %s: %s\n", core.inputScript.c_str(), error.c_str());
        return false;
    }
    return true;
}

// A play script that ended or failed ends the run.
bool ScriptOver() { return HeadlessInput::scriptEnded() || !HeadlessInput::scriptFailure().empty(); }

// How the run ended, for its summary line.
std::string RunOutcome() {
    if (Engine::Application::isQuitRequested()) return ", the game quit";
    if (HeadlessInput::scriptEnded()) return ", the script ended";
    if (!HeadlessInput::scriptFailure().empty()) return ", the script failed";
    return {};
}

// How the script ended, after the run's summary; 1 when it failed.
int ReportScript(const CoreSettings& core, const std::string& failure) {
    if (failure.empty()) return 0;
    std::fflush(stdout);
    std::fprintf(stderr, "hospital: %s: %s\n", core.inputScript.c_str(), failure.c_str());
    return 1;
}

int RunHeadless(const CoreSettings& core, const GameStart& start) {
    using Engine::Headless::HeadlessPlatform;
    StartHeadlessClock(core);
    start.installModules();
    if (!LoadInputScript(core)) return 2;
    if (!start.loadFirstScene(false)) return 1;
    const double seconds =
        core.seconds >= 0 ? core.seconds
                          : std::min(HeadlessInput::scriptEnd() + DEFAULT_HEADLESS_SECONDS, CoreSettings::MAX_SECONDS);
    const auto frames = static_cast<int64_t>(std::ceil(seconds * HeadlessPlatform::DEFAULT_STEPS_PER_SECOND - 1e-9));
    while (HeadlessPlatform::steps() < frames && !Engine::Application::isQuitRequested() && !ScriptOver())
        HeadlessPlatform::Step(1);
    const auto steps = static_cast<long long>(HeadlessPlatform::steps());
    const std::string outcome = RunOutcome();
    const std::string failure = HeadlessInput::scriptFailure();
    // The scene ends as a process end would end it: routines still waiting go with their owners.
    Engine::ResetEngine();
    start.shutdown();
    std::printf("ran %.2f virtual seconds (%lld frames)%s\n",
                static_cast<double>(steps) * HeadlessPlatform::stepSeconds(), steps, outcome.c_str());
    return ReportScript(core, failure);
}

int RunScreenshot(const CoreSettings& core, const BackendSettings& backend, const GameStart& start) {
    StartHeadlessClock(core);
    Engine::SdlOffscreen offscreen;
    std::string error;
    if (!offscreen.Open(core.width, core.height, &error)) {
        std::fprintf(stderr, "hospital: no offscreen renderer: %s\n", error.c_str());
        return 1;
    }
    start.installModules();
    InstallDrawing();
    if (!LoadInputScript(core)) return 2;
    if (!start.loadFirstScene(false)) return 1;

    const double seconds = core.seconds >= 0 ? core.seconds : 0;
    const int frames = std::max(
        1, static_cast<int>(std::ceil(seconds * Engine::Headless::HeadlessPlatform::DEFAULT_STEPS_PER_SECOND - 1e-9)));
    Engine::Headless::HeadlessPlatform::Step(frames - 1);
    // The last frame is drawn inside its own render phase, while everything it shows is alive.
    bool drawn = false;
    Engine::FrameLoop::AddHook(Engine::EFramePhase::Render, Engine::HookPlace::SCREENSHOT, "screenshot", [&] {
        offscreen.Paint();
        drawn = true;
    });
    Engine::Headless::HeadlessPlatform::Step(1);
    Engine::FrameLoop::RemoveHook("screenshot");
    if (!drawn) offscreen.Paint();  // the game quit early: what it left on screen

    const Engine::SdlImage image = offscreen.Read();
    const auto steps = static_cast<long long>(Engine::Headless::HeadlessPlatform::steps());
    // The scene ends as a process end would end it: routines still waiting go with their owners.
    Engine::ResetEngine();
    start.shutdown();
    if (!image.SavePng(backend.screenshotPath, &error)) {
        std::fprintf(stderr, "hospital: cannot write %s: %s\n", backend.screenshotPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("screenshot after %.2f virtual seconds (%lld frames): %s\n", seconds, steps,
                backend.screenshotPath.c_str());
    return 0;
}

}  // namespace

void AddBackendOptions(OptionParser& parser, BackendSettings& s) {
    parser.AddValue("--screenshot", "PATH",
                    "run --seconds N of virtual time, then draw that frame offscreen into a PNG (no display needed)",
                    NonEmpty(s.screenshotPath, "expected a file to write"));
    parser.AddFlag("--window", "open a window even where no display is named", [&s] { s.forceWindow = true; });
}

void AddInputScriptCheck() {
    Engine::AddAssetFileKind(
        {"input script", "input scripts",
         [](const std::string& relative, const nlohmann::json*) { return relative.ends_with(".input"); },
         [](const std::string& relative, const std::string& text) {
             std::string error;
             InstallScriptWaits();
             if (HeadlessInput::CheckScript(text, &error)) return std::vector<std::string>{};
             return std::vector<std::string>{relative + ": " + error};
         }});
}

int RunGame(const CoreSettings& core, const BackendSettings& backend, const GameStart& start) {
    if (!backend.screenshotPath.empty()) return RunScreenshot(core, backend, start);
    if (core.headless || (!backend.forceWindow && !Engine::SdlVideo::DisplayNamed())) return RunHeadless(core, start);

    Engine::SdlWindow window;
    Engine::SdlWindowSettings settings;
    settings.width = core.width;
    settings.height = core.height;
    std::string error;
    if (!window.Open(settings, &error)) {
        if (backend.forceWindow) {
            std::fprintf(stderr, "hospital: no window: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "hospital: no window (%s), running headless\n", error.c_str());
        return RunHeadless(core, start);
    }
    start.installModules();
    InstallDrawing();
    // A player at a window follows links in the desktop's browser.
    Engine::Device::SetRecordOnly(false);
    // Frames are paced by the display; a frame that waited for a reply would only stall it.
    Engine::Net::SetReplyPacing(Engine::EReplyPacing::Arrival);
    Engine::SdlAudioSink::Open();
    // A script in a window plays at real speed for whoever watches (a demo).
    if (!core.inputScript.empty() && !LoadInputScript(core)) return 2;
    if (!start.loadFirstScene(true)) return 1;
    // --seconds bounds a window run too (real seconds), so a play session can be scripted.
    while (!Engine::Application::isQuitRequested() && (core.seconds < 0 || window.clock() < core.seconds) &&
           !ScriptOver())
        window.Frame();
    const std::string failure = HeadlessInput::scriptFailure();
    const std::string outcome = RunOutcome();
    Engine::ResetEngine();
    start.shutdown();
    Engine::SdlAudioSink::Close();
    // A scripted run says how it went, as a headless one does; a player's says nothing.
    if (!core.inputScript.empty()) std::printf("ran %.2f seconds%s\n", window.clock(), outcome.c_str());
    window.Close();
    return ReportScript(core, failure);
}

}  // namespace App
