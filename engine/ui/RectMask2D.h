#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector4.h"

namespace Engine {

class TypeRegistry;

// Clips everything below it to its rectangle (a scroll view's viewport): parts outside are not
// drawn and cannot be hit. `padding` (left, bottom, right, top) shrinks the clip inwards.
class RectMask2D : public Behaviour {
public:
    Vector4 padding;

    static void RegisterType(TypeRegistry& registry);
};
}  // namespace Engine
