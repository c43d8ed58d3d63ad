/*
 * Turns a checked plan into live objects in two passes. The first walks the nodes in order and
 * gives each one its object, transform values, blocks and components. The second runs the field
 * setters, which find reference targets through a BuildContext that points at this call's local
 * object and component tables. The objects of the root nodes are returned.
 */
#include "engine/assets/ScenePlan.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

std::vector<GameObject*> ScenePlan::Build() const {
    std::vector<GameObject*> objects(nodes.size());
    std::vector<std::vector<Component*>> components(nodes.size());
    BuildContext ctx;
    ctx.targets = &targets;
    ctx.objects = &objects;
    ctx.components = &components;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        // A parent's index must be lower than its child's, or objects[n.parent] would still be
        // null here.
        GameObject* go = n.parent < 0 ? GameObject::Create(n.name)
                                      : GameObject::Create(n.name, objects[static_cast<size_t>(n.parent)]->transform());
        objects[i] = go;
        if (!n.active) go->SetActive(false);
        go->layer = n.layer;
        go->tag = n.tag;
        Transform* t = go->transform();
        t->SetLocalPosition(n.position);
        t->SetLocalRotation(n.rotation);
        t->SetLocalScale(n.scale);
        for (const auto& block : n.blocks) block(go, ctx);
        components[i].reserve(n.components.size());
        for (const ComponentPlan& p : n.components) {
            Component* c = go->AttachComponent(p.type->create());
            if (!p.enabled && c->IsBehaviour()) static_cast<Behaviour*>(c)->SetEnabled(false);
            // Position k here has to match position k in the node's plan, because the second pass
            // and component references both look components up by it.
            components[i].push_back(c);
        }
    }
    // Values last: every reference target exists by now.
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (size_t k = 0; k < nodes[i].components.size(); ++k) {
            Component* c = components[i][k];
            ctx.current = c;
            for (const Field& f : nodes[i].components[k].fields) f.set(f.field->address(*c), ctx);
        }
    }
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (int r : roots) out.push_back(objects[static_cast<size_t>(r)]);
    return out;
}

}  // namespace Engine
