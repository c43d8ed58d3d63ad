// The life of a scene object and its components, and who moves them along:
//   created   GameObject::Create / AddComponent / Instantiate / a scene build put it in the store
//             (World::NewObject, World::Attach); nothing has run yet.
//   awake     Awake, once, when it first exists on an object active in the hierarchy: inside
//             AddComponent, Instantiate, SetActive(true), or at the end of a scene build (Activate).
//   enabled   OnEnable right after Awake and on every later activation or `enabled = true`
//             (Enable); OnDisable on the way back (Disable). A routine ends when its object goes
//             inactive.
//   started   Start in the start phase of the next frame, before the first Update; then Update and
//             LateUpdate every frame while enabled (RunStartPhase, RunUpdatePhase, RunLatePhase).
//   destroyed Destroy, or the scene switch, detaches it, runs OnDisable then OnDestroy, stops its
//             routines and empties every Ref at once (DestroyObject, DestroyComponent).
//   freed     its memory goes at the end of the frame, once no callback of the frame can reach it
//             (FreeDestroyed, called by the frame loop and by the scene switch between frames).
// Every handler runs through CallHandler: one that throws is logged and the walk goes on.

#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerCall.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// A pending timed destroy. The Ref goes empty if the target dies some other way first, and the
// entry is then dropped.
struct DelayedDestroy {
    Ref<Object> target;
    double seconds;
    double since;
    int frame;
};

// Owns the scene objects. A live GameObject sits in objects and owns its components; a destroyed
// one moves to the trash, so pointers held by running code stay valid until FreeDestroyed. The
// Behaviour lists own nothing and must drop their pointers before the memory goes.
struct WorldState {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> trashObjects;
    std::vector<std::unique_ptr<Component>> trashComponents;
    std::vector<Behaviour*> behaviours;  // by execution order, then creation order
    std::vector<Behaviour*> newBehaviours;
    std::vector<Behaviour*> startQueue;
    std::vector<DelayedDestroy> delayed;
    // Lets FreeDestroyed skip its work in frames where nothing died. Whatever fills a trash list
    // must set it, or that memory isn't released.
    bool destroyedSinceFree = false;
    // Numbers transforms and other components from one sequence. Reset doesn't rewind it.
    uint64_t nextSeq = 1;
    int buildDepth = 0;
    Scene* buildScene = nullptr;
};

WorldState& W() {
    static WorldState w;
    return w;
}

// Handlers may add, remove and destroy while we walk; these scratch stacks hold snapshots.
// Nested walks push past the caller's range and pop back to their own base.
std::vector<Component*> g_componentScratch;
// An outer walk over 3 children holds places 0 to 2; a nested one over 2 takes places 3 and 4 and
// then cuts the stack back to 3.
std::vector<Transform*> g_childScratch;

// Keeps indices and not pointers, because a nested push may reallocate the vector. Snapshots must
// end in reverse order of creation, as scoped locals do. An entry may be destroyed during the
// walk, so callers test IsDestroyed before using it.
struct ComponentSnapshot {
    size_t base, end;
    explicit ComponentSnapshot(GameObject* go) : base(g_componentScratch.size()) {
        for (int i = 0; i < go->componentCount(); ++i) g_componentScratch.push_back(go->GetComponentAt(i));
        end = g_componentScratch.size();
    }
    ~ComponentSnapshot() { g_componentScratch.resize(base); }
    Component* operator[](size_t i) const { return g_componentScratch[base + i]; }
    size_t size() const { return end - base; }
};

struct ChildSnapshot {
    size_t base, end;
    explicit ChildSnapshot(Transform* t) : base(g_childScratch.size()) {
        for (Transform* c : t->children()) g_childScratch.push_back(c);
        end = g_childScratch.size();
    }
    ~ChildSnapshot() { g_childScratch.resize(base); }
    Transform* operator[](size_t i) const { return g_childScratch[base + i]; }
    size_t size() const { return end - base; }
};

