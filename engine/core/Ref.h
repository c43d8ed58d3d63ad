/*
 * Pairs a typed pointer with the object's shared block, so whether the target still exists is read
 * from the block and not from the pointer. Constructors fill an empty handle through Assign,
 * assignments and the destructor give back their count through Release, and a move hands the count
 * over unchanged. The last holder to let go deletes the block, not the target.
 */
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// Weak handle to an engine object (or to an interface one implements). Reads as empty from the
// moment its target is destroyed; never keeps anything alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* p) {
        Assign(static_cast<T*>(p), ObjectOf(p));
    }
    Ref(const Ref& o) { Assign(o._ptr, o._block); }
    Ref(Ref&& o) noexcept : _block(o._block), _ptr(o._ptr) {
        o._block = nullptr;
        o._ptr = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Assign(static_cast<T*>(o.RawPointer()), o.Block());
    }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& o) {
        if (this != &o) {
            auto* b = o._block;
            T* p = o._ptr;
            if (b) ++b->count;
            Release();
            _block = b;
            _ptr = p;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            _block = o._block;
            _ptr = o._ptr;
            o._block = nullptr;
            o._ptr = nullptr;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    // The block is tested first because _ptr keeps its old value after the target is destroyed and
    // may point at freed memory.
    T* Get() const { return (_block && _block->object) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Compares what the handles read as, so two handles to different destroyed objects are equal,
    // and both equal nullptr.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // For conversions between handle types; not for general use.
    T* RawPointer() const { return _ptr; }
    detail::RefBlock* Block() const { return _block; }

private:
    template <class U>
    static detail::RefBlock* ObjectOf(U* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, U>) {
            return static_cast<Object*>(p)->RefControl();
        } else {
            // An interface: the implementing object must be an engine object.
            auto* o = dynamic_cast<Object*>(p);
            return o ? o->RefControl() : nullptr;
        }
    }
    // Only for a handle that holds nothing yet: it overwrites _block without giving back a count.
    // A target already destroyed leaves the handle empty.
    void Assign(T* p, detail::RefBlock* b) {
        if (!p || !b || !b->object) return;
        _block = b;
        _ptr = p;
        ++b->count;
    }
    void Release() {
        if (_block && --_block->count == 0) delete _block;
        _block = nullptr;
        _ptr = nullptr;
    }

    detail::RefBlock* _block = nullptr;
    // Stored besides the block's Object pointer because an interface can sit at another address
    // within the same object.
    T* _ptr = nullptr;
};

}  // namespace Engine
