#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Collision2D.h"

namespace Engine {

class Collider2D;

enum class ERigidbodyType2D { Dynamic, Kinematic, Static };

// A minimal body: dynamic bodies fall under gravity and move by their velocity, kinematic ones
// move by their velocity only, static ones stay. When a collider of the body's object begins to
// overlap (by bounds) another collider that is there, the object hears it once per new contact:
// through `onCollisionEnter2D` and every enabled behaviour on it that implements
// ICollisionEnter2DHandler. Nothing is pushed apart and nothing turns.
class Rigidbody2D final : public Behaviour {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    ERigidbodyType2D bodyType = ERigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    Vector2 velocity;
    // Off: the body neither moves nor touches anything.
    bool simulated = true;

    bool isKinematic() const { return bodyType == ERigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool value) { bodyType = value ? ERigidbodyType2D::Kinematic : ERigidbodyType2D::Dynamic; }

    Event<const Collision2D&> onCollisionEnter2D;

    void OnDisable() override;

    // Engine side: moves every body and reports new contacts (the late phase).
    static void StepAll(float deltaTime);

private:
    struct Contact {
        Ref<Collider2D> own;
        Ref<Collider2D> other;
    };
    void Step(float deltaTime);
    void FindContacts();
    void Notify(Collider2D* own, Collider2D* other);

    std::vector<Contact> _contacts;
    std::vector<Contact> _scratch;
};

}  // namespace Engine
