#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Holds the mesh that the object's mesh renderer draws.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace Engine
