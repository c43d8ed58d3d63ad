/*
 * Deep-copies game objects from a prefab's plan or from a live tree, and places the copy before it
 * wakes. The overloads lead to FromPrefab or FromLive, which hand Place a callback that makes the
 * root. A live copy takes two passes: CopyTree creates objects and components and records each
 * original with its copy in `ctx.remap`, then CopyFields runs the value codecs against the
 * finished map. That order lets a field refer to an object that comes later in the tree.
 */
#include "engine/assets/Instantiate.h"

#include <set>
#include <vector>

#include "engine/assets/CodecContext.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ScenePlan.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// The position and rotation count only when `given` is true; a default Placement leaves the pose
// to the template and the parent.
struct Placement {
    bool given = false;
    Vector3 position;
    Quaternion rotation;
};

// A component and its copy whose fields still wait to be copied, held back until the whole tree
// exists.
struct Pending {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

// A function-local static is constructed on first use, so a copier can be set even during static
// initialisation. It is empty until then, which is why CopyTree tests it before calling.
TransformCopier& Copier() {
    static TransformCopier copier;
    return copier;
}

// Walks the tree parent first, creating the copies and filling `ctx.remap` and `pending`. Field
// values are left to CopyFields.
GameObject* CopyTree(const GameObject* from, Transform* parent, CopyContext& ctx, std::vector<Pending>& pending) {
    GameObject* to = parent ? GameObject::Create(from->name(), parent) : GameObject::Create(from->name());
    if (!from->activeSelf()) to->SetActive(false);
    to->layer = from->layer;
    to->tag = from->tag;
    const Transform* ft = from->transform();
    {
        Transform* plain = to->transform();
        plain->SetLocalPosition(ft->localPosition());
        plain->SetLocalRotation(ft->localRotation());
        plain->SetLocalScale(ft->localScale());
    }
    if (Copier()) Copier()(*ft, *to);
    // Fetched again because the copier may have replaced the transform. The remap entry and the
    // children below must use the current one.
    Transform* tt = to->transform();
    ctx.remap[from] = to;
    ctx.remap[ft] = tt;
    for (int i = 0; i < from->componentCount(); ++i) {
        const Component* c = from->GetComponentAt(i);
        // The transform is also in the component list, but it was handled above and must not be
        // attached a second time.
        if (c == ft || c->IsDestroyed()) continue;
        const TypeInfo* type = TypeRegistry::Instance().TypeOf(*c);
        if (!type || !type->create) {
            Debug::LogError("Instantiate: '" + from->name() + "' has a component of unregistered type " +
                            ShortTypeName(typeid(*c)) + "; the copy goes without it.");
            continue;
        }
        Component* copy = to->AttachComponent(type->create());
        if (c->IsBehaviour() && !static_cast<const Behaviour*>(c)->enabled())
            static_cast<Behaviour*>(copy)->SetEnabled(false);
        // Skipped components never get here, so the map has no entry for them.
        ctx.remap[c] = copy;
        pending.push_back({c, copy, type});
    }
    for (const Transform* child : ft->children())
        if (!child->IsDestroyed()) CopyTree(child->gameObject(), tt, ctx, pending);
    return to;
}

void CopyFields(std::vector<Pending>& pending, CopyContext& ctx) {
    for (const Pending& p : pending) {
        // Codecs read the current pair from the context; the event codec, for one, records
        // `ctx.copy` as the owner of the copied bindings.
        ctx.source = p.from;
        ctx.copy = p.to;
        for (const FieldInfo* f : p.type->AllFields()) {
            const ValueCodec* codec = ValueCodecs::Find(f->type);
            if (!codec) {
                Debug::LogError("Instantiate: " + p.type->name + "." + f->name + " has no value codec (" +
                                ShortTypeName(f->type) + "); it keeps its default in the copy.");
                continue;
            }
            // `address` is given a mutable component, hence the cast; the source side is meant for
            // reading.
            codec->copy(f->address(const_cast<Component&>(*p.from)), f->address(*p.to), ctx);
        }
    }
}

// Builds the copy's root while creation steps are held back, places it, hangs it under its parent,
// then lets it wake up: Awake and OnEnable see the final values, references and placement.
template <class MakeRoot>
GameObject* Place(MakeRoot make, const Transform* templateTransform, Transform* parent, bool worldPositionStays,
                  const Placement& at) {
    // A destroyed parent counts as no parent, so the copy becomes a root.
    if (parent && !IsAlive(parent)) parent = nullptr;
    World::BeginBuild(SceneManager::SceneForNewObjects());
    GameObject* root = make();
    const bool active = root->activeSelf();
    // Kept inactive through placing, parenting and the end of the build, so that waking waits for
    // the last step. A template that was inactive itself stays so and wakes on a later activation.
    root->SetActive(false);
    Transform* t = root->transform();
    if (at.given) {
        // The root has no parent yet, so local values are world values here, and SetParent then
        // keeps the world pose. For example, (3, 4, 0) under a parent at (10, 0, 0) scaled by 2
        // ends with the local position (-3.5, 2, 0).
        t->SetLocalPosition(at.position);
        t->SetLocalRotation(at.rotation);
    } else if (templateTransform && parent && worldPositionStays) {
        // A live template may sit under a parent of its own, so its world pose is written over the
        // local values CopyTree took. A prefab passes no template transform and goes by its own
        // root values.
        t->SetLocalPosition(templateTransform->position());
        t->SetLocalRotation(templateTransform->rotation());
        t->SetLocalScale(templateTransform->lossyScale());
    }
    if (parent) t->SetParent(parent, at.given || worldPositionStays);
    World::EndBuild();
    if (active) root->SetActive(true);
    return root;
}

GameObject* FromPrefab(const Prefab& prefab, Transform* parent, bool worldPositionStays, const Placement& at) {
    return Place([&prefab] { return prefab.plan().Build().front(); }, nullptr, parent, worldPositionStays, at);
}

// The context belongs to the caller because InstantiateComponent looks into the remap after the
// copy is done.
GameObject* FromLive(const GameObject* original, Transform* parent, bool worldPositionStays, const Placement& at,
                     CopyContext& ctx) {
    if (!IsAlive(original)) {
        Debug::LogError("Instantiate: the object to copy is null or destroyed.");
        return nullptr;
    }
    return Place(
        [&] {
            std::vector<Pending> pending;
            // Created without a parent even when one was asked for; Place attaches it once the
            // pose is settled.
            GameObject* root = CopyTree(original, nullptr, ctx, pending);
            CopyFields(pending, ctx);
            return root;
        },
        original->transform(), parent, worldPositionStays, at);
}

}  // namespace

