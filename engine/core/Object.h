#pragma once

#include <cstdint>

namespace Engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; outlives the object's memory so a handle can
// always be read safely.
struct RefBlock {
    Object* object = nullptr;
    int32_t count = 0;
};
}  // namespace detail

// Base of every scene object and component: a unique, never reused instance number and the
// alive flag that handles read.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    // True from the moment Destroy took effect on this object.
    bool IsDestroyed() const { return _destroyed; }

    detail::RefBlock* RefControl();

protected:
    // Empties every handle to this object at once.
    void MarkDestroyed();

private:
    int _instanceId;
    bool _destroyed = false;
    detail::RefBlock* _block = nullptr;
};

// "Is this still there": false for null and for destroyed objects.
inline bool IsAlive(const Object* o) { return o != nullptr && !o->IsDestroyed(); }

}  // namespace Engine
