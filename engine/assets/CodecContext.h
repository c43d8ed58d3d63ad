#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Object;
struct TypeInfo;

// Where a resolved reference points: an object of the file, or one of its components.
struct RefTarget {
    int node = -1;
    int component = -1;  // -1: the object itself
};

// A reference path waiting for the whole file to be read.
struct PendingReference {
    int scope = 0;
    std::string path;
    const TypeInfo* component = nullptr;  // null: the object (or its transform)
    std::string where;                    // "file: object: Type.field" for messages
};

// What a value codec sees while a scene or prefab file is checked: it reports faults at the
// current place and asks for references, which are resolved once the whole file is read.
class ReadContext {
public:
    ReadContext(std::vector<std::string>& errors, std::vector<PendingReference>& references)
        : _errors(errors), _references(references) {}

    // Reports a fault at the current place ("file: object: Type.field: message").
    void Error(const std::string& message);
    // A reference to an object of the file by its path, or to its first component of `component`.
    // Returns the index a build looks the target up by.
    int Reference(const std::string& path, const TypeInfo* component);
    // A short text of a value for messages: "a text \"fast\"", "an object", "12".
    static std::string Describe(const nlohmann::json& value);
    std::string Where() const;

    // Narrows the place: `Member("[2]")`, `Member(".clip")` while reading a part of a value.
    class MemberScope {
    public:
        MemberScope(ReadContext& ctx, const std::string& part) : _ctx(ctx), _size(ctx.member.size()) {
            ctx.member += part;
        }
        ~MemberScope() { _ctx.member.resize(_size); }
        MemberScope(const MemberScope&) = delete;
        MemberScope& operator=(const MemberScope&) = delete;

    private:
        ReadContext& _ctx;
        size_t _size;
    };
    MemberScope Member(const std::string& part) { return MemberScope(*this, part); }

    // Set by the file reader.
    std::string file;
    std::string objectPath;
    int scope = 0;
    std::string member;  // ".speed", "[2].clip"

private:
    std::vector<std::string>& _errors;
    std::vector<PendingReference>& _references;
};

// What a value's setter sees while a file's objects are built: the objects made so far (all of
// them by the time values are set) by reference index.
class BuildContext {
public:
    GameObject* Object(int reference) const;
    Component* ComponentOf(int reference) const;
    // The component whose field is being set.
    Component* current = nullptr;

    const std::vector<RefTarget>* targets = nullptr;
    const std::vector<GameObject*>* objects = nullptr;
    const std::vector<std::vector<Component*>>* components = nullptr;
};

// What a codec sees while Instantiate copies a live object: anything inside the template maps to
// its copy, anything outside to itself.
class CopyContext {
public:
    Engine::Object* Map(Engine::Object* original) const;
    template <class T>
    T* Map(T* original) const {
        return original ? dynamic_cast<T*>(Map(static_cast<Engine::Object*>(original))) : nullptr;
    }
    const Component* source = nullptr;
    Component* copy = nullptr;
    std::map<const Engine::Object*, Engine::Object*> remap;
};

// What a codec sees while a live scene is written out: the paths of the objects being written.
class WriteContext {
public:
    // The object's path among the written objects, or nothing when it is outside them.
    std::optional<std::string> PathOf(const GameObject* object) const;
    std::map<const GameObject*, std::string> paths;
};

}  // namespace Engine
