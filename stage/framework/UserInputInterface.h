#pragma once

#include "engine/core/TypeRegistry.h"

namespace Engine {
class GameObject;
}

// What a stage, tool or hub object does when one of its touchable objects is pressed, dragged
// (every pointer move while held) and let go; `sender` is the object that carries the touch
// target. Only the scene calls these: it binds the press, drag and release events of each touch
// target to them with that object as the argument ({"object": "its path"}).
class UserInputInterface {
public:
    virtual ~UserInputInterface() = default;
    virtual void OnClick(Engine::GameObject* sender) = 0;
    virtual void OnDrag(Engine::GameObject* sender) = 0;
    virtual void OnRelease(Engine::GameObject* sender) = 0;

    // Makes the three handlers bindable by name on T.
    template <class T>
    static void BindHandlers(Engine::TypeBuilder<T>& type) {
        using Handler = void (T::*)(Engine::GameObject*);
        type.template Method<Engine::GameObject*>("OnClick", static_cast<Handler>(&T::OnClick));
        type.template Method<Engine::GameObject*>("OnDrag", static_cast<Handler>(&T::OnDrag));
        type.template Method<Engine::GameObject*>("OnRelease", static_cast<Handler>(&T::OnRelease));
    }
};
