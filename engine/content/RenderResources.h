#pragma once

namespace Engine {

// The render model's own assets as small JSON files:
// - materials, kind "material", `name.material.json`:
//     {"look": "Spotlight", "floats": {"_Scale": 2.5}, "colors": {"_Color": "#ffffff80"},
//      "vectors": {"_MaskPosition": [0.5, 0.5, 0, 0]}, "textures": {"_MaskTex": "Textures/hole"}}
//   ("look" is Sprite, Spotlight, Blur or RadialArc; textures are resource paths);
// - meshes, kind "mesh", `name.mesh.json`: {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...],
//   "uv": [[u, v], ...], "colors": [...]};
// - camera targets, kind "rendertexture", `name.rendertexture.json`: {"width": 512, "height": 512, "depth": 0}.
// A file with a fault logs it and gives null.
void RegisterRenderResources();

}  // namespace Engine
