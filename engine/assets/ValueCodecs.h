#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/CodecContext.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

// Applies a checked file value to a field's memory while a scene is built.
using ValueSetter = std::function<void(void* address, BuildContext&)>;

// What the bytes of one field type mean to scene files, copies and dumps.
struct ValueCodec {
    std::string typeName;
    // Checks a file value and makes its setter; reports through ctx.Error and returns false when
    // the value is wrong.
    std::function<bool(const nlohmann::json& value, ReadContext& ctx, ValueSetter& setter)> read;
    // Copies a live value into a fresh copy of its component (Instantiate).
    std::function<void(const void* from, void* to, CopyContext& ctx)> copy;
    std::function<nlohmann::json(const void* value, WriteContext& ctx)> write;
};

template <class T>
class RecordCodecBuilder;

// The value codecs by field type. The core and math types, vectors of them, references to objects
// and components, and events are built in; a module adds its own types in a few lines:
//   ValueCodecs::AddEnum<EMode>("EMode", {{"Once", EMode::Once}, {"Loop", EMode::Loop}});
//   ValueCodecs::AddResource<Sprite>();         // std::shared_ptr<Sprite>: {"resource": "Prefabs/icon"}
//   ValueCodecs::AddRef<Button>();              // Ref<Button>: {"ref": "Canvas/Ok"}
//   ValueCodecs::AddEvent<int>();               // Event<int> bindings
//   ValueCodecs::AddRecord<SoundRow>("SoundRow").Field("key", &SoundRow::key).Field("clip", &SoundRow::clip);
class ValueCodecs {
public:
    static void Add(std::type_index type, ValueCodec codec);
    static const ValueCodec* Find(std::type_index type);
    template <class T>
    static const ValueCodec* Find() {
        return Find(typeid(T));
    }

    // A plain value read whole at check time; `expected` completes "expected ..." in messages.
    // Also adds std::vector<T>.
    template <class T>
    static void AddValue(const std::string& typeName, const std::string& expected,
                         std::function<bool(const nlohmann::json&, T&)> parse,
                         std::function<nlohmann::json(const T&)> write);
    // An enumeration by value name (integers are taken too).
    template <class E>
    static void AddEnum(const std::string& typeName, std::vector<std::pair<std::string, E>> names);
    // Ref<T> and std::vector<Ref<T>>: T is GameObject, Transform or a registered component type.
    // Keeps a Ref<T> codec already there (a module's own, or one registered by another module).
    template <class T>
    static void AddRef();
    // std::shared_ptr<T> and std::vector<std::shared_ptr<T>> of a resource kind, loaded at check
    // time; a resource that does not load is a fault.
    template <class T>
    static void AddResource();
    // std::vector<T> of an element type that already has a codec.
    template <class T>
    static void AddVectorOf();
    // A plain struct of fields that have codecs (references inside are remapped like any other).
    template <class T>
    static RecordCodecBuilder<T> AddRecord(const std::string& typeName);
    // Event<Args...> bindings (see EventBinding.h, which defines it).
    template <class... Args>
    static void AddEvent();
};

// Reads a resource value, {"resource": "path"} or null (an empty pointer); a malformed value or a
// resource that does not load is reported through ctx and gives false.
template <class T>
bool ReadResourceValue(const nlohmann::json& j, ReadContext& ctx, std::shared_ptr<T>& out);

// The {"resource": "path"} a resource value is written as; null for none, or for one that was not
// loaded by path.
nlohmann::json ResourceValueJson(const void* resource);

// A float as the shortest number that reads back as the same float: 0.1f is written 0.1, not
// 0.10000000149011612.
nlohmann::json ShortestFloatJson(float f);

// Registers the built-in codecs (done on first use; calling it again does nothing).
void RegisterCoreCodecs();

// ---- templates ----

template <class T>
void ValueCodecs::AddValue(const std::string& typeName, const std::string& expected,
                           std::function<bool(const nlohmann::json&, T&)> parse,
                           std::function<nlohmann::json(const T&)> write) {
    ValueCodec c;
    c.typeName = typeName;
    c.read = [parse, expected](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        T value{};
        if (!parse(j, value)) {
            ctx.Error("expected " + expected + ", got " + ReadContext::Describe(j));
            return false;
        }
        setter = [value](void* a, BuildContext&) { *static_cast<T*>(a) = value; };
        return true;
    };
    c.copy = [](const void* from, void* to, CopyContext&) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    c.write = [write](const void* v, WriteContext&) { return write(*static_cast<const T*>(v)); };
    Add(typeid(T), std::move(c));

    ValueCodec list;
    list.typeName = "list of " + typeName;
    list.read = [parse, expected](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        if (!j.is_array()) {
            ctx.Error("expected a list, got " + ReadContext::Describe(j));
            return false;
        }
        std::vector<T> values;
        values.reserve(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            T value{};
            if (!parse(j[i], value)) {
                auto at = ctx.Member("[" + std::to_string(i) + "]");
                ctx.Error("expected " + expected + ", got " + ReadContext::Describe(j[i]));
                ok = false;
            }
            values.push_back(value);
        }
        if (ok) setter = [values](void* a, BuildContext&) { *static_cast<std::vector<T>*>(a) = values; };
        return ok;
    };
    list.copy = [](const void* from, void* to, CopyContext&) {
        *static_cast<std::vector<T>*>(to) = *static_cast<const std::vector<T>*>(from);
    };
    list.write = [write](const void* v, WriteContext&) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& x : *static_cast<const std::vector<T>*>(v)) out.push_back(write(x));
        return out;
    };
    Add(typeid(std::vector<T>), std::move(list));
}

