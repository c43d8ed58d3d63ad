/*
 * Dumps live objects as scene-file JSON in two passes that share one WriteContext. CollectPaths
 * records a path for each object under the given roots, then Write recurses over the same trees
 * and lets the codecs turn references into those paths. Object and transform settings at their
 * defaults are left out, while component fields are written whenever their type has a codec.
 */
#include "engine/assets/SceneWriter.h"

#include <cmath>

#include "engine/assets/CodecContext.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

using nlohmann::json;

void CollectPaths(const GameObject* go, const std::string& parent, WriteContext& ctx) {
    const std::string path = parent.empty() ? go->name() : parent + "/" + go->name();
    ctx.paths[go] = path;
    for (const Transform* c : go->transform()->children()) CollectPaths(c->gameObject(), path, ctx);
}

json Write(const GameObject* go, WriteContext& ctx) {
    const ValueCodec* vector3 = ValueCodecs::Find<Vector3>();
    json o = json::object();
    o["name"] = go->name();
    if (!go->activeSelf()) o["active"] = false;
    if (go->layer != 0) o["layer"] = go->layer;
    if (go->tag != "Untagged") o["tag"] = go->tag;
    const Transform* t = go->transform();
    json tr = json::object();
    const Vector3 p = t->localPosition(), s = t->localScale();
    if (p != Vector3()) tr["position"] = vector3->write(&p, ctx);
    const Vector3 e = t->localEulerAngles();
    // An angle can come back just under a full turn, so 359.99995 counts as zero just as 0.00005
    // does.
    auto zero = [](float a) { return std::fabs(a) < 1e-4f || std::fabs(a - 360.0f) < 1e-4f; };
    // A turn about z alone is written as one number, such as 90; any turn in x or y needs the full
    // triple.
    if (!zero(e.x) || !zero(e.y)) {
        tr["rotation"] = vector3->write(&e, ctx);
    } else if (!zero(e.z)) {
        tr["rotation"] = ValueCodecs::Find<float>()->write(&e.z, ctx);
    }
    if (s != Vector3(1, 1, 1)) tr["scale"] = vector3->write(&s, ctx);
    if (!tr.empty()) o["transform"] = tr;
    json components = json::array();
    for (int i = 0; i < go->componentCount(); ++i) {
        const Component* c = go->GetComponentAt(i);
        // The transform is in the component list too, but it has already been written under its
        // own key.
        if (c == t) continue;
        const TypeInfo* type = TypeRegistry::Instance().TypeOf(*c);
        if (!type) continue;
        json part = {{"type", type->name}};
        if (c->IsBehaviour() && !static_cast<const Behaviour*>(c)->enabled()) part["enabled"] = false;
        json fields = json::object();
        for (const FieldInfo* f : type->AllFields())
            if (const ValueCodec* codec = ValueCodecs::Find(f->type))
                fields[f->name] = codec->write(f->address(const_cast<Component&>(*c)), ctx);
        if (!fields.empty()) part["fields"] = fields;
        components.push_back(part);
    }
    if (!components.empty()) o["components"] = components;
    json children = json::array();
    for (const Transform* c : t->children()) children.push_back(Write(c->gameObject(), ctx));
    if (!children.empty()) o["children"] = children;
    return o;
}

}  // namespace

json DumpObjects(const std::vector<const GameObject*>& roots) {
    WriteContext ctx;
    // Paths for all roots must exist before the first Write, or a reference from the first root to
    // a later one would come out as null.
    for (const GameObject* r : roots) CollectPaths(r, "", ctx);
    json objects = json::array();
    for (const GameObject* r : roots) objects.push_back(Write(r, ctx));
    return {{"objects", objects}};
}

json DumpScene(const Scene& scene) {
    std::vector<const GameObject*> roots(scene.GetRootGameObjects().begin(), scene.GetRootGameObjects().end());
    return DumpObjects(roots);
}

}  // namespace Engine
