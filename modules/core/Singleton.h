#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace Tovix::Module::Core {

// One scene component of type T reachable from anywhere; a second copy removes itself when it
// comes alive. Never creates anything: a manager built on it lives and dies with its scene.
template <class T>
class Singleton : public Engine::Behaviour {
public:
    // The registered component, or nothing (a destroyed one counts as absent).
    static T* Instance() { return _instance.Get(); }
    static bool Exist() { return static_cast<bool>(_instance); }

    // Subclasses call this first. When it removed a duplicate, IsDestroyed() is true after it.
    void Awake() override {
        if (Exist()) {
            Engine::Destroy(this);
            return;
        }
        SetInstance(static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance = nullptr;
    }

protected:
    static void SetInstance(T* instance) {
        static const bool resetRegistered = [] {
            Engine::RegisterReset("singleton." + Engine::ShortTypeName<T>(), [] { _instance = nullptr; });
            return true;
        }();
        (void)resetRegistered;
        _instance = instance;
    }

private:
    static inline Engine::Ref<T> _instance;
};

// A singleton made on first access, as a new scene object named after T, that survives every
// scene load.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    // Never returns nothing.
    static T* Instance() {
        if (!Singleton<T>::Exist()) {
            Engine::GameObject* go = Engine::GameObject::Create(Engine::ShortTypeName<T>());
            // The creation step runs inside AddComponent, so T has registered itself and marked
            // its object by the time we set the slot (again).
            T* added = go->template AddComponent<T>();
            Singleton<T>::SetInstance(added);
        }
        return Singleton<T>::Instance();
    }

    void Awake() override {
        Singleton<T>::Awake();
        // Also when the base removed this component: its object still survives scene loads.
        Engine::DontDestroyOnLoad(this->gameObject());
    }
};

}  // namespace Tovix::Module::Core
