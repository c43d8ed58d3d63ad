/*
 * Turns the end of the platform's intro video into a scene change. OnEnable listens for that end,
 * Start asks the native bridge to play the video, and the callback loads the scene named in
 * nextScene. The listener has to be in place before the video can end, or the change would be
 * missed.
 */
#include "shell/scenes/LogoScene.h"

#include "engine/core/Action.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "modules/native/INativeMessageBridge.h"
#include "modules/native/NativeEvent.h"
#include "modules/native/NativeManager.h"

namespace Tovix::Module::CommonScene {

using Native::NativeManager;

void LogoScene::OnEnable() {
    if (Native::NativeEvent* events = NativeManager::NativeEvent())
        events->AddIntroVideoListener(Engine::Action<>(this, &LogoScene::OnIntroVideoFinished));
}

void LogoScene::OnDisable() {
    // Names the same object and method as OnEnable, so a disabled scene stops reacting to the
    // video's end.
    if (Native::NativeEvent* events = NativeManager::NativeEvent())
        events->RemoveIntroVideoListener(Engine::Action<>(this, &LogoScene::OnIntroVideoFinished));
}

void LogoScene::Start() {
    if (Native::INativeMessageBridge* bridge = NativeManager::NativeBridge()) bridge->ShowIntroVideo();
}

void LogoScene::OnIntroVideoFinished() { Engine::SceneManager::LoadScene(nextScene); }

void LogoScene::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<LogoScene>("LogoScene")
        .Base<Engine::Behaviour>()
        .Field("nextScene", &LogoScene::nextScene)
        .Method("OnIntroVideoFinished", &LogoScene::OnIntroVideoFinished);
}

}  // namespace Tovix::Module::CommonScene