Behaviour* AsBehaviour(Component* c) { return c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }

// A root counts as active unless it belongs to the scene now being built. This keeps Awake off a
// half-built hierarchy, while roots of other scenes can still wake during the build.
bool ParentActive(const GameObject* go) {
    const Transform* p = go->transform()->parent();
    if (p) return p->gameObject()->activeInHierarchy();
    return W().buildDepth == 0 || go->scene() != W().buildScene;
}

}  // namespace

// Access to private state of the object model.
struct WorldAccess {
    // Start runs once in a lifetime, so a started behaviour isn't queued again. The eligible frame
    // is refreshed even when b already waits: if it is re-enabled in frame 8, it starts in frame 9
    // at the earliest.
    static void QueueStart(Behaviour* b) {
        if (b->_started) return;
        b->_eligibleFrame = Time::frameCount();
        if (!b->_startQueued) {
            b->_startQueued = true;
            // Kept in creation order; newcomers nearly always go at the end.
            auto& q = W().startQueue;
            // A behaviour created early but enabled late goes ahead of younger ones: with 4 and 9
            // waiting, number 6 lands between them.
            auto it = std::upper_bound(q.begin(), q.end(), b->_seq,
                                       [](uint64_t seq, const Behaviour* x) { return seq < x->_seq; });
            q.insert(it, b);
        }
    }

    static void Enable(Behaviour* b) {
        // Set before the handler runs, so an OnEnable that switches its behaviour off again gets
        // the matching OnDisable.
        b->_enableState = true;
        QueueStart(b);
        CallHandler(b, "OnEnable", [b] { b->OnEnable(); });
    }

    static void Disable(Behaviour* b) {
        // Cleared first, so an OnDisable that disables or destroys its own behaviour doesn't
        // trigger OnDisable again.
        b->_enableState = false;
        CallHandler(b, "OnDisable", [b] { b->OnDisable(); });
    }

    static void Awake(Behaviour* b) {
        CallHandler(b, "Awake", [b] { b->Awake(); });
    }

    static void OnDestroy(Behaviour* b) {
        CallHandler(b, "OnDestroy", [b] { b->OnDestroy(); });
    }

    // Wakes the object's components first and then its children. A handler may deactivate, destroy
    // or reparent what is still to come, so the state is read again at each step and the walk
    // stops once go is no longer active.
    static void Activate(GameObject* go) {
        if (go->_activeInHierarchy || go->IsDestroyed()) return;
        go->_activeInHierarchy = true;
        {
            ComponentSnapshot comps(go);
            for (size_t i = 0; i < comps.size(); ++i) {
                if (!go->_activeInHierarchy) return;
                Component* c = comps[i];
                if (c->IsDestroyed()) continue;
                Behaviour* b = AsBehaviour(c);
                if (!c->_awoken) {
                    // Marked before the call, so an activation nested inside Awake can't run Awake
                    // a second time.
                    c->_awoken = true;
                    if (b) Awake(b);
                }
                // Awake may have switched enabled off and on, which already sent OnEnable.
                // _enableState is then true and prevents a second one.
                if (b && !b->IsDestroyed() && b->_enabled && !b->_enableState && go->_activeInHierarchy) Enable(b);
            }
        }
        ChildSnapshot kids(go->_transform);
        for (size_t i = 0; i < kids.size(); ++i) {
            if (!go->_activeInHierarchy) return;
            Transform* t = kids[i];
            if (t->IsDestroyed() || t->_parent != go->_transform) continue;
            // A child that is itself switched off keeps its whole branch asleep.
            if (t->gameObject()->_activeSelf) Activate(t->gameObject());
        }
    }

