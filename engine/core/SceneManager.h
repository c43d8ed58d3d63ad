#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Scene;

// A scene read and checked, ready to be built. Building creates the objects (through
// GameObject::Create and AttachComponent) while the engine holds every creation step back.
class IPreparedScene {
public:
    virtual ~IPreparedScene() = default;
    virtual void Build() = 0;
};

// Where scenes come from: scenes made in code, scene files.
class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual bool HasScene(const std::string& name) const = 0;
    // Reads and checks the scene; logs and returns null when it cannot be built.
    virtual std::unique_ptr<IPreparedScene> Prepare(const std::string& name) = 0;
};

// A background scene load. Progress climbs to 0.9 while the scene is read and holds there
// while activation is held; the switch happens at the end of a frame, isDone from the next.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _isDone; }
    bool IsDone() const { return _isDone; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string _name;
    std::unique_ptr<IPreparedScene> _prepared;
    int _framesRead = 0;
    float _progress = 0;
    bool _switched = false;
    bool _isDone = false;
};

class SceneManager {
public:
    // Replaces the current scene at the end of this frame; the last request of a frame wins.
    // An unknown name logs an error and changes nothing.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    // Where objects marked to survive scene loads live.
    static Scene* GetPersistentScene();
    // Listeners get the loaded scene's name.
    static Event<std::string>& sceneLoaded();

    static bool HasScene(const std::string& name);
    static void AddSource(std::shared_ptr<ISceneSource> source);
    // A scene made by code (tests, built-in scenes).
    static void RegisterScene(const std::string& name, std::function<void()> build);
    // How many frames a background load takes to read its scene (headless runs).
    static void SetAsyncLoadFrames(int frames);

    // Engine side.
    // Loads a scene at once, between frames (the first scene of a run). Called while a frame
    // runs it is refused with a logged error: LoadScene is the one to use there.
    static bool LoadSceneNow(const std::string& name);
    static void BeginFrame();
    static void PollAsync();
    static void ProcessPendingSwitch();
    static void Reset();
    // The scene objects are created in: the one being built, else the active one.
    static Scene* SceneForNewObjects();

private:
    static void Switch(const std::string& name, std::unique_ptr<IPreparedScene> prepared);
    static std::unique_ptr<IPreparedScene> PrepareByName(const std::string& name);
};

}  // namespace Engine
