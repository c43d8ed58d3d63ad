/*
 * Connects the render code to the engine in two separate steps. InstallRender adds frame hooks, so
 * that particles and trails move in the late phase and the draw list is then built from their new
 * state, and it registers the cleanup for an engine reset. RegisterRenderTypes describes the
 * components to a type registry by binding text keys to member pointers. The hooks work on
 * whatever exists at the time, so neither step needs the other.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffectRoot.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModel.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrailRenderer.h"

namespace Engine {

void InstallRender() {
    // The hook named "render" stands for the whole installation. Without this check a second call
    // would simulate particles and trails twice a frame, and they would run at double speed.
    if (FrameLoop::HasHook("render")) return;
    // CheckAll runs last so that it judges effects by the state both simulations have just left,
    // not by the previous frame's.
    FrameLoop::AddHook(EFramePhase::Late, HookPlace::PARTICLES, "particles", [] {
        ParticleSystem::SimulateAll();
        TrailRenderer::SimulateAll();
        ParticleEffectRoot::CheckAll();
    });
    // The returned list is dropped on purpose; readers fetch the same list through
    // RenderModel::Current.
    FrameLoop::AddHook(EFramePhase::Render, HookPlace::RENDER_LIST, "render", [] { RenderModel::Build(); });
    // These are static caches and would otherwise carry the old scene's camera, pictures and
    // render state into the next one.
    RegisterReset("render", [] {
        Camera::ResetMainCache();
        TextureCache::Clear();
        RenderModel::Reset();
    });
}

void RegisterRenderTypes(TypeRegistry& registry) {
    // Core types go first because Base<Behaviour>() below refers to a type that is not registered
    // here.
    RegisterCoreTypes(registry);
    // The strings are the keys used in scene files. A member can be renamed freely, but changing
    // its string cuts existing files off from the field.
    registry.Register<Camera>("Camera")
        .Base<Behaviour>()
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture);
    // Renderer is abstract, so it is registered for the fields its subclasses share, and it comes
    // before them. The key "materials" fills sharedMaterials, whose slot 0 is the one
    // sharedMaterial() reads.
    registry.Register<Renderer>("Renderer")
        .Base<Behaviour>()
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("maskInteraction", &Renderer::maskInteraction)
        .Field("materials", &Renderer::sharedMaterials);
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
    // The two orders matter only with isCustomRangeActive set; the mask then covers orders above
    // the back one, up to and including the front one.
    registry.Register<SpriteMask>("SpriteMask")
        .Base<Renderer>()
        .Field("sprite", &SpriteMask::sprite)
        .Field("alphaCutoff", &SpriteMask::alphaCutoff)
        .Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive)
        .Field("frontSortingOrder", &SpriteMask::frontSortingOrder)
        .Field("backSortingOrder", &SpriteMask::backSortingOrder);
    registry.Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    // Has no fields beyond the shared ones, as the mesh comes from the MeshFilter on the same
    // object.
    registry.Register<MeshRenderer>("MeshRenderer").Base<Renderer>();
    // The points are bound straight to the _positions member, so loading them does not go through
    // SetPositions.
    registry.Register<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("positions", &LineRenderer::_positions);
    // Only the settings are fields; the points a trail has laid down are not among them.
    registry.Register<TrailRenderer>("TrailRenderer")
        .Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
    // Each entry binds a whole settings group such as main or emission, so a new setting inside a
    // group needs no line here.
    registry.Register<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("shape", &ParticleSystem::shape)
        .Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
        .Field("forceOverLifetime", &ParticleSystem::forceOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
    registry.Register<ParticleEffectRoot>("ParticleEffectRoot")
        .Base<Behaviour>()
        .Field("deactivateWhenFinished", &ParticleEffectRoot::deactivateWhenFinished);
}

}  // namespace Engine