    static void Deactivate(GameObject* go) {
        if (!go->_activeInHierarchy) return;
        // The flag drops before the handlers run, so OnDisable already finds the object inactive.
        go->_activeInHierarchy = false;
        {
            ComponentSnapshot comps(go);
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i];
                if (c->IsDestroyed()) continue;
                if (Behaviour* b = AsBehaviour(c)) {
                    if (b->_enableState) Disable(b);
                    // Stays outside the enabled test, because Disable on its own doesn't stop
                    // routines.
                    Routines::StopOwnedBy(b);
                }
            }
        }
        ChildSnapshot kids(go->_transform);
        for (size_t i = 0; i < kids.size(); ++i) {
            Transform* t = kids[i];
            if (t->IsDestroyed() || t->_parent != go->_transform) continue;
            Deactivate(t->gameObject());
        }
    }

    static void UpdateActive(GameObject* go) {
        const bool should = go->_activeSelf && ParentActive(go);
        if (should && !go->_activeInHierarchy) {
            Activate(go);
        } else if (!should && go->_activeInHierarchy) {
            Deactivate(go);
        }
    }

    // Lists an object before its children, so DestroyObject sends OnDestroy from the top down.
    static void Collect(GameObject* go, std::vector<GameObject*>& out) {
        out.push_back(go);
        for (Transform* c : go->_transform->_children) Collect(c->gameObject(), out);
    }

    // Fills the gap with the last object, which is quick but keeps no order in the store. When
    // index 1 of 5 leaves, the object at 4 moves to 1 and its _worldIndex must follow.
    static void TakeOwnership(GameObject* go) {
        auto& objs = W().objects;
        const size_t i = go->_worldIndex;
        std::unique_ptr<GameObject> owned = std::move(objs[i]);
        if (i != objs.size() - 1) {
            objs[i] = std::move(objs.back());
            objs[i]->_worldIndex = i;
        }
        objs.pop_back();
        W().trashObjects.push_back(std::move(owned));
    }

    // Detaches the subtree, runs its handlers and only then marks it destroyed, so Refs into it
    // still work inside OnDisable and OnDestroy. _destroying stops a handler that destroys part of
    // the same subtree from starting a second pass.
    static void DestroyObject(GameObject* go) {
        if (go->IsDestroyed() || go->_destroying) return;
        Transform* t = go->_transform;
        if (t->_parent) {
            t->_parent->RemoveChild(t);
            t->_parent = nullptr;
            t->MarkWorldDirty();
        } else {
            World::RemoveRoot(go);
        }
        std::vector<GameObject*> subtree;
        Collect(go, subtree);
        for (GameObject* o : subtree) o->_destroying = true;
        Deactivate(go);
        for (GameObject* o : subtree) {
            ComponentSnapshot comps(o);
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i];
                if (c->IsDestroyed()) continue;
                Behaviour* b = AsBehaviour(c);
                // A behaviour that never woke gets no OnDestroy.
                if (b && c->_awoken) OnDestroy(b);
            }
        }
        for (GameObject* o : subtree) {
            for (auto& c : o->_components) {
                // Deactivate returns early for an inactive object, and an OnDestroy handler may
                // have started a routine since, so routines are stopped here as well.
                if (Behaviour* b = AsBehaviour(c.get())) Routines::StopOwnedBy(b);
                c->MarkDestroyed();
            }
            o->MarkDestroyed();
            TakeOwnership(o);
        }
        W().destroyedSinceFree = true;
    }

    static bool IsAwake(const Behaviour* b) { return b->_awoken; }

    // Newcomers wait in their own list, so the one being walked doesn't shift when a handler adds
    // a component. With orders 0, 0, 10 in place, a newcomer of order 0 goes to index 2.
    static void MergeNew() {
        auto& w = W();
        if (w.newBehaviours.empty()) return;
        for (Behaviour* b : w.newBehaviours) {
            if (b->IsDestroyed()) continue;
            b->_order = b->ExecutionOrder();
            // Creation order rises, so a newcomer goes after everything of its own order.
            auto it = std::upper_bound(w.behaviours.begin(), w.behaviours.end(), b->_order,
                                       [](int order, const Behaviour* x) { return order < x->_order; });
            w.behaviours.insert(it, b);
        }
        w.newBehaviours.clear();
    }

    static void DestroyComponent(Component* c) {
        if (c->IsDestroyed()) return;
        GameObject* go = c->_gameObject;
        // The transform holds the object's place in the hierarchy, and ReplaceTransform counts on
        // finding one at component index 0.
        if (c == go->_transform) {
            Debug::LogError("Can't destroy the Transform of '" + go->name() + "'; destroy the object instead.");
            return;
        }
        Behaviour* b = AsBehaviour(c);
        if (b) {
            if (b->_enableState) Disable(b);
            // OnDisable may have destroyed c itself. The inner call has then sent OnDestroy and
            // moved c to the trash, so this one must stop.
            if (c->_awoken && !c->IsDestroyed()) OnDestroy(b);
            Routines::StopOwnedBy(b);
        }
        if (c->IsDestroyed()) return;
        c->MarkDestroyed();
        auto& list = go->_components;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // The component leaves its object now, but its memory stays, so a handler still
            // running on it keeps a valid this.
            W().trashComponents.push_back(std::move(*it));
            list.erase(it);
        }
        W().destroyedSinceFree = true;
    }
};

