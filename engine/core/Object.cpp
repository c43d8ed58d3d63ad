/*
 * Numbers each object and makes its handle block only on first request, counting the object itself
 * as one holder, so the last of object and handles frees it.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++) {}

Object::~Object() {
    if (_block) {
        _block->object = nullptr;
        if (--_block->count == 0) delete _block;
    }
}

detail::RefBlock* Object::RefControl() {
    if (!_block) {
        _block = new detail::RefBlock{_destroyed ? nullptr : this, 1};
    }
    return _block;
}

void Object::MarkDestroyed() {
    _destroyed = true;
    if (_block) _block->object = nullptr;
}

}  // namespace Engine
