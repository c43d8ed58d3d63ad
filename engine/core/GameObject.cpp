/*
 * Gives game code its entry points for creating, finding and destroying objects. Changes to the
 * object tree and to active or enabled state are handed to World, while the lookups here walk the
 * scenes themselves, the active one before the persistent one. Find returns only objects active in
 * the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return World::NewObject(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::NewObject(std::move(name), parent);
}

namespace {
// Several roots may share a name, so a root that is inactive, or whose path leads nowhere or to an
// inactive object, does not end the search; the next root of that name is tried.
GameObject* FindIn(const Scene* scene, std::string_view first, std::string_view rest) {
    if (!scene) return nullptr;
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->name() != first) continue;
        if (rest.empty()) {
            if (root->activeInHierarchy()) return root;
            continue;
        }
        if (Transform* t = root->transform()->Find(rest)) {
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

// Searches depth first, parent before children. An inactive object ends its branch at once, since
// nothing below it can be active in the hierarchy.
GameObject* FindByName(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* f = FindByName(c->gameObject(), name)) return f;
    return nullptr;
}
}  // namespace

// A name without a slash is looked for at any depth, but a path is anchored at a scene root.
// "A/B/C" splits into root "A" and remainder "B/C"; "/A" loses its leading slash and matches only
// a root called "A".
GameObject* GameObject::Find(std::string_view nameOrPath) {
    const Scene* scenes[] = {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()};
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const size_t s = path.find('/');
        std::string_view first = path.substr(0, s);
        std::string_view rest = s == std::string_view::npos ? std::string_view{} : path.substr(s + 1);
        for (const Scene* scene : scenes)
            if (GameObject* f = FindIn(scene, first, rest)) return f;
        return nullptr;
    }
    for (const Scene* scene : scenes) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* f = FindByName(root, nameOrPath)) return f;
    }
    return nullptr;
}

// Climbs to the topmost ancestor and reads the scene stored there, so a child's answer follows its
// root. The object must already have a transform.
Scene* GameObject::scene() const {
    const Transform* t = _transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()->_scene;
}

void GameObject::SetActive(bool value) { World::SetActive(this, value); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    return World::Attach(this, std::move(component));
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    World::ReplaceTransform(this, std::move(transform));
}

// Unlike Find, this includes inactive roots and skips only destroyed ones.
std::vector<GameObject*> LoadedRootObjects() {
    std::vector<GameObject*> out;
    for (const Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            if (!root->IsDestroyed()) out.push_back(root);
    }
    return out;
}

void Destroy(Object* object) { World::Destroy(object); }

void Destroy(Object* object, float seconds) {
    // A zero or negative delay takes the same path as Destroy without a delay.
    if (seconds <= 0) {
        World::Destroy(object);
    } else {
        World::DestroyAfter(object, seconds);
    }
}

void DontDestroyOnLoad(GameObject* object) { World::MarkDontDestroyOnLoad(object); }

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

// The result is a reference, so a component without an object needs a string that outlives the
// call; hence the static empty one.
const std::string& Component::name() const {
    static const std::string none;
    return _gameObject ? _gameObject->name() : none;
}

void Behaviour::SetEnabled(bool value) { World::SetEnabled(this, value); }

// Reads a stored flag instead of working the state out from the object and its parents on each
// call.
bool Behaviour::isActiveAndEnabled() const { return _enableState; }

}  // namespace Engine
