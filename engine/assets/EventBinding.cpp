/*
 * Turns the event bindings of scene files into calls on components and back. ReadBinding checks
 * the JSON and finds the method, leaving object references as indices; BuildBinding fills in the
 * live objects, CopyBinding redirects them for a copy and WriteBinding produces JSON again.
 * EventBindings remembers which bindings belong to which event, keyed by the event's address.
 * CallFixed makes the call when the argument is stored in the binding.
 */
#include "engine/assets/EventBinding.h"

#include <unordered_map>

namespace Engine {

namespace {

// The key is a bare address, which means something just as long as the owner lives; the Ref turns
// false once the owner is destroyed, and the record then counts as stale.
struct Recorded {
    Ref<Component> owner;
    std::vector<std::shared_ptr<const EventBinding>> bindings;
};

std::unordered_map<const void*, Recorded>& Table() {
    static std::unordered_map<const void*, Recorded> table;
    return table;
}

// What each argument mode is called in messages.
const char* ArgumentText(EBindingArgument a) {
    switch (a) {
        case EBindingArgument::None:
            return "no argument";
        case EBindingArgument::Event:
            return "the event's argument";
        case EBindingArgument::Int:
            return "an int";
        case EBindingArgument::Float:
            return "a float";
        case EBindingArgument::String:
            return "a text";
        case EBindingArgument::Bool:
            return "a bool";
        case EBindingArgument::Object:
            return "an object";
    }
    return "";
}

}  // namespace

// `invoke` takes an untyped pointer, so what it points at must have exactly the type the method
// was registered with. ReadBinding ensures this by choosing the method by the type of the stored
// value.
void EventBinding::CallFixed(Component& c) const {
    switch (argument) {
        case EBindingArgument::None:
            invoke(c, nullptr);
            break;
        case EBindingArgument::Int:
            invoke(c, &intValue);
            break;
        case EBindingArgument::Float:
            invoke(c, &floatValue);
            break;
        case EBindingArgument::String:
            invoke(c, &stringValue);
            break;
        case EBindingArgument::Bool:
            invoke(c, &boolValue);
            break;
        case EBindingArgument::Object:
            // An object argument fits three parameter types. For the two raw pointers the address
            // of a local pointer is passed, which lives until the call returns.
            if (argType == typeid(Ref<GameObject>)) {
                invoke(c, &objectValue);
            } else if (argType == typeid(Transform*)) {
                // An empty or destroyed object becomes a null Transform, so the method is still
                // called and has to cope with null.
                Transform* t = objectValue ? objectValue->transform() : nullptr;
                invoke(c, &t);
            } else {
                GameObject* go = objectValue.Get();
                invoke(c, &go);
            }
            break;
        // The value arrives with the event itself, so there is nothing fixed to pass and no call
        // is made here.
        case EBindingArgument::Event:
            break;
    }
}

void EventBindings::Record(const void* event, Component* owner,
                           std::vector<std::shared_ptr<const EventBinding>> bindings) {
    auto& t = Table();
    // Drop the records of destroyed owners now and then, so the table stays as big as the scene.
    static size_t recorded = 0;
    // Each 1024th call sweeps the whole table, which spreads the cost. erase() returns the next
    // entry, so the loop goes on without touching the removed one.
    if (++recorded % 1024 == 0) {
        for (auto it = t.begin(); it != t.end();) it = it->second.owner ? std::next(it) : t.erase(it);
    }
    // Overwrites what is stored under the address, whether the event was recorded before or a new
    // one took the place of a dead one.
    t[event] = Recorded{Ref<Component>(owner), std::move(bindings)};
}

// The pointer leads into the table. It survives the adding of other events, but not a Reset or a
// new Record for the same event.
const std::vector<std::shared_ptr<const EventBinding>>* EventBindings::Find(const void* event) {
    auto& t = Table();
    auto it = t.find(event);
    if (it == t.end()) return nullptr;
    // A new event may by now sit at the address of a dead one, so the old bindings are dropped
    // instead of being handed to it.
    if (!it->second.owner) {
        t.erase(it);
        return nullptr;
    }
    return &it->second.bindings;
}

void EventBindings::Reset() { Table().clear(); }

namespace detail {

// On false a fault has been reported through ctx and `out` may be half filled, so it is for use
// after true alone. Live objects aren't needed: the target and an object argument become reference
// indices, resolved when the whole file is read.
bool ReadBinding(const nlohmann::json& j, std::type_index eventArg, ReadContext& ctx, PendingBinding& out) {
    // Gives null for a missing key and for a value that isn't text, so one test covers both. The
    // pointer leads into `j`.
    auto text = [&](const char* key) -> const std::string* {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    if (!j.is_object() || !text("target") || !text("component") || !text("method")) {
        ctx.Error("expected a binding {\"target\", \"component\", \"method\"[, \"arg\"]}, got " +
                  ReadContext::Describe(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Refusing unknown keys catches a misspelled "arg", which would otherwise pass as a
        // binding without an argument.
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
            ctx.Error("unknown key '" + it.key() + "' in a binding");
            return false;
        }
    }
    EventBinding& b = out.binding;
    b.componentType = *text("component");
    b.method = *text("method");
    const TypeInfo* type = TypeRegistry::Instance().Find(b.componentType);
    if (!type) {
        ctx.Error("unknown component type '" + b.componentType + "' in a binding");
        return false;
    }

    // The parameter types the method may have, in order of preference; void stands for a method
    // without a parameter.
    std::vector<std::type_index> candidates;
    auto arg = j.find("arg");
    if (arg == j.end()) {
        b.argument = EBindingArgument::None;
        candidates = {typeid(void)};
    } else if (arg->is_string() && arg->get_ref<const std::string&>() == "event") {
        b.argument = EBindingArgument::Event;
        // An event type of void means the event carries no value that could be passed on.
        if (eventArg == typeid(void)) {
            ctx.Error("\"arg\": \"event\" needs an event with one argument");
            return false;
        }
        candidates = {eventArg};
    } else if (arg->is_object() && arg->size() == 1) {
        const std::string& kind = arg->begin().key();
        const nlohmann::json& v = arg->begin().value();
        bool fits = false;
        // The range is checked before the value is narrowed: 3000000000 is a JSON integer but
        // above 2147483647, so it fits no branch and is reported as a bad argument. A "float"
        // takes whole numbers too, so {"float": 2} is fine.
        if (kind == "int" && v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
            v.get<long long>() <= INT32_MAX) {
            b.argument = EBindingArgument::Int;
            b.intValue = v.get<int>();
            candidates = {typeid(int)};
            fits = true;
        } else if (kind == "float" && v.is_number()) {
            b.argument = EBindingArgument::Float;
            b.floatValue = v.get<float>();
            candidates = {typeid(float)};
            fits = true;
        } else if (kind == "string" && v.is_string()) {
            b.argument = EBindingArgument::String;
            b.stringValue = v.get<std::string>();
            candidates = {typeid(std::string)};
            fits = true;
        } else if (kind == "bool" && v.is_boolean()) {
            b.argument = EBindingArgument::Bool;
            b.boolValue = v.get<bool>();
            candidates = {typeid(bool)};
            fits = true;
        } else if (kind == "object" && (v.is_string() || v.is_null())) {
            b.argument = EBindingArgument::Object;
            // A null is accepted but asks for no reference, so out.objectRef stays as it came in.
            if (v.is_string()) out.objectRef = ctx.Reference(v.get<std::string>(), nullptr);
            candidates = {typeid(GameObject*), typeid(Ref<GameObject>), typeid(Transform*)};
            fits = true;
        }
        if (!fits) {
            ctx.Error("bad binding argument " + arg->dump() +
                      " (expected {\"int\"|\"float\"|\"string\"|\"bool\"|\"object\": value} or \"event\")");
            return false;
        }
    } else {
        ctx.Error("bad binding argument " + arg->dump() +
                  " (expected {\"int\"|\"float\"|\"string\"|\"bool\"|\"object\": value} or \"event\")");
        return false;
    }

    const MethodInfo* method = nullptr;
    // The first match wins, so among overloads of one name GameObject* is taken before
    // Ref<GameObject>, and that before Transform*.
    for (std::type_index t : candidates)
        if (!method) method = type->FindMethod(b.method, t);
    if (!method) {
        // Searching by name alone tells a missing method from a wrong argument: {"string": "x"}
        // for Recorder's Count(int) gives "method 'Count' of Recorder can't be called with a
        // text".
        if (!type->FindMethod(b.method)) {
            ctx.Error("no bindable method '" + b.method + "' on " + b.componentType);
        } else {
            ctx.Error("method '" + b.method + "' of " + b.componentType + " can't be called with " +
                      ArgumentText(b.argument));
        }
        return false;
    }
    b.invoke = method->invoke;
    // CallFixed needs the parameter type later to tell the three object forms apart.
    b.argType = method->argType;
    // Passing `type` makes the reference resolve to a component of that type on the target object,
    // which is what `invoke` expects to receive.
    out.targetRef = ctx.Reference(*text("target"), type);
    return true;
}

// Works on a copy of the pending binding, so the same checked file can be built many times, each
// with its own live objects. An objectRef below zero means no object was asked for.
std::shared_ptr<const EventBinding> BuildBinding(const PendingBinding& pending, BuildContext& b) {
    auto built = std::make_shared<EventBinding>(pending.binding);
    built->target = Ref<Component>(b.ComponentOf(pending.targetRef));
    if (pending.objectRef >= 0) built->objectValue = Ref<GameObject>(b.Object(pending.objectRef));
    return built;
}

// The copy constructor carries over the method and the fixed values; the two object references are
// then mapped, so a target inside the template becomes its copy and one outside stays the same
// object. A destroyed one maps to null.
std::shared_ptr<const EventBinding> CopyBinding(const EventBinding& original, CopyContext& ctx) {
    auto copy = std::make_shared<EventBinding>(original);
    copy->target = Ref<Component>(ctx.Map(original.target.Get()));
    copy->objectValue = Ref<GameObject>(ctx.Map(original.objectValue.Get()));
    return copy;
}

// Produces the form ReadBinding accepts, for example {"target": "Menu/Door", "component":
// "Recorder", "method": "Count", "arg": {"int": 5}}.
nlohmann::json WriteBinding(const EventBinding& binding, WriteContext& ctx) {
    nlohmann::json out = nlohmann::json::object();
    const Component* target = binding.target.Get();
    auto path = target ? ctx.PathOf(target->gameObject()) : std::nullopt;
    // The key is written even when the target is gone or outside the written objects, because
    // ReadBinding demands all three as text.
    out["target"] = path ? *path : std::string();
    out["component"] = binding.componentType;
    out["method"] = binding.method;
    switch (binding.argument) {
        case EBindingArgument::None:
            // Leaving "arg" out is how ReadBinding recognises a call without an argument.
            break;
        case EBindingArgument::Event:
            out["arg"] = "event";
            break;
        case EBindingArgument::Int:
            // The double braces make a JSON object with one member, the shape ReadBinding tests
            // with size() == 1.
            out["arg"] = {{"int", binding.intValue}};
            break;
        case EBindingArgument::Float:
            out["arg"] = {{"float", binding.floatValue}};
            break;
        case EBindingArgument::String:
            out["arg"] = {{"string", binding.stringValue}};
            break;
        case EBindingArgument::Bool:
            out["arg"] = {{"bool", binding.boolValue}};
            break;
        case EBindingArgument::Object: {
            auto objectPath = binding.objectValue ? ctx.PathOf(binding.objectValue.Get()) : std::nullopt;
            // An object without a path is written as null, which ReadBinding takes as an empty
            // object argument.
            out["arg"] = {{"object", objectPath ? nlohmann::json(*objectPath) : nlohmann::json(nullptr)}};
            break;
        }
    }
    return out;
}

}  // namespace detail

}  // namespace Engine
