#pragma once

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Ref.h"

namespace Engine {

// Ref<T> fields that point at a resource rather than an object of the file (an audio source's
// clip): {"resource": "path"} or null. The resource cache owns the target, so the handle stays
// good while the cache does; the read plan holds it as well, so a cached prefab's values outlive
// a cache that is cleared under them. A resource that does not load is a fault.
template <class T>
void AddResourceRef() {
    ValueCodec c;
    c.typeName = "Ref<" + ShortTypeName<T>() + "> resource";
    c.read = [](const nlohmann::json& j, ReadContext& ctx, ValueSetter& setter) {
        std::shared_ptr<T> loaded;
        if (!ReadResourceValue<T>(j, ctx, loaded)) return false;
        // The setter keeps the resource too, so a cached prefab's values outlive a cleared cache.
        setter = [loaded](void* a, BuildContext&) { *static_cast<Ref<T>*>(a) = Ref<T>(loaded.get()); };
        return true;
    };
    c.copy = [](const void* from, void* to, CopyContext&) {
        *static_cast<Ref<T>*>(to) = *static_cast<const Ref<T>*>(from);
    };
    c.write = [](const void* v, WriteContext&) { return ResourceValueJson(static_cast<const Ref<T>*>(v)->Get()); };
    ValueCodecs::Add(typeid(Ref<T>), std::move(c));
    ValueCodecs::AddVectorOf<Ref<T>>();
}

}  // namespace Engine