// The object has no behaviours yet, so its active flag is set directly and no handler has to run.
// A child copies the flag from its parent; a root starts inactive only while its own scene is
// being built. A destroyed parent is ignored and the object becomes a root.
GameObject* World::NewObject(std::string name, Transform* parent) {
    auto& w = W();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->_worldIndex = w.objects.size();
    w.objects.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    t->_gameObject = go;
    t->_seq = w.nextSeq++;
    t->_awoken = true;
    go->_transform = t.get();
    // The transform goes in first and stays at index 0, which ReplaceTransform relies on.
    go->_components.push_back(std::move(t));
    if (parent && IsAlive(parent)) {
        go->_transform->LinkParent(parent, -1);
        go->_activeInHierarchy = parent->gameObject()->activeInHierarchy();
    } else {
        Scene* scene = SceneManager::SceneForNewObjects();
        go->_scene = scene;
        if (scene) AddRoot(scene, go);
        go->_activeInHierarchy = w.buildDepth == 0 || scene != w.buildScene;
    }
    return go;
}

// On an inactive object the component only joins the list and Activate wakes it later. Otherwise
// Awake and OnEnable run before this returns, so the component handed back may already be
// destroyed, though its memory lasts until FreeDestroyed.
Component* World::Attach(GameObject* go, std::unique_ptr<Component> component) {
    auto& w = W();
    Component* c = component.get();
    c->_gameObject = go;
    c->_seq = w.nextSeq++;
    go->_components.push_back(std::move(component));
    Behaviour* b = AsBehaviour(c);
    if (b) w.newBehaviours.push_back(b);
    if (go->_activeInHierarchy && !go->IsDestroyed()) {
        c->_awoken = true;
        if (b) {
            WorldAccess::Awake(b);
            if (!b->IsDestroyed() && b->_enabled && !b->_enableState && go->_activeInHierarchy) WorldAccess::Enable(b);
        }
    }
    return c;
}

// Swaps the transform without calling behaviour handlers. Pointers to the old one must be
// redirected in the children, the parent's list, the object and component slot 0. A scene's root
// list needs no change, since it holds GameObjects.
void World::ReplaceTransform(GameObject* go, std::unique_ptr<Transform> fresh) {
    Transform* old = go->_transform;
    Transform* t = fresh.get();
    t->_gameObject = go;
    t->_seq = W().nextSeq++;
    t->_awoken = true;
    t->_localPosition = old->_localPosition;
    t->_localRotation = old->_localRotation;
    t->_localScale = old->_localScale;
    t->_parent = old->_parent;
    t->_siblingIndex = old->_siblingIndex;
    t->_children = std::move(old->_children);
    old->_children.clear();
    for (Transform* c : t->_children) c->_parent = t;
    if (t->_parent) {
        for (Transform*& sibling : t->_parent->_children)
            if (sibling == old) sibling = t;
        ++t->_parent->_childrenVersion;
    }
    // The old transform stays in memory until FreeDestroyed, so its links into the live tree are
    // cut here.
    old->_parent = nullptr;
    old->MarkDestroyed();
    go->_transform = t;
    W().trashComponents.push_back(std::move(go->_components[0]));
    go->_components[0] = std::move(fresh);
    W().destroyedSinceFree = true;
    t->MarkWorldDirty();
}

