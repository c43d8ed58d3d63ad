#include "engine/core/HandlerCall.h"

#include <exception>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void ReportHandlerFailure(const Object* where, std::string_view handler) noexcept {
    try {
        // The memory of a target destroyed inside its own handler lives to the end of the frame.
        std::string text;
        if (const auto* c = dynamic_cast<const Component*>(where)) {
            const GameObject* go = c->gameObject();
            text = ShortTypeName(std::type_index(typeid(*c))) + "." + std::string(handler) + " on '" +
                   (go ? go->name() : std::string("?")) + "'";
        } else if (const auto* go = dynamic_cast<const GameObject*>(where)) {
            text = std::string(handler) + " of '" + go->name() + "'";
        } else {
            text = std::string(handler) + " (no owner)";
        }
        Debug::LogError(text + " threw: " + CurrentExceptionText());
    } catch (...) {
        // Nothing left to tell it with; the frame still goes on.
    }
}

}  // namespace Engine
