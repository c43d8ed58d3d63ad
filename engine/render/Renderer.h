#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"

namespace Engine {

class DrawListWriter;
class GameObject;

enum class EMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Base of everything that shows on screen in the 2-D scene. Every renderer kind shares one
// drawing order: ascending sorting order, then nearer the camera in front (smaller z later),
// then hierarchy order (later in the hierarchy in front).
//
// A renderer of another module (the skeleton's) derives from this or from MeshRenderer and
// overrides Emit to add its triangles to the frame's draw list.
class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    int sortingOrder = 0;
    // Scene data may name a sorting layer; there is only one, so the name is kept and ignored.
    std::string sortingLayerName = "Default";
    EMaskInteraction maskInteraction = EMaskInteraction::None;
    // Slot 0 is what sharedMaterial() reads; empty means the plain sprite look.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first use (changing it leaves the other
    // renderers of the shared material as they were).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);

    // The world box of what it draws; Bounds() when it draws nothing.
    virtual Bounds bounds() const { return Bounds(); }

    // Engine side: appends this renderer's triangles to the frame's draw list. Called only while
    // it is enabled on an object active in the hierarchy.
    virtual void Emit(DrawListWriter& out) const = 0;
    // Masks shape other renderers instead of drawing.
    virtual bool IsMask() const { return false; }

private:
    friend class RenderModel;
    friend struct RendererLinks;
    GameObject* _linkedObject = nullptr;  // the object this renderer is filed under
    Renderer* _nextOnObject = nullptr;
    bool _ownMaterial = false;
};

}  // namespace Engine
