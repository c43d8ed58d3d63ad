#pragma once

#include <string>

namespace Engine {

class GameObject;
class RectTransform;
class Transform;

// The object's rectangle, made from its plain transform when it has none yet (every UI component
// lives on a rectangle).
RectTransform* EnsureRectTransform(GameObject* go);
// A new UI object: a rectangle under `parent` (local values zero, default size).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace Engine
