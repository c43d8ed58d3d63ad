/*
 * Moves bodies and turns overlaps of collider bounds into collision notices. The constructor and
 * destructor keep a process-wide list that StepAll walks; an active body is moved first and then
 * looks for overlaps. Each body carries two contact lists: after a swap one holds this step's
 * pairs and the other those of the step before, and only the difference is reported. Handlers run
 * inside these loops and may change the scene, hence the loops by index and the repeated state
 * checks.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace Engine {

namespace {
std::vector<Rigidbody2D*>& Bodies() {
    // Allocated once and never deleted, so a body destroyed during program exit still finds a list
    // to erase itself from.
    static auto* bodies = new std::vector<Rigidbody2D*>();
    return *bodies;
}
}  // namespace

Rigidbody2D::Rigidbody2D() { Bodies().push_back(this); }

Rigidbody2D::~Rigidbody2D() { std::erase(Bodies(), this); }

// With the pairs forgotten, an overlap that still exists when the body is enabled again is
// reported as new.
void Rigidbody2D::OnDisable() { _contacts.clear(); }

void Rigidbody2D::StepAll(float deltaTime) {
    auto& bodies = Bodies();
    // By index: a collision handler may add bodies.
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody2D* b = bodies[i];
        if (b->IsDestroyed() || !b->gameObject()) continue;
        if (!b->isActiveAndEnabled() || !b->simulated) {
            b->_contacts.clear();
            continue;
        }
        b->Step(deltaTime);
    }
}

void Rigidbody2D::Step(float dt) {
    // Velocity changes before the position does: with gravity.y -10, scale 0.5 and dt 0.1, a body
    // at rest gets -0.5 and moves -0.05 in the same step.
    if (bodyType == ERigidbodyType2D::Dynamic) velocity += Physics2D::gravity * (gravityScale * dt);
    if (bodyType != ERigidbodyType2D::Static && velocity != Vector2::zero)
        transform()->SetPosition(transform()->position() + Vector3(velocity.x * dt, velocity.y * dt, 0.0f));
    FindContacts();
}

void Rigidbody2D::FindContacts() {
    _scratch.clear();
    GameObject* self = gameObject();
    const auto& all = Physics2D::colliders();
    for (int ci = 0; ci < self->componentCount(); ++ci) {
        auto* own = dynamic_cast<Collider2D*>(self->GetComponentAt(ci));
        if (!own || own->IsDestroyed() || !own->isPresent()) continue;
        const Bounds mine = own->bounds();
        for (Collider2D* other : all) {
            if (other->IsDestroyed() || !other->gameObject() || other->gameObject() == self || !other->isPresent())
                continue;
            if (mine.Intersects(other->bounds())) _scratch.push_back({own, other});
        }
    }
    // Report the pairs that were not touching in the previous step, then keep the new set.
    std::swap(_contacts, _scratch);
    // By index, and the pair read before each notice: a handler may switch the body off and on,
    // which empties the list.
    for (size_t i = 0; i < _contacts.size(); ++i) {
        Collider2D* own = _contacts[i].own.Get();
        Collider2D* other = _contacts[i].other.Get();
        // After the swap _scratch holds the previous step's pairs. If it has box/floor and the new
        // list has box/floor and box/wall, only box/wall is notified.
        const bool known = std::any_of(_scratch.begin(), _scratch.end(),
                                       [&](const Contact& old) { return old.own == own && old.other == other; });
        if (known) continue;
        Notify(own, other);
        if (IsDestroyed() || !isActiveAndEnabled()) break;
    }
}

void Rigidbody2D::Notify(Collider2D* own, Collider2D* other) {
    if (!own || !other) return;
    Collision2D collision;
    collision.collider = other;
    collision.otherCollider = own;
    collision.rigidbody = other->attachedRigidbody();
    collision.otherRigidbody = this;
    collision.gameObject = other->gameObject();
    // The other's velocity as seen from this body; a collider without a body counts as still.
    // Falling at (0, -3) onto a bare floor gives (0, 3).
    collision.relativeVelocity = (collision.rigidbody ? collision.rigidbody->velocity : Vector2::zero) - velocity;
    onCollisionEnter2D.Invoke(collision);
    // A snapshot: handlers may add or remove components.
    GameObject* self = gameObject();
    std::vector<Ref<Behaviour>> handlers;
    for (int i = 0; i < self->componentCount(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(self->GetComponentAt(i)))
            if (dynamic_cast<ICollisionEnter2DHandler*>(b)) handlers.emplace_back(b);
    for (const Ref<Behaviour>& h : handlers) {
        Behaviour* b = h.Get();
        // Checked again at call time, because an earlier handler may have disabled or removed this
        // one.
        if (b && b->isActiveAndEnabled()) dynamic_cast<ICollisionEnter2DHandler*>(b)->OnCollisionEnter2D(collision);
    }
}

}  // namespace Engine