void World::SetActive(GameObject* go, bool value) {
    if (go->_activeSelf == value) return;
    go->_activeSelf = value;
    // The child list is unchanged, yet its version rises, so code that compares versions also
    // notices a child switched on or off.
    if (Transform* parent = go->_transform->_parent) ++parent->_childrenVersion;
    // A dying object records the switch but goes no further; otherwise its handlers could wake in
    // the middle of destruction.
    if (go->IsDestroyed() || go->_destroying) return;
    WorldAccess::UpdateActive(go);
}

void World::SetEnabled(Behaviour* b, bool value) {
    if (b->_enabled == value) return;
    b->_enabled = value;
    GameObject* go = b->gameObject();
    // Before Awake only the flag is stored; Attach or Activate reads it when the behaviour wakes.
    if (!go || b->IsDestroyed() || !b->_awoken) return;
    if (value && go->_activeInHierarchy && !b->_enableState) {
        WorldAccess::Enable(b);
    } else if (!value && b->_enableState) {
        WorldAccess::Disable(b);
    }
}

// The order of steps matters: the world pose is read before the links change, the local pose is
// solved against the new parent, and activity is settled after that because it depends on the new
// parent too.
void World::SetParent(Transform* child, Transform* parent, bool worldPositionStays) {
    if (child->IsDestroyed()) return;
    if (parent && !IsAlive(parent)) parent = nullptr;
    if (parent == child->_parent) return;
    // Such a link would close a loop, and recursive walks like Collect would never end.
    if (parent && (parent == child || parent->IsChildOf(child))) {
        Debug::LogError("Can't make '" + child->name() + "' a child of its own descendant '" + parent->name() + "'.");
        return;
    }
    GameObject* go = child->gameObject();
    Vector3 worldPos, worldScale;
    Quaternion worldRot;
    if (worldPositionStays) {
        worldPos = child->position();
        worldRot = child->rotation();
        worldScale = child->lossyScale();
    }
    // Read before RemoveRoot clears _scene, so a child that loses its parent becomes a root of the
    // scene it was already in.
    Scene* scene = go->scene();
    if (child->_parent) {
        child->_parent->RemoveChild(child);
        child->_parent = nullptr;
    } else {
        RemoveRoot(go);
    }
    if (parent) {
        child->LinkParent(parent, -1);
    } else {
        go->_scene = scene;
        if (scene) AddRoot(scene, go);
    }
    child->MarkWorldDirty();
    if (worldPositionStays) {
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // A parent scaled to 0 on an axis gives a local scale of 0 there instead of infinity
            // or NaN. Otherwise world scale 1 under parent scale 2 becomes 0.5.
            auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            child->_localScale =
                Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z));
            child->_localRotation = Quaternion::Inverse(parent->rotation()) * worldRot;
            child->_localPosition = parent->InverseTransformPoint(worldPos);
        } else {
            child->_localScale = worldScale;
            child->_localRotation = worldRot;
            child->_localPosition = worldPos;
        }
        // The local values were written directly, so world values cached since the relink have to
        // be dropped again.
        child->MarkWorldDirty();
    }
    // Objects of a scene being built stay inactive until the build ends (ParentActive).
    WorldAccess::UpdateActive(go);
    child->OnParentChanged();
}

void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        WorldAccess::DestroyObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        WorldAccess::DestroyComponent(c);
    }
}

void World::DestroyAfter(Object* object, double seconds) {
    if (!object || object->IsDestroyed()) return;
    W().delayed.push_back({Ref<Object>(object), seconds, Time::timeAsDouble(), Time::frameCount()});
}

