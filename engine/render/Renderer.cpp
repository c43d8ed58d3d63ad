/*
 * Files each renderer with the render model for its lifetime and tracks whether the material in
 * slot 0 is its own copy or a shared one.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderModel.h"

namespace Engine {

// The derived part does not exist yet here, so Register must not call virtual methods such as
// Emit.
Renderer::Renderer() { RenderModel::Register(this); }

Renderer::~Renderer() { RenderModel::Unregister(this); }

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
    _ownMaterial = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (!_ownMaterial) {
        std::shared_ptr<Material> shared = sharedMaterial();
        SetSharedMaterial(shared ? shared->Clone() : Material::Create());
        // Set after SetSharedMaterial, which clears it; otherwise each call would clone again.
        _ownMaterial = true;
    }
    return sharedMaterials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    _ownMaterial = true;
}

}  // namespace Engine
