/*
 * Keeps component types by short name and by C++ type, and finds their fields and methods by name.
 * TypeRegistry::Register gets an entry from Add and fills it through a TypeBuilder; lookups then
 * follow the base pointers from the derived type upwards. The name map owns the entries and the
 * type map only points at them, so both gain an entry together.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

// A field of a derived type hides a base field of the same name, because the search stops at the
// first match.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// Tells overloads apart by argument type. The match is exact, so an int argument doesn't find a
// float method.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, std::type_index argType) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName && m.argType == argType) return &m;
    return nullptr;
}

// Comparing addresses is enough because Add makes one TypeInfo per type. A null other gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Add(const std::string& shortName, std::type_index type, bool& existed) {
    auto it = _byName.find(shortName);
    if (it != _byName.end()) {
        if (it->second->type != type) {
            throw std::logic_error("two component types registered under the name '" + shortName + "'");
        }
        existed = true;
        return it->second.get();
    }
    auto byType = _byType.find(type);
    if (byType != _byType.end()) {
        throw std::logic_error("component type '" + byType->second->name + "' registered again as '" + shortName + "'");
    }
    // Moving the unique_ptr leaves the TypeInfo where it is, so raw stays valid for _byType and
    // for the caller.
    auto info = std::make_unique<TypeInfo>(TypeInfo{shortName, type, nullptr, {}, {}, {}});
    TypeInfo* raw = info.get();
    _byName.emplace(shortName, std::move(info));
    _byType.emplace(type, raw);
    existed = false;
    return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view shortName) const {
    auto it = _byName.find(shortName);
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// typeid on a polymorphic reference gives the dynamic type. The result is null when that exact
// type isn't registered.
const TypeInfo* TypeRegistry::TypeOf(const Component& c) const { return Find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : _byName) out.push_back(info.get());
    return out;
}

std::string ShortTypeName(std::type_index type) {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(type)) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangle falls back to the raw type name; free accepts a null pointer.
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments' namespaces too: keep what follows the last "::" outside <>.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        // In "Engine::Sample::Widget" the separators at 6 and 14 move start to 8 and then 16,
        // which leaves "Widget".
        if (depth == 0 && full.compare(i, 2, "::") == 0) start = i + 2;
    }
    return full.substr(start);
}

void RegisterCoreTypes(TypeRegistry& registry) {
    // Transform values and the enabled flag have their own place in scene files.
    registry.Register<Transform>("Transform");
    // Base<Behaviour>() looks the type up when it is called, so this entry has to exist before
    // types that build on it are registered.
    registry.Register<Behaviour>("Behaviour");
}

}  // namespace Engine
