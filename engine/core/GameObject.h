#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class Scene;
class Transform;

// A scene object: name, own active flag, one transform and an ordered list of components.
// Created objects belong to the engine's world; they are released by Destroy or a scene switch.
class GameObject final : public Object {
public:
    // A new root object in the active scene (or in the scene being built).
    static GameObject* Create(std::string name = "GameObject");
    // A new object under `parent` (local values zero, rotation identity, scale one).
    static GameObject* Create(std::string name, Transform* parent);
    // First active object with that name, or a path "Root/Child/Leaf" from a root.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform* transform() const { return _transform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    int layer = 0;
    std::string tag = "Untagged";

    // The creation step of T runs inside this call when the object is active in the hierarchy.
    // Adding a kind of transform (a UI rect transform) replaces the object's transform, keeping
    // its values, parent, children and sibling place.
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* c = owned.get();
        if constexpr (std::is_base_of_v<Transform, T>) {
            ReplaceTransform(std::move(owned));
        } else {
            AttachComponent(std::move(owned));
        }
        return c;
    }
    // Adds an already constructed component (the scene loader uses this).
    Component* AttachComponent(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // Depth first in child order, the object itself first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    int componentCount() const { return static_cast<int>(_components.size()); }
    Component* GetComponentAt(int i) const { return _components[static_cast<size_t>(i)].get(); }

    // Engine side.
    bool dontDestroyOnLoad() const { return _dontDestroyOnLoad; }

private:
    friend class World;
    friend struct WorldAccess;
    friend class Transform;

    explicit GameObject(std::string name);

    std::string _name;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;  // meaningful on roots only
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _dontDestroyOnLoad = false;
    bool _destroying = false;
    size_t _worldIndex = 0;
};

// The first component of type T on an active object of the loaded scenes (the active scene first,
// then the objects that survive scene loads), depth first in hierarchy order.
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// The loaded scenes' root objects, in that order.
std::vector<GameObject*> LoadedRootObjects();

// Destroys an object (with its children) or a component: detached, handlers run and handles
// empty at once; memory is freed at the end of the frame.
void Destroy(Object* object);
// Destroys after that much game time.
void Destroy(Object* object, float seconds);
// The object (and everything below it) survives scene switches.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine

#include "engine/core/GameObject.inl"