template <class E>
void ValueCodecs::AddEnum(const std::string& typeName, std::vector<std::pair<std::string, E>> names) {
    std::string expected = "one of";
    for (size_t i = 0; i < names.size(); ++i) expected += (i ? ", \"" : " \"") + names[i].first + "\"";
    AddValue<E>(
        typeName, expected,
        [names](const nlohmann::json& j, E& out) {
            if (j.is_number_integer()) {
                out = static_cast<E>(j.get<long long>());
                return true;
            }
            if (!j.is_string()) return false;
            for (const auto& [n, v] : names) {
                if (n == j.get_ref<const std::string&>()) {
                    out = v;
                    return true;
                }
            }
            return false;
        },
        [names](const E& v) -> nlohmann::json {
            for (const auto& [n, x] : names)
                if (x == v) return n;
            return static_cast<long long>(v);
        });
}

template <class T>
void ValueCodecs::AddVectorOf() {
    ValueCodec list;
    list.typeName = "list";
    list.read = [](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        const ValueCodec* element = Find(typeid(T));
        if (!element) {
            ctx.Error("no value codec for the elements (" + ShortTypeName<T>() + ")");
            return false;
        }
        if (!j.is_array()) {
            ctx.Error("expected a list, got " + ReadContext::Describe(j));
            return false;
        }
        std::vector<ValueSetter> parts(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            auto at = ctx.Member("[" + std::to_string(i) + "]");
            ok = element->read(j[i], ctx, parts[i]) && ok;
        }
        if (ok) {
            setter = [parts](void* a, BuildContext& b) {
                auto& v = *static_cast<std::vector<T>*>(a);
                v.clear();
                v.resize(parts.size());
                for (size_t i = 0; i < parts.size(); ++i) parts[i](&v[i], b);
            };
        }
        return ok;
    };
    list.copy = [](const void* from, void* to, CopyContext& ctx) {
        const ValueCodec* element = Find(typeid(T));
        if (!element) return;
        const auto& src = *static_cast<const std::vector<T>*>(from);
        auto& dst = *static_cast<std::vector<T>*>(to);
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) element->copy(&src[i], &dst[i], ctx);
    };
    list.write = [](const void* v, WriteContext& ctx) {
        const ValueCodec* element = Find(typeid(T));
        nlohmann::json out = nlohmann::json::array();
        if (!element) return out;
        for (const T& x : *static_cast<const std::vector<T>*>(v)) out.push_back(element->write(&x, ctx));
        return out;
    };
    Add(typeid(std::vector<T>), std::move(list));
}

namespace detail {
// The object or component a Ref<T> field points at, from the built objects.
template <class T>
T* RefTargetOf(BuildContext& b, int reference) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return b.Object(reference);
    } else if constexpr (std::is_same_v<T, Transform>) {
        GameObject* go = b.Object(reference);
        return go ? go->transform() : nullptr;
    } else {
        return dynamic_cast<T*>(b.ComponentOf(reference));
    }
}
template <class T>
const GameObject* OwnerObject(const T* target) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return target;
    } else {
        return target->gameObject();
    }
}
}  // namespace detail

template <class T>
void ValueCodecs::AddRef() {
    static_assert(std::is_base_of_v<Object, T>);
    if (Find<Ref<T>>()) return;
    ValueCodec c;
    c.typeName = "Ref<" + ShortTypeName<T>() + ">";
    c.read = [](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        if (j.is_null()) {
            setter = [](void* a, BuildContext&) { *static_cast<Ref<T>*>(a) = nullptr; };
            return true;
        }
        if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string()) {
            ctx.Error("expected {\"ref\": \"object path\"} or null, got " + ReadContext::Describe(j));
            return false;
        }
        const TypeInfo* want = nullptr;
        if constexpr (!std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>) {
            want = TypeRegistry::Instance().Find<T>();
            if (!want) {
                ctx.Error("references to " + ShortTypeName<T>() + " need it registered as a component type");
                return false;
            }
        }
        const int reference = ctx.Reference(j["ref"].get<std::string>(), want);
        setter = [reference](void* a, BuildContext& b) {
            *static_cast<Ref<T>*>(a) = Ref<T>(detail::RefTargetOf<T>(b, reference));
        };
        return true;
    };
    c.copy = [](const void* from, void* to, CopyContext& ctx) {
        *static_cast<Ref<T>*>(to) = Ref<T>(ctx.Map(static_cast<const Ref<T>*>(from)->Get()));
    };
    c.write = [](const void* v, WriteContext& ctx) -> nlohmann::json {
        const T* target = static_cast<const Ref<T>*>(v)->Get();
        if (!target) return nullptr;
        auto path = ctx.PathOf(detail::OwnerObject(target));
        if (!path) return nullptr;
        return {{"ref", *path}};
    };
    Add(typeid(Ref<T>), std::move(c));
    AddVectorOf<Ref<T>>();
}