// There is one copier for the whole program: a new one replaces the last, and an empty one turns
// the step off.
void SetTransformCopier(TransformCopier copier) { Copier() = std::move(copier); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    return FromPrefab(prefab, parent, worldPositionStays, {});
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return FromPrefab(prefab, parent, true, {true, position, rotation});
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    CopyContext ctx;
    return FromLive(original, parent, worldPositionStays, {}, ctx);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    CopyContext ctx;
    return FromLive(original, parent, true, {true, position, rotation}, ctx);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab) {
        Debug::LogError("Instantiate: the prefab is null.");
        return nullptr;
    }
    return Instantiate(*prefab, parent, worldPositionStays);
}

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab) {
        Debug::LogError("Instantiate: the prefab is null.");
        return nullptr;
    }
    return Instantiate(*prefab, position, rotation, parent);
}

// Copies the component's whole object with its children, then finds the counterpart through the
// remap.
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays) {
    if (!IsAlive(original)) {
        Debug::LogError("Instantiate: the component to copy is null or destroyed.");
        return nullptr;
    }
    CopyContext ctx;
    if (!FromLive(original->gameObject(), parent, worldPositionStays, {}, ctx)) return nullptr;
    auto it = ctx.remap.find(original);
    // The map holds objects as well as components, hence the cast. A component that CopyTree left
    // out has no entry and gives null.
    return it == ctx.remap.end() ? nullptr : dynamic_cast<Component*>(it->second);
}

}  // namespace Engine
