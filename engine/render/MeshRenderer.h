#pragma once

#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws the mesh of the object's MeshFilter with its first material's texture ("_MainTex").
// Mesh colours tint the vertices when there is one per vertex. The skeleton's renderer derives
// from this one, so renderer lookups that ask for a mesh renderer find skeletons too.
class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Emit(DrawListWriter& out) const override;

protected:
    const Mesh* FindMesh() const;

private:
    mutable Ref<MeshFilter> _filter;
};

}  // namespace Engine
