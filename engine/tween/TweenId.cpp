/*
 * Tags a tween with an object's instance number, so no pointer is kept.
 */
#include "engine/tween/TweenId.h"

#include "engine/core/Object.h"

namespace Engine {

TweenId TweenId::Of(const Object* object) {
    TweenId id;
    if (object) {
        id._kind = EKind::Object;
        id._number = object->GetInstanceID();
    }
    return id;
}

}  // namespace Engine
