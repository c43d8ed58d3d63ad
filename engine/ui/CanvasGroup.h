#pragma once

#include "engine/core/Behaviour.h"

namespace Engine {

class GameObject;
class TypeRegistry;

// Fades and switches a whole branch of UI: its alpha multiplies into every graphic below, and it
// can make the branch non-interactable or let pointer hits fall through it. Nested groups
// multiply, unless one ignores the groups above it.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void RegisterType(TypeRegistry& registry);
};

// What the enabled groups on an object and above it allow.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
CanvasGroupState CanvasGroupsAt(const GameObject* go);

}  // namespace Engine
