#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
class Transform;

// The engine's object store and lifecycle: who owns every object, which handlers run when,
// and the per-frame phases over behaviours. Game code goes through GameObject, Behaviour and
// Destroy; this is their engine side.
class World {
public:
    static GameObject* NewObject(std::string name, Transform* parent);
    static Component* Attach(GameObject* go, std::unique_ptr<Component> component);
    static void ReplaceTransform(GameObject* go, std::unique_ptr<Transform> transform);
    static void SetActive(GameObject* go, bool value);
    static void SetEnabled(Behaviour* b, bool value);
    static void SetParent(Transform* child, Transform* parent, bool worldPositionStays);
    static void Destroy(Object* object);
    static void DestroyAfter(Object* object, double seconds);
    static void MarkDontDestroyOnLoad(GameObject* go);

    // Scene building: while a build is open, objects land in `scene` and no handler runs.
    static void BeginBuild(Scene* scene);
    static void EndBuild();
    static bool isBuilding();
    static Scene* buildScene();

    // Frame phases.
    static void RunStartPhase();
    static void RunUpdatePhase();
    static void RunLatePhase();
    static void ProcessDelayedDestroys();
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    // Frees the memory of everything destroyed so far.
    static void FreeDestroyed();

    // Moves a root object (with its subtree) to another scene's roots.
    static void MoveRoot(GameObject* root, Scene* to);
    static void RemoveRoot(GameObject* root);
    // Appends to the scene's roots (the object has no parent).
    static void AddRoot(Scene* scene, GameObject* root);

    static int liveObjectCount();
    // Frees everything without running handlers.
    static void Reset();
};

}  // namespace Engine
