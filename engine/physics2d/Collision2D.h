#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// A contact that has just begun, seen from the body that receives it.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // the receiving body's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the other object
    Vector2 relativeVelocity;
};

// Implemented by behaviours that want to hear when their object's body touches something new.
class ICollisionEnter2DHandler {
public:
    virtual ~ICollisionEnter2DHandler() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) = 0;
};

}  // namespace Engine
