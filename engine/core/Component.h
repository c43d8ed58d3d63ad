#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

// Something attached to a scene object. Plain components (transforms, colliders, renderers) have
// no handlers; behaviours do.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;

    virtual bool IsBehaviour() const { return false; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend struct WorldAccess;

    GameObject* _gameObject = nullptr;
    uint64_t _seq = 0;  // creation order over the whole process
    bool _awoken = false;
};

}  // namespace Engine