template <class T>
bool ReadResourceValue(const nlohmann::json& j, ReadContext& ctx, std::shared_ptr<T>& out) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_object() || j.size() != 1 || !j.contains("resource") || !j["resource"].is_string()) {
        ctx.Error("expected {\"resource\": \"path\"} or null, got " + ReadContext::Describe(j));
        return false;
    }
    const std::string path = j["resource"].get<std::string>();
    out = Resources::Load<T>(path);
    if (!out) {
        ctx.Error("resource '" + path + "' (" + ShortTypeName<T>() + ") not found");
        return false;
    }
    return true;
}

template <class T>
void ValueCodecs::AddResource() {
    ValueCodec c;
    c.typeName = ShortTypeName<T>() + " resource";
    c.read = [](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        std::shared_ptr<T> loaded;
        if (!ReadResourceValue<T>(j, ctx, loaded)) return false;
        setter = [loaded](void* a, BuildContext&) { *static_cast<std::shared_ptr<T>*>(a) = loaded; };
        return true;
    };
    c.copy = [](const void* from, void* to, CopyContext&) {
        *static_cast<std::shared_ptr<T>*>(to) = *static_cast<const std::shared_ptr<T>*>(from);
    };
    c.write = [](const void* v, WriteContext&) {
        return ResourceValueJson(static_cast<const std::shared_ptr<T>*>(v)->get());
    };
    Add(typeid(std::shared_ptr<T>), std::move(c));
    AddVectorOf<std::shared_ptr<T>>();
}

// Describes a record's members for AddRecord.
template <class T>
class RecordCodecBuilder {
public:
    explicit RecordCodecBuilder(std::shared_ptr<std::vector<std::pair<std::string, std::function<void*(void*)>>>> m,
                                std::shared_ptr<std::vector<std::type_index>> t)
        : _members(std::move(m)), _types(std::move(t)) {}

    template <class F>
    RecordCodecBuilder& Field(const std::string& name, F T::*member) {
        _members->emplace_back(name, [member](void* record) -> void* { return &(static_cast<T*>(record)->*member); });
        _types->emplace_back(typeid(F));
        return *this;
    }

private:
    std::shared_ptr<std::vector<std::pair<std::string, std::function<void*(void*)>>>> _members;
    std::shared_ptr<std::vector<std::type_index>> _types;
};

template <class T>
RecordCodecBuilder<T> ValueCodecs::AddRecord(const std::string& typeName) {
    auto members = std::make_shared<std::vector<std::pair<std::string, std::function<void*(void*)>>>>();
    auto types = std::make_shared<std::vector<std::type_index>>();
    ValueCodec c;
    c.typeName = typeName;
    c.read = [members, types, typeName](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        if (!j.is_object()) {
            ctx.Error("expected a " + typeName + " record, got " + ReadContext::Describe(j));
            return false;
        }
        std::vector<std::pair<size_t, ValueSetter>> parts;
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t i = 0;
            while (i < members->size() && (*members)[i].first != it.key()) ++i;
            auto at = ctx.Member("." + it.key());
            if (i == members->size()) {
                ctx.Error("unknown member of " + typeName);
                ok = false;
                continue;
            }
            const ValueCodec* codec = Find((*types)[i]);
            if (!codec) {
                ctx.Error("no value codec for " + ShortTypeName((*types)[i]));
                ok = false;
                continue;
            }
            ValueSetter part;
            if (codec->read(it.value(), ctx, part)) {
                parts.emplace_back(i, std::move(part));
            } else {
                ok = false;
            }
        }
        if (ok) {
            setter = [members, parts](void* a, BuildContext& b) {
                for (const auto& [i, part] : parts) part((*members)[i].second(a), b);
            };
        }
        return ok;
    };
    c.copy = [members, types](const void* from, void* to, CopyContext& ctx) {
        for (size_t i = 0; i < members->size(); ++i)
            if (const ValueCodec* codec = Find((*types)[i]))
                codec->copy((*members)[i].second(const_cast<void*>(from)), (*members)[i].second(to), ctx);
    };
    c.write = [members, types](const void* v, WriteContext& ctx) {
        nlohmann::json out = nlohmann::json::object();
        for (size_t i = 0; i < members->size(); ++i)
            if (const ValueCodec* codec = Find((*types)[i]))
                out[(*members)[i].first] = codec->write((*members)[i].second(const_cast<void*>(v)), ctx);
        return out;
    };
    Add(typeid(T), std::move(c));
    AddVectorOf<T>();
    return RecordCodecBuilder<T>(members, types);
}

}  // namespace Engine
