#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

// One field of a component type as scene files, copies and dumps see it. The value is reached
// through its address; what the bytes mean is told by `type` (the loader keeps a codec per type).
struct FieldInfo {
    std::string name;
    std::type_index type;
    std::function<void*(Component&)> address;
};

// A method callable by name: no argument (argType is void) or one argument of argType.
struct MethodInfo {
    std::string name;
    std::type_index argType;
    std::function<void(Component&, const void* arg)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Own fields first, then the bases'.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const MethodInfo* FindMethod(std::string_view methodName, std::type_index argType) const;
    bool IsA(const TypeInfo* other) const;
    // Base fields first, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
};

template <class T>
class TypeBuilder;

// Every component type the scene files can name, under its short name (no namespace).
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registering the same type again under the same name is harmless (and adds nothing); a
    // second type under a taken name is a start-up error (std::logic_error).
    template <class T>
    TypeBuilder<T> Register(const std::string& shortName);

    const TypeInfo* Find(std::string_view shortName) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a live component (its most derived registered type).
    const TypeInfo* TypeOf(const Component& c) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo* Add(const std::string& shortName, std::type_index type, bool& existed);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _byName;
    std::map<std::type_index, TypeInfo*> _byType;
};

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo* info, bool active) : _info(info), _active(active) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        if (_active) _info->base = TypeRegistry::Instance().Find<B>();
        return *this;
    }

    template <class F>
    TypeBuilder& Field(const std::string& name, F T::*member) {
        if (_active)
            _info->fields.push_back(
                {name, std::type_index(typeid(F)), [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }

    TypeBuilder& Method(const std::string& name, void (T::*method)()) {
        if (_active)
            _info->methods.push_back({name, std::type_index(typeid(void)),
                                      [method](Component& c, const void*) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

    template <class A>
    TypeBuilder& Method(const std::string& name, void (T::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        if (_active)
            _info->methods.push_back({name, std::type_index(typeid(V)), [method](Component& c, const void* arg) {
                                          (static_cast<T&>(c).*method)(*static_cast<const V*>(arg));
                                      }});
        return *this;
    }

private:
    TypeInfo* _info;
    bool _active;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(const std::string& shortName) {
    bool existed = false;
    TypeInfo* info = Add(shortName, std::type_index(typeid(T)), existed);
    if (!existed) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        }
    }
    return TypeBuilder<T>(info, !existed);
}

// The short name of a type: its registered name, else the C++ name without namespaces.
std::string ShortTypeName(std::type_index type);
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(std::type_index(typeid(T)));
}

// Registers the core's own component types.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace Engine
