/*
 * Puts UI objects on a rectangle: an existing one is returned as it is, so repeated calls add
 * nothing, and a null object gives null.
 */
#include "engine/ui/UIObjects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* EnsureRectTransform(GameObject* go) {
    if (!go) return nullptr;
    if (RectTransform* rt = RectTransform::Of(go->transform())) return rt;
    return go->AddComponent<RectTransform>();
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    EnsureRectTransform(go)->Refresh();
    return go;
}

}  // namespace Engine
