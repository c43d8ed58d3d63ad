#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Tovix::Module::Sound {

// A play condition registered with the sound manager: a question bound to an owner, answered
// true or false. Copies of one condition, and conditions made from the same owner's same member
// function, are the same condition for removal.
class PlayCondition {
public:
    PlayCondition() = default;

    template <class O, class F,
              class = std::enable_if_t<std::is_base_of_v<Engine::Object, O> && std::is_invocable_r_v<bool, F&>>>
    PlayCondition(O* owner, F&& fn)
        : _owner(static_cast<Engine::Object*>(owner)),
          _hasOwner(true),
          _fn(std::make_shared<std::function<bool()>>(std::forward<F>(fn))) {}

    template <class O, class C,
              class = std::enable_if_t<std::is_base_of_v<C, O> && std::is_base_of_v<Engine::Object, O>>>
    PlayCondition(O* owner, bool (C::*method)())
        : _owner(static_cast<Engine::Object*>(owner)), _hasOwner(true), _target(owner) {
        C* self = owner;
        _fn = std::make_shared<std::function<bool()>>([self, method] { return (self->*method)(); });
        static_assert(sizeof(method) <= sizeof(_method));
        std::memcpy(_method, &method, sizeof(method));
    }

    // For conditions with no object behind them (process-wide settings).
    template <class F>
    static PlayCondition Unowned(F&& fn) {
        PlayCondition c;
        c._fn = std::make_shared<std::function<bool()>>(std::forward<F>(fn));
        return c;
    }

    // Something to ask, and its owner (if any) still there.
    bool IsLive() const { return _fn && *_fn && (!_hasOwner || _owner); }
    bool Invoke() const { return (*_fn)(); }

    bool operator==(const PlayCondition& o) const {
        if (_target != nullptr || o._target != nullptr)
            return _target == o._target && std::memcmp(_method, o._method, sizeof(_method)) == 0;
        return _fn != nullptr && _fn == o._fn;
    }

private:
    Engine::Ref<Engine::Object> _owner;
    bool _hasOwner = false;
    std::shared_ptr<std::function<bool()>> _fn;
    const void* _target = nullptr;
    unsigned char _method[2 * sizeof(void*)] = {};
};

}  // namespace Tovix::Module::Sound
