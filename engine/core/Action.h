#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Ref.h"

namespace Engine {

namespace detail {
inline uint64_t NextActionIdentity() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace detail

// A callback bound to an owner: invoking it after the owner is destroyed does nothing, and it
// keeps nothing alive. It can be compared, so an event can remove it again by value: one built
// from a member function matches any other of the same owner and method, one built from a lambda
// matches itself and its copies.
template <class... Args>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}

    template <class O, class F,
              class = std::enable_if_t<std::is_base_of_v<Object, O> && std::is_invocable_v<F&, Args...>>>
    Action(O* owner, F&& fn)
        : _owner(static_cast<Object*>(owner)),
          _hasOwner(true),
          _fn(std::forward<F>(fn)),
          _identity(detail::NextActionIdentity()) {}

    template <class O, class C, class = std::enable_if_t<std::is_base_of_v<C, O> && std::is_base_of_v<Object, O>>>
    Action(O* owner, void (C::*method)(Args...))
        : _owner(static_cast<Object*>(owner)), _hasOwner(true), _target(owner) {
        C* self = owner;
        _fn = [self, method](Args... a) { (self->*method)(std::forward<Args>(a)...); };
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method, &method, sizeof(method));
    }

    // For callbacks with no object behind them (free functions, process-wide state).
    template <class F>
    static Action Unowned(F&& fn) {
        Action a;
        a._fn = std::forward<F>(fn);
        a._identity = detail::NextActionIdentity();
        return a;
    }

    // True when there is something to call and its owner (if any) is alive.
    explicit operator bool() const { return _fn && (!_hasOwner || _owner); }
    bool IsEmpty() const { return !_fn; }

    void Invoke(Args... args) const {
        if (!_fn || (_hasOwner && !_owner)) return;
        _fn(std::forward<Args>(args)...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Same owner and same member function, or copies of one lambda action.
    bool SameTarget(const Action& o) const {
        if (_target != nullptr) return _target == o._target && std::memcmp(_method, o._method, sizeof(_method)) == 0;
        return _identity != 0 && _identity == o._identity;
    }

    Object* Owner() const { return _owner.Get(); }

private:
    Ref<Object> _owner;
    bool _hasOwner = false;
    std::function<void(Args...)> _fn;
    const void* _target = nullptr;
    unsigned char _method[2 * sizeof(void*)] = {};
    uint64_t _identity = 0;  // lambdas only: shared by copies
};

}  // namespace Engine
