/*
 * Connects the physics code to the engine. InstallPhysics2D puts body stepping into the frame loop
 * and default gravity into the engine's reset, while RegisterPhysics2DTypes describes the
 * components and their fields to a type registry.
 */
#include "engine/physics2d/Physics2DModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/PolygonSimplifier.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Engine {

void InstallPhysics2D() {
    // The hook's name doubles as the mark that installing is done, so the reset action below is
    // not registered again either.
    if (FrameLoop::HasHook("physics2d")) return;
    FrameLoop::AddHook(EFramePhase::Late, HookPlace::PHYSICS2D, "physics2d",
                       [] { Rigidbody2D::StepAll(Time::deltaTime()); });
    RegisterReset("physics2d", [] { Physics2D::gravity = Physics2D::DEFAULT_GRAVITY; });
}

void RegisterPhysics2DTypes(TypeRegistry& registry) {
    // Core types go first, since entries below name Behaviour as their base.
    RegisterCoreTypes(registry);
    // offset and isTrigger are listed here alone; the three collider shapes below reach them
    // through their base.
    registry.Register<Collider2D>("Collider2D")
        .Base<Behaviour>()
        .Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger);
    registry.Register<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
    registry.Register<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Field("radius", &CircleCollider2D::radius);
    registry.Register<PolygonCollider2D>("PolygonCollider2D")
        .Base<Collider2D>()
        .Field("paths", &PolygonCollider2D::paths);
    registry.Register<Rigidbody2D>("Rigidbody2D")
        .Base<Behaviour>()
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("velocity", &Rigidbody2D::velocity)
        .Field("simulated", &Rigidbody2D::simulated);
    registry.Register<PolygonSimplifier>("PolygonSimplifier")
        .Base<Behaviour>()
        .Field("tolerance", &PolygonSimplifier::tolerance);
}

}  // namespace Engine
