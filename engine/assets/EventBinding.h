#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/ValueCodecs.h"
#include "engine/core/Action.h"
#include "engine/core/Event.h"

namespace Engine {

// What a bound method is given when the event fires.
enum class EBindingArgument { None, Event, Int, Float, String, Bool, Object };

// One scene-bound listener: a method of a component, called by name with its argument. Built from
// a file's binding
//   {"target": "Canvas/Panel", "component": "Panel", "method": "SetCount", "arg": {"int": 3}}
// where "arg" is absent (no argument), "event" (the event's own argument), or one of
// {"int": n}, {"float": x}, {"string": "..."}, {"bool": b}, {"object": "object path"}.
struct EventBinding {
    Ref<Component> target;
    std::string componentType;
    std::string method;
    std::function<void(Component&, const void*)> invoke;
    EBindingArgument argument = EBindingArgument::None;
    std::type_index argType = typeid(void);  // the method's parameter type
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string stringValue;
    Ref<GameObject> objectValue;

    // Calls the method with a fixed argument (everything but EBindingArgument::Event).
    void CallFixed(Component& c) const;
};

// The bindings each event got from its file, so Instantiate can bind the copy's event to the copy's
// objects. Kept by event address and checked against its living owner.
class EventBindings {
public:
    static void Record(const void* event, Component* owner, std::vector<std::shared_ptr<const EventBinding>> bindings);
    static const std::vector<std::shared_ptr<const EventBinding>>* Find(const void* event);
    static void Reset();
};

namespace detail {

// Reads one binding; `eventArg` is the event's single argument type (void when it has none or
// several). The returned setter-side description still has its reference indices unresolved.
struct PendingBinding {
    EventBinding binding;  // everything but the references
    int targetRef = -1;
    int objectRef = -1;
};
bool ReadBinding(const nlohmann::json& j, std::type_index eventArg, ReadContext& ctx, PendingBinding& out);
std::shared_ptr<const EventBinding> BuildBinding(const PendingBinding& pending, BuildContext& b);
std::shared_ptr<const EventBinding> CopyBinding(const EventBinding& original, CopyContext& ctx);
nlohmann::json WriteBinding(const EventBinding& binding, WriteContext& ctx);

template <class... Args>
struct EventArg {
    static std::type_index Type() { return typeid(void); }
};
template <class A>
struct EventArg<A> {
    static std::type_index Type() { return typeid(std::remove_cvref_t<A>); }
};

template <class... Args>
Action<Args...> MakeListener(std::shared_ptr<const EventBinding> binding) {
    Component* owner = binding->target.Get();
    return Action<Args...>(owner, [binding](Args... args) {
        Component* c = binding->target.Get();
        if (!c) return;
        if (binding->argument == EBindingArgument::Event) {
            if constexpr (sizeof...(Args) == 1) {
                auto all = std::forward_as_tuple(args...);
                const std::remove_cvref_t<decltype(std::get<0>(all))> value = std::get<0>(all);
                binding->invoke(*c, &value);
            }
            return;
        }
        binding->CallFixed(*c);
    });
}

template <class... Args>
void BindAll(Event<Args...>& event, Component* owner, std::vector<std::shared_ptr<const EventBinding>> bindings) {
    for (const auto& b : bindings)
        if (b->target) event.AddPersistentListener(MakeListener<Args...>(b));
    EventBindings::Record(&event, owner, std::move(bindings));
}

}  // namespace detail

template <class... Args>
void ValueCodecs::AddEvent() {
    using E = Event<Args...>;
    ValueCodec c;
    c.typeName = "Event";
    c.read = [](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        if (!j.is_array()) {
            ctx.Error("expected a list of bindings, got " + ReadContext::Describe(j));
            return false;
        }
        std::vector<detail::PendingBinding> pending(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            auto at = ctx.Member("[" + std::to_string(i) + "]");
            ok = detail::ReadBinding(j[i], detail::EventArg<Args...>::Type(), ctx, pending[i]) && ok;
        }
        if (ok) {
            setter = [pending](void* a, BuildContext& b) {
                std::vector<std::shared_ptr<const EventBinding>> built;
                for (const auto& p : pending) built.push_back(detail::BuildBinding(p, b));
                detail::BindAll(*static_cast<E*>(a), b.current, std::move(built));
            };
        }
        return ok;
    };
    c.copy = [](const void* from, void* to, CopyContext& ctx) {
        const auto* original = EventBindings::Find(from);
        if (!original) return;
        std::vector<std::shared_ptr<const EventBinding>> copied;
        for (const auto& b : *original) copied.push_back(detail::CopyBinding(*b, ctx));
        detail::BindAll(*static_cast<E*>(to), ctx.copy, std::move(copied));
    };
    c.write = [](const void* v, WriteContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        if (const auto* bindings = EventBindings::Find(v))
            for (const auto& b : *bindings) out.push_back(detail::WriteBinding(*b, ctx));
        return out;
    };
    Add(typeid(E), std::move(c));
}

}  // namespace Engine
