#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class Object;

// Inside a catch block: logs the exception in flight as the failure of `handler` on `where`
// (a component, an object, or null for a callback with no owner).
[[gnu::cold]] void ReportHandlerFailure(const Object* where, std::string_view handler) noexcept;
// Inside a catch block: what the exception in flight says about itself.
std::string CurrentExceptionText();

// A handler or callback of the game that throws must not end the game. The engine catches at
// each call it makes into game code, logs once what failed and where ("Hero.Update on 'Hero'
// threw: ..."), and the frame goes on; the component stays as it was. The try costs nothing
// until something throws.
template <class F>
inline void CallHandler(const Object* where, std::string_view handler, F&& call) {
    try {
        std::forward<F>(call)();
    } catch (...) {
        ReportHandlerFailure(where, handler);
    }
}

}  // namespace Engine
