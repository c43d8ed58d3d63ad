#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {

// Keeps its rectangle as wide and/or as tall as another one, every frame.
class FollowRectTransformSize : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> target;
    bool followWidth = true;
    bool followHeight = true;

    void Awake() override;
    void Update() override;

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    Engine::Ref<Engine::RectTransform> _myRectTransform;
};

}  // namespace MoreApp