void World::MarkDontDestroyOnLoad(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    go->_dontDestroyOnLoad = true;
    // A child gets the flag but stays in place under its parent; only a root changes scene.
    if (!go->_transform->_parent) MoveRoot(go, SceneManager::GetPersistentScene());
}

void World::BeginBuild(Scene* scene) {
    // Must be paired with EndBuild. Until the depth is back at 0, new roots of the scene being
    // built start inactive.
    ++W().buildDepth;
    W().buildScene = scene;
}

void World::EndBuild() {
    auto& w = W();
    Scene* scene = w.buildScene;
    if (--w.buildDepth > 0) return;
    // Cleared before the walk, so objects that an Awake handler creates in this scene are active
    // at once.
    w.buildScene = nullptr;
    if (!scene) return;
    // Works on a copy, because Awake may add, move or destroy roots. The test in the loop skips
    // those that died, were switched off or left the scene meanwhile.
    std::vector<GameObject*> roots = scene->_roots;
    for (GameObject* go : roots) {
        if (!go->IsDestroyed() && go->_activeSelf && go->scene() == scene) WorldAccess::Activate(go);
    }
}

bool World::isBuilding() { return W().buildDepth > 0; }
Scene* World::buildScene() { return W().buildScene; }

void World::RunStartPhase() {
    auto& q = W().startQueue;
    if (q.empty()) return;
    const int frame = Time::frameCount();
    const size_t n = q.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = q[i];
        if (b->IsDestroyed() || !b->_enableState || b->_started) {
            // Lets a behaviour that was disabled before its Start queue again when it is
            // re-enabled.
            b->_startQueued = false;
            continue;
        }
        // A behaviour enabled in frame 7 starts in frame 8: during frame 7 the test 7 >= 7 holds
        // and its entry stays queued.
        if (b->_eligibleFrame >= frame) {
            q[kept++] = b;
            continue;
        }
        b->_startQueued = false;
        // Set before the call, so a Start that throws, or toggles its own behaviour, isn't run
        // again.
        b->_started = true;
        CallHandler(b, "Start", [b] { b->Start(); });
    }
    q.erase(q.begin() + static_cast<std::ptrdiff_t>(kept), q.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::RunUpdatePhase() {
    WorldAccess::MergeNew();
    auto& list = W().behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Tested right before the call, so an earlier Update can silence a later behaviour within
        // the same pass.
        if (b->_started && b->_enableState && !b->IsDestroyed()) CallHandler(b, "Update", [b] { b->Update(); });
    }
}

void World::RunLatePhase() {
    // New behaviours aren't merged here. One created during this frame's updates hasn't started,
    // so the walk would skip it anyway.
    auto& list = W().behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b->_started && b->_enableState && !b->IsDestroyed()) CallHandler(b, "LateUpdate", [b] { b->LateUpdate(); });
    }
}

void World::ProcessDelayedDestroys() {
    auto& d = W().delayed;
    if (d.empty()) return;
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    // Collect first: destroying runs handlers that may schedule more.
    std::vector<Object*> due;
    d.erase(std::remove_if(d.begin(), d.end(),
                           [&](const DelayedDestroy& x) {
                               Object* o = x.target.Get();
                               if (!o) return true;
                               // The frame test holds back a request made in this frame, even one
                               // of zero seconds. The small tolerance covers rounding: ten steps
                               // of 0.1 add up to slightly less than 1.0 and still count as a full
                               // second.
                               if (x.frame < frame && now - x.since >= x.seconds - 1e-9) {
                                   due.push_back(o);
                                   return true;
                               }
                               return false;
                           }),
            d.end());
    // Destroying one target may take others in due with it. Their memory is still held, and
    // Destroy returns at once for them.
    for (Object* o : due) World::Destroy(o);
}

