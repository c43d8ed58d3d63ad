/*
 * Holds the active scene and a persistent one, and replaces the active one through a single
 * routine, Switch. A load first prepares the scene by name, so an unknown name is logged at the
 * call; LoadScene and LoadSceneAsync then only store the result. A frame is expected to run
 * BeginFrame, PollAsync and, at its end, ProcessPendingSwitch, which does at most one switch.
 * LoadSceneNow switches at once and is refused while a frame runs.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

class CodeSceneSource final : public ISceneSource {
public:
    std::map<std::string, std::function<void()>, std::less<>> scenes;

    bool HasScene(const std::string& name) const override { return scenes.count(name) > 0; }

    std::unique_ptr<IPreparedScene> Prepare(const std::string& name) override {
        struct Prepared final : IPreparedScene {
            std::function<void()> build;
            void Build() override {
                if (build) build();
            }
        };
        auto it = scenes.find(name);
        if (it == scenes.end()) return nullptr;
        auto p = std::make_unique<Prepared>();
        // A copy, so registering the name again or Reset doesn't alter a scene already prepared.
        p->build = it->second;
        return p;
    }
};

struct SceneState {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    std::shared_ptr<CodeSceneSource> code = std::make_shared<CodeSceneSource>();
    std::vector<std::shared_ptr<ISceneSource>> sources;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::string pendingName;
    std::unique_ptr<IPreparedScene> pending;
    Event<std::string> loaded;
    int asyncFrames = 2;
};

SceneState& St() {
    static SceneState s;
    return s;
}

// Moves marked objects out of a root that does not survive, so they outlive it.
void RescueMarked(Transform* t, Scene* persistent) {
    // A copy, because SetParent takes the child out of the list being walked.
    std::vector<Transform*> kids = t->children();
    for (Transform* c : kids) {
        if (c->gameObject()->dontDestroyOnLoad()) {
            c->SetParent(nullptr, true);
            // The marked object's own children are not searched; they go with it.
            World::MoveRoot(c->gameObject(), persistent);
        } else {
            RescueMarked(c, persistent);
        }
    }
}

}  // namespace

// There is one slot: a second LoadScene before the switch replaces the first, while an unknown
// name leaves the earlier request in place.
void SceneManager::LoadScene(const std::string& name) {
    auto prepared = PrepareByName(name);
    if (!prepared) return;
    auto& s = St();
    s.pendingName = name;
    s.pending = std::move(prepared);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto prepared = PrepareByName(name);
    if (!prepared) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->_name = name;
    op->_prepared = std::move(prepared);
    St().async.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() { return St().active.get(); }
Scene* SceneManager::GetPersistentScene() { return St().persistent.get(); }
Event<std::string>& SceneManager::sceneLoaded() { return St().loaded; }

bool SceneManager::HasScene(const std::string& name) {
    auto& s = St();
    if (s.code->HasScene(name)) return true;
    return std::any_of(s.sources.begin(), s.sources.end(), [&](const auto& src) { return src->HasScene(name); });
}

void SceneManager::AddSource(std::shared_ptr<ISceneSource> source) { St().sources.push_back(std::move(source)); }

void SceneManager::RegisterScene(const std::string& name, std::function<void()> build) {
    St().code->scenes[name] = std::move(build);
}

void SceneManager::SetAsyncLoadFrames(int frames) { St().asyncFrames = std::max(1, frames); }

std::unique_ptr<IPreparedScene> SceneManager::PrepareByName(const std::string& name) {
    auto& s = St();
    // Scenes registered in code win over added sources, which are asked in the order they were
    // added.
    if (s.code->HasScene(name)) return s.code->Prepare(name);
    for (auto& src : s.sources)
        if (src->HasScene(name)) return src->Prepare(name);
    Debug::LogError("Scene '" + name + "' couldn't be loaded: no scene of that name.");
    return nullptr;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (FrameLoop::isRunningFrame()) {
        // It would free objects that the rest of this frame's handlers still walk.
        Debug::LogError("Scene '" + name +
                        "' can't be loaded at once while a frame runs; LoadScene switches at the frame's end.");
        return false;
    }
    auto prepared = PrepareByName(name);
    if (!prepared) return false;
    Switch(name, std::move(prepared));
    return true;
}

void SceneManager::BeginFrame() {
    auto& a = St().async;
    for (auto& op : a) {
        // An operation switched at the end of frame 2 becomes done at the start of frame 3. The
        // list then lets go of it, but a caller's handle still reads done.
        if (op->_switched) {
            op->_isDone = true;
            op->_progress = 1;
        }
    }
    a.erase(std::remove_if(a.begin(), a.end(), [](const auto& op) { return op->_isDone; }), a.end());
}

void SceneManager::PollAsync() {
    auto& s = St();
    for (auto& op : s.async) {
        if (op->_switched || op->_progress >= 0.9f) continue;
        ++op->_framesRead;
        // The last frame of reading lands on 0.9 exactly: 0.9 x 3 / 3 in floats falls short of it.
        op->_progress = op->_framesRead >= s.asyncFrames
                            ? 0.9f
                            : 0.9f * static_cast<float>(op->_framesRead) / static_cast<float>(s.asyncFrames);
    }
}

void SceneManager::ProcessPendingSwitch() {
    auto& s = St();
    if (s.pending) {
        // The slot is emptied before Switch, since the scene's Build or a loaded handler may call
        // LoadScene and fill it for the next switch.
        auto prepared = std::move(s.pending);
        std::string name = std::move(s.pendingName);
        s.pending.reset();
        s.pendingName.clear();
        Switch(name, std::move(prepared));
        return;
    }
    for (auto& op : s.async) {
        // An operation with activation held back waits at 0.9 and doesn't block later ones in the
        // list.
        if (op->_switched || op->_progress < 0.9f || !op->allowSceneActivation) continue;
        op->_switched = true;
        auto keep = op;  // the switch may drop the caller's last handle
        Switch(op->_name, std::move(op->_prepared));
        // The loop can't go on: Build or a handler may have added to async and invalidated op and
        // the iterators.
        return;
    }
}

void SceneManager::Switch(const std::string& name, std::unique_ptr<IPreparedScene> prepared) {
    auto& s = St();
    Scene* persistent = s.persistent.get();
    // A copy, because MoveRoot changes the scene's own list.
    std::vector<GameObject*> roots = s.active->GetRootGameObjects();
    for (GameObject* root : roots) {
        if (root->IsDestroyed()) continue;
        if (root->dontDestroyOnLoad()) {
            World::MoveRoot(root, persistent);
            continue;
        }
        RescueMarked(root->transform(), persistent);
    }
    // Read again, now without the rescued objects, so what is left can be destroyed. Freeing comes
    // before the old Scene is replaced below.
    roots = s.active->GetRootGameObjects();
    for (GameObject* root : roots) Destroy(root);
    World::FreeDestroyed();

    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    // Made active before Build, so code in Build that asks for the active scene gets the new one.
    s.active = std::move(scene);
    World::BeginBuild(raw);
    prepared->Build();
    World::EndBuild();
    s.loaded.Invoke(name);
}

Scene* SceneManager::SceneForNewObjects() {
    if (World::isBuilding()) return World::buildScene();
    return St().active.get();
}

void SceneManager::Reset() {
    auto& s = St();
    s.code->scenes.clear();
    // A Scene doesn't own its GameObjects; replacing it drops only the list of pointers.
    s.active = std::make_unique<Scene>("");
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    s.sources.clear();
    s.async.clear();
    s.pending.reset();
    s.pendingName.clear();
    s.loaded = Event<std::string>{};
    s.asyncFrames = 2;
}

}  // namespace Engine