namespace {
// Reaches disabled behaviours and those not yet started as well, unlike the update walk: being
// awake on an active object is enough.
template <class F>
void ForEachAwakeActive(F&& send) {
    WorldAccess::MergeNew();
    auto& list = W().behaviours;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b->IsDestroyed() && WorldAccess::IsAwake(b) && b->gameObject()->activeInHierarchy()) send(b);
    }
}
}  // namespace

void World::SendApplicationPause(bool paused) {
    ForEachAwakeActive([paused](Behaviour* b) {
        CallHandler(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    });
}

void World::SendApplicationFocus(bool focused) {
    ForEachAwakeActive([focused](Behaviour* b) {
        CallHandler(b, "OnApplicationFocus", [b, focused] { b->OnApplicationFocus(focused); });
    });
}

void World::FreeDestroyed() {
    auto& w = W();
    Routines::Sweep();
    if (!w.destroyedSinceFree) return;
    w.destroyedSinceFree = false;
    // The lists are swept first, because reading the destroyed flag needs memory that is released
    // further down.
    auto gone = [](const Behaviour* b) { return b->IsDestroyed(); };
    w.behaviours.erase(std::remove_if(w.behaviours.begin(), w.behaviours.end(), gone), w.behaviours.end());
    w.newBehaviours.erase(std::remove_if(w.newBehaviours.begin(), w.newBehaviours.end(), gone), w.newBehaviours.end());
    w.startQueue.erase(std::remove_if(w.startQueue.begin(), w.startQueue.end(), gone), w.startQueue.end());
    // Destructors may not reach other objects; move the trash out first so nothing re-enters it.
    auto objects = std::move(w.trashObjects);
    auto components = std::move(w.trashComponents);
    w.trashObjects.clear();
    w.trashComponents.clear();
    // Loose components go before the trashed objects, so an object freed in this call still exists
    // while they are destroyed.
    components.clear();
    objects.clear();
}

void World::MoveRoot(GameObject* root, Scene* to) {
    if (root->_transform->_parent) return;
    // RemoveRoot finds the list through the old _scene and then clears it, so the new scene can be
    // set only afterwards.
    RemoveRoot(root);
    root->_scene = to;
    if (to) AddRoot(to, root);
}

void World::RemoveRoot(GameObject* root) {
    Scene* s = root->_scene;
    if (!s) return;
    auto& r = s->_roots;
    const auto at = static_cast<size_t>(root->_transform->_siblingIndex);
    // The stored index finds the slot without a search, and the comparison keeps a different root
    // from being erased. When index 1 of 4 roots leaves, the last two are renumbered from 2 and 3
    // to 1 and 2.
    if (at < r.size() && r[at] == root) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(at));
        Transform::Renumber(r, at, [](GameObject* go) { return go->_transform; });
    }
    root->_scene = nullptr;
}

void World::AddRoot(Scene* scene, GameObject* root) {
    root->_transform->_siblingIndex = static_cast<int>(scene->_roots.size());
    scene->_roots.push_back(root);
}

int World::liveObjectCount() { return static_cast<int>(W().objects.size()); }

// Empties the world without sending OnDisable or OnDestroy. The Behaviour lists are cleared first
// since they point into the objects, and the live objects are all marked destroyed before the
// first one is freed.
void World::Reset() {
    auto& w = W();
    Routines::Reset();
    w.behaviours.clear();
    w.newBehaviours.clear();
    w.startQueue.clear();
    w.delayed.clear();
    w.buildDepth = 0;
    w.buildScene = nullptr;
    for (auto& o : w.objects) {
        for (auto& c : o->_components) c->MarkDestroyed();
        o->MarkDestroyed();
    }
    auto objects = std::move(w.objects);
    auto trash = std::move(w.trashObjects);
    auto comps = std::move(w.trashComponents);
    w.objects.clear();
    w.trashObjects.clear();
    w.trashComponents.clear();
    comps.clear();
    trash.clear();
    objects.clear();
    w.destroyedSinceFree = false;
    g_componentScratch.clear();
    g_childScratch.clear();
}

}  // namespace Engine
