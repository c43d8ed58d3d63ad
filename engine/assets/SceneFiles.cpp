/*
 * Turns the JSON text of a scene or prefab into a ScenePlan, a flat list of nodes linked by index.
 * A compiler walks the tree once, adding nodes, component values and object blocks, and expands
 * each prefab instance in place, while references to other objects are noted as pending. They are
 * resolved to node and component indexes after the walk, since a path may name an object that
 * comes later. Faults are gathered in one list, and a single one is enough to withhold the plan.
 * Parsed prefab documents and registered block readers outlive a compile.
 */
#include "engine/assets/SceneFiles.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/JsonFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

using nlohmann::json;

constexpr const char* PREFAB_EXTENSION = ".prefab.json";

// Either doc or error is set, never both. error is worded to follow the prefab's path in a
// message, as in "prefab 'Prefabs/canvas' not found".
struct Document {
    std::shared_ptr<const json> doc;
    std::string error;
};

struct FileState {
    std::map<std::string, SceneFiles::BlockReader, std::less<>> blocks;
    std::map<std::string, Document, std::less<>> prefabs;
};

FileState& F() {
    static FileState f;
    return f;
}

// Failures are cached as well, so a missing prefab is looked up once and stays missing until
// ClearCache. The reference it returns stays good while nested prefabs are added, since a std::map
// doesn't move its entries, and Instance compiles from it while that happens.
const Document& PrefabDocument(const std::string& path) {
    auto& cache = F().prefabs;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Document d;
    auto text = Resources::ReadAssetFile(path + PREFAB_EXTENSION);
    if (!text) {
        d.error = "not found";
    } else if (auto parsed = ParseJsonFile(*text, d.error)) {
        d.doc = std::make_shared<const json>(std::move(*parsed));
    } else {
        d.error = "not valid JSON: " + d.error;
    }
    return cache.emplace(path, std::move(d)).first->second;
}

// Gives at least one part, even for an empty path: "" gives one empty part, "a/b" gives a and b.
// Resolve reads parts[0] on the strength of that.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Compiles one document into a plan and an error list that outlive it. Call Scene or Prefab once
// per compiler: either takes scope 0 for the document itself. Methods that make an object return
// its node index, or -1 when they report a fault and make none. Nodes are passed around by index,
// which stays right as the list grows, where a reference might not.
class Compiler {
public:
    Compiler(ScenePlan& plan, std::vector<std::string>& errors) : _plan(plan), _errors(errors) {}

    void Scene(const json& doc, const std::string& file) {
        _scopes.push_back({});
        ReadContext ctx = Context(file, "", 0);
        if (!doc.is_object()) return ctx.Error("a scene file holds {\"objects\": [...]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") ctx.Error("unknown key '" + it.key() + "'");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array()) return ctx.Error("a scene file holds {\"objects\": [...]}");
        for (const json& o : *objects) Object(o, -1, 0, file, "");
        // Taken after the walk, so instances among the roots count under the names the scene gave
        // them.
        for (int r : _plan.roots) {
            _scopes[0].tops.push_back(r);
            _scopes[0].topNames.push_back(_plan.nodes[static_cast<size_t>(r)].name);
        }
        Resolve();
    }

    void Prefab(const json& doc, const std::string& file) {
        _scopes.push_back({});
        const int root = PrefabRoot(doc, -1, 0, file);
        if (root >= 0) {
            _scopes[0].tops.push_back(root);
            _scopes[0].topNames.push_back(_plan.nodes[static_cast<size_t>(root)].name);
        }
        Resolve();
    }

private:
    // Where the paths of one document may start: tops[i] goes by topNames[i], which can differ
    // from its node's name once an instance renames it.
    struct Scope {
        std::vector<int> tops;
        std::vector<std::string> topNames;
    };

    ReadContext Context(const std::string& file, const std::string& objectPath, int scope) {
        ReadContext ctx(_errors, _references);
        ctx.file = file;
        ctx.objectPath = objectPath;
        ctx.scope = scope;
        return ctx;
    }

    // Appends, so a parent's index is always lower than its children's, and children keep the
    // order of the file. A parent of -1 makes a root.
    int NewNode(const std::string& name, int parent) {
        const int index = static_cast<int>(_plan.nodes.size());
        _plan.nodes.push_back({});
        _plan.nodes.back().name = name;
        _plan.nodes.back().parent = parent;
        if (parent >= 0) {
            _plan.nodes[static_cast<size_t>(parent)].children.push_back(index);
        } else {
            _plan.roots.push_back(index);
        }
        return index;
    }

    static std::string Join(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }

    // The root object of a prefab document, compiled into `scope` under `parent`.
    int PrefabRoot(const json& doc, int parent, int scope, const std::string& file) {
        ReadContext ctx = Context(file, "", scope);
        if (!doc.is_object() || !doc.contains("root")) {
            ctx.Error("a prefab file holds {\"root\": {...}}");
            return -1;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "root") ctx.Error("unknown key '" + it.key() + "'");
        // The empty parent path starts object paths anew, so faults inside a prefab name its own
        // file and count from its root.
        return Object(doc["root"], parent, scope, file, "");
    }

    // A node is made only once the name is known, so an object without one leaves nothing behind
    // and its children aren't looked at. One with a "prefab" key goes to Instance, where a name is
    // optional.
    int Object(const json& j, int parent, int scope, const std::string& file, const std::string& parentPath) {
        ReadContext ctx = Context(file, parentPath, scope);
        if (!j.is_object()) {
            ctx.Error("expected an object, got " + ReadContext::Describe(j));
            return -1;
        }
        if (j.contains("prefab")) return Instance(j, parent, scope, file, parentPath);
        auto name = j.find("name");
        if (name == j.end() || !name->is_string()) {
            ctx.Error("an object needs a \"name\" text");
            return -1;
        }
        const std::string path = Join(parentPath, name->get<std::string>());
        ctx.objectPath = path;
        const int node = NewNode(name->get<std::string>(), parent);
        // Held back until the object's own keys are read, so its faults come before its
        // children's; json walks keys in sorted order, which puts "children" before "components".
        const json* children = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "name") continue;
            if (key == "children") {
                children = &it.value();
            } else if (key == "components") {
                Components(it.value(), node, ctx);
            } else if (!Common(key, it.value(), node, ctx)) {
                ctx.Error("unknown key '" + key + "'");
            }
        }
        if (children) Children(*children, node, scope, file, path, ctx);
        return node;
    }

    // Keys an object and a prefab instance share.
    bool Common(const std::string& key, const json& v, int node, ReadContext& ctx) {
        auto n = [&]() -> ScenePlan::Node& { return _plan.nodes[static_cast<size_t>(node)]; };
        if (key == "active") {
            if (v.is_boolean())
                n().active = v.get<bool>();
            else
                ctx.Error("\"active\": expected true or false, got " + ReadContext::Describe(v));
        } else if (key == "layer") {
            // The range is checked on the wide value before narrowing: 4294967296 is refused,
            // where an int could wrap to 0. 3.0 is refused too, as it isn't stored as an integer.
            if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < 32)
                n().layer = v.get<int>();
            else
                ctx.Error("\"layer\": expected an integer 0..31, got " + ReadContext::Describe(v));
        } else if (key == "tag") {
            if (v.is_string())
                n().tag = v.get<std::string>();
            else
                ctx.Error("\"tag\": expected a text, got " + ReadContext::Describe(v));
        } else if (key == "transform") {
            TransformBlock(v, node, ctx);
        } else if (auto block = F().blocks.find(key); block != F().blocks.end()) {
            ObjectSetter setter;
            auto at = ctx.Member(key);
            // The setter is only stored here, for the plan to use. A reader that returns false
            // must have reported why, since nothing is added to the errors here.
            if (block->second(v, ctx, setter) && setter) n().blocks.push_back(std::move(setter));
        } else {
            return false;
        }
        return true;
    }

    void Children(const json& v, int node, int scope, const std::string& file, const std::string& path,
                  ReadContext& ctx) {
        if (!v.is_array()) return ctx.Error("\"children\": expected a list, got " + ReadContext::Describe(v));
        for (const json& c : v) Object(c, node, scope, file, path);
    }

    // Only the keys given are written, so an instance that sets just a position keeps the rotation
    // and scale of its prefab.
    void TransformBlock(const json& v, int node, ReadContext& ctx) {
        auto at = ctx.Member("transform");
        if (!v.is_object()) return ctx.Error("expected an object, got " + ReadContext::Describe(v));
        // Accepts lo to hi numbers and leaves the rest of out as the caller filled it: position
        // [3, 4] becomes (3, 4, 0), scale [3, 4] becomes (3, 4, 1). On false, out may be half
        // written, and callers drop it.
        auto floats = [](const json& a, float* out, size_t lo, size_t hi) {
            if (!a.is_array() || a.size() < lo || a.size() > hi) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (!a[i].is_number()) return false;
                out[i] = a[i].get<float>();
            }
            return true;
        };
        for (auto it = v.begin(); it != v.end(); ++it) {
            auto& n = _plan.nodes[static_cast<size_t>(node)];
            const json& x = it.value();
            auto part = ctx.Member("." + it.key());
            if (it.key() == "position") {
                float f[3] = {0, 0, 0};
                if (floats(x, f, 2, 3))
                    n.position = Vector3(f[0], f[1], f[2]);
                else
                    ctx.Error("expected [x, y] or [x, y, z], got " + ReadContext::Describe(x));
            } else if (it.key() == "rotation") {
                float f[3] = {0, 0, 0};
                // A single number turns about z, so 90 means the same as [0, 0, 90]; a list needs
                // all three.
                if (x.is_number())
                    n.rotation = Quaternion::Euler(0, 0, x.get<float>());
                else if (floats(x, f, 3, 3))
                    n.rotation = Quaternion::Euler(f[0], f[1], f[2]);
                else
                    ctx.Error("expected an angle in degrees or [x, y, z], got " + ReadContext::Describe(x));
            } else if (it.key() == "scale") {
                float f[3] = {1, 1, 1};
                if (x.is_number())
                    n.scale = Vector3(x.get<float>(), x.get<float>(), x.get<float>());
                else if (floats(x, f, 2, 3))
                    n.scale = Vector3(f[0], f[1], f[2]);
                else
                    ctx.Error("expected a number, [x, y] or [x, y, z], got " + ReadContext::Describe(x));
            } else {
                ctx.Error("unknown key");
            }
        }
    }

    // List order is kept and matters: overrides count components by it and references take the
    // first that fits. A faulty component is left out, but the rest are still checked.
    void Components(const json& v, int node, ReadContext& ctx) {
        if (!v.is_array()) return ctx.Error("\"components\": expected a list, got " + ReadContext::Describe(v));
        for (size_t i = 0; i < v.size(); ++i) {
            ScenePlan::ComponentPlan part{nullptr, true, {}};
            if (ComponentBlock(v[i], part, ctx))
                _plan.nodes[static_cast<size_t>(node)].components.push_back(std::move(part));
        }
    }

    bool ComponentBlock(const json& v, ScenePlan::ComponentPlan& part, ReadContext& ctx) {
        if (!v.is_object() || !v.contains("type") || !v["type"].is_string()) {
            ctx.Error("a component needs a \"type\" text, got " + ReadContext::Describe(v));
            return false;
        }
        const std::string& typeName = v["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) {
            ctx.Error("unknown component type '" + typeName + "'");
            return false;
        }
        if (type->type == typeid(Transform)) {
            ctx.Error("Transform is set by the \"transform\" block, not as a component");
            return false;
        }
        if (!type->create) {
            ctx.Error("component type '" + typeName + "' can't be created (abstract)");
            return false;
        }
        part.type = type;
        return ComponentValues(v, part, ctx, true);
    }

    // "enabled" and "fields" of a component block or an override; `isNew` allows "type".
    bool ComponentValues(const json& v, ScenePlan::ComponentPlan& part, ReadContext& ctx, bool isNew) {
        auto at = ctx.Member(part.type->name);
        bool ok = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" && isNew) continue;
            if (key == "enabled") {
                if (it->is_boolean()) {
                    part.enabled = it->get<bool>();
                } else {
                    ctx.Error("\"enabled\": expected true or false, got " + ReadContext::Describe(*it));
                    ok = false;
                }
            } else if (key == "fields") {
                // Fields stands first so that it runs even when ok is already false.
                ok = Fields(*it, part, ctx) && ok;
            } else if (isNew) {
                // For an override these keys were judged by Override, so they are passed over
                // here.
                ctx.Error("unknown key '" + key + "'");
                ok = false;
            }
        }
        return ok;
    }

    bool Fields(const json& v, ScenePlan::ComponentPlan& part, ReadContext& ctx) {
        if (!v.is_object()) {
            ctx.Error("\"fields\": expected an object, got " + ReadContext::Describe(v));
            return false;
        }
        bool ok = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const FieldInfo* field = part.type->FindField(it.key());
            if (!field) {
                ctx.Error("unknown field '" + it.key() + "'");
                ok = false;
                continue;
            }
            auto at = ctx.Member("." + it.key());
            const ValueCodec* codec = ValueCodecs::Find(field->type);
            if (!codec) {
                ctx.Error("no value codec for the field's type " + ShortTypeName(field->type));
                ok = false;
                continue;
            }
            ValueSetter setter;
            // No message is added here: a codec that returns false has to report through ctx.
            // Without that the component would drop out of a plan that still counts as free of
            // faults.
            if (codec->read(it.value(), ctx, setter)) {
                part.fields.push_back({field, std::move(setter)});
            } else {
                ok = false;
            }
        }
        return ok;
    }

    // Compiles the prefab's tree right under parent, in a scope of its own, then lays the
    // instance's name, keys, overrides and extra children over it. Keys write to the prefab's root
    // node, so they replace what the prefab set there.
    int Instance(const json& j, int parent, int scope, const std::string& file, const std::string& parentPath) {
        ReadContext ctx = Context(file, parentPath, scope);
        const json& prefab = j["prefab"];
        if (!prefab.is_string()) {
            ctx.Error("\"prefab\": expected a resource path, got " + ReadContext::Describe(prefab));
            return -1;
        }
        const std::string path = prefab.get<std::string>();
        // Only prefabs still being compiled are listed, so the same one may be used twice side by
        // side. In a scene that uses A, with A holding B and B holding A, the stack is A, B when A
        // comes up again.
        if (std::find(_prefabStack.begin(), _prefabStack.end(), path) != _prefabStack.end()) {
            ctx.Error("prefab '" + path + "' includes itself");
            return -1;
        }
        const Document& doc = PrefabDocument(path);
        if (!doc.doc) {
            ctx.Error("prefab '" + path + "' " + doc.error);
            return -1;
        }
        // Kept as an index, because nested instances add scopes while this one compiles.
        const int own = static_cast<int>(_scopes.size());
        _scopes.push_back({});
        _prefabStack.push_back(path);
        const int root = PrefabRoot(*doc.doc, parent, own, path + PREFAB_EXTENSION);
        // Popped before the check below; a path left on the stack would make its next use look
        // like a loop.
        _prefabStack.pop_back();
        if (root < 0) return -1;
        _scopes[static_cast<size_t>(own)].tops.push_back(root);
        // The name is taken before the instance can change it. With a root Button renamed to Play,
        // the prefab's own "Button/Label" still resolves, while the scene says "Play/Label".
        _scopes[static_cast<size_t>(own)].topNames.push_back(_plan.nodes[static_cast<size_t>(root)].name);

        if (auto name = j.find("name"); name != j.end()) {
            if (name->is_string())
                _plan.nodes[static_cast<size_t>(root)].name = name->get<std::string>();
            else
                ctx.Error("\"name\": expected a text, got " + ReadContext::Describe(*name));
        }
        const std::string instancePath = Join(parentPath, _plan.nodes[static_cast<size_t>(root)].name);
        ctx.objectPath = instancePath;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "prefab" || key == "name" || key == "children") continue;
            if (key == "overrides") {
                Overrides(it.value(), root, ctx);
            } else if (!Common(key, it.value(), root, ctx)) {
                ctx.Error("unknown key '" + key + "'");
            }
        }
        // Done after the overrides, so their paths match only objects of the prefab. The children
        // belong to the outer document and get its scope and file.
        if (auto children = j.find("children"); children != j.end())
            Children(*children, root, scope, file, instancePath, ctx);
        return root;
    }

    void Overrides(const json& v, int root, ReadContext& instance) {
        if (!v.is_array()) return instance.Error("\"overrides\": expected a list, got " + ReadContext::Describe(v));
        for (const json& o : v) {
            if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
                instance.Error("an override needs a \"path\" text (\"\" for the prefab's root)");
                continue;
            }
            const std::string& path = o["path"].get_ref<const std::string&>();
            // Paths count from below the root: "Panel/Label" starts at the root's child Panel. ""
            // is handled apart, since Split would turn it into a search for a child with an empty
            // name.
            const std::vector<int> found = path.empty() ? std::vector<int>{root} : Descend({root}, Split(path), 0);
            // A copy, so the object path of one override doesn't stay for the next. It keeps the
            // instance's scope, so references in the values start from the outer document's
            // objects.
            ReadContext ctx = instance;
            ctx.objectPath = path.empty() ? instance.objectPath : instance.objectPath + "/" + path;
            if (found.size() != 1) {
                ctx.Error(found.empty() ? "override path '" + path + "' matches no object of the prefab"
                                        : "override path '" + path + "' matches " + std::to_string(found.size()) +
                                              " objects of the prefab");
                continue;
            }
            Override(o, found[0], ctx);
        }
    }

    // Object keys and "add" are applied first, then the one component named by "component" is
    // changed. That one can thus be a component the same override has just added.
    void Override(const json& o, int node, ReadContext& ctx) {
        const bool hasComponent = o.contains("component");
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            if (key == "path" || key == "component" || key == "index" || key == "enabled" || key == "fields") continue;
            if (key == "add") {
                Components(it.value(), node, ctx);
            } else if (key == "name" || key == "children" || !Common(key, it.value(), node, ctx)) {
                ctx.Error("unknown key '" + key + "' in an override");
            }
        }
        if (!hasComponent) {
            if (o.contains("enabled") || o.contains("fields") || o.contains("index"))
                ctx.Error("\"enabled\", \"fields\" and \"index\" need a \"component\" to override");
            return;
        }
        if (!o["component"].is_string()) return ctx.Error("\"component\": expected a type name");
        const std::string& typeName = o["component"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) return ctx.Error("unknown component type '" + typeName + "'");
        int index = 0;
        if (o.contains("index")) {
            if (!o["index"].is_number_integer() || o["index"].get<long long>() < 0)
                return ctx.Error("\"index\": expected an integer >= 0");
            index = o["index"].get<int>();
        }
        auto& parts = _plan.nodes[static_cast<size_t>(node)].components;
        for (auto& part : parts) {
            // index goes down only at components for which IsA holds. Looking for B with index 1
            // among A, B, B: A is skipped uncounted, the first B takes index to 0, and the second
            // is the one.
            if (!part.type->IsA(type) || index-- > 0) continue;
            // Read into a scratch part so the prefab's own values stay first and the overrides win.
            ScenePlan::ComponentPlan extra{part.type, part.enabled, {}};
            // extra starts with the part's own enabled, so leaving out the key changes nothing; on
            // a fault the part stays as it was.
            if (ComponentValues(o, extra, ctx, false)) {
                part.enabled = extra.enabled;
                for (auto& f : extra.fields) part.fields.push_back(std::move(f));
            }
            return;
        }
        // The number is read from the file again because index has been counted down.
        ctx.Error("no " + typeName + (o.contains("index") ? " #" + std::to_string(o["index"].get<int>()) : "") +
                  " to override");
    }

    // The objects reached from `found` by following the child names parts[first], parts[first + 1], ...
    std::vector<int> Descend(std::vector<int> found, const std::vector<std::string>& parts, size_t first) const {
        // All matches are kept at each level, so two children of one name give two results and the
        // caller can refuse the path as ambiguous.
        for (size_t p = first; p < parts.size(); ++p) {
            std::vector<int> next;
            for (int f : found)
                for (int c : _plan.nodes[static_cast<size_t>(f)].children)
                    if (_plan.nodes[static_cast<size_t>(c)].name == parts[p]) next.push_back(c);
            found = std::move(next);
        }
        return found;
    }

    // Each path must lead to exactly one object; when a component is wanted, the first one on that
    // object that fits is taken.
    void Resolve() {
        // targets[i] belongs to _references[i]. Sizing it first keeps later places right when a
        // reference fails and is skipped.
        _plan.targets.assign(_references.size(), RefTarget{});
        for (size_t i = 0; i < _references.size(); ++i) {
            const PendingReference& r = _references[i];
            const Scope& scope = _scopes[static_cast<size_t>(r.scope)];
            std::vector<int> found;
            const auto parts = Split(r.path);
            for (size_t t = 0; t < scope.tops.size(); ++t)
                if (scope.topNames[t] == parts[0]) found.push_back(scope.tops[t]);
            found = Descend(std::move(found), parts, 1);
            if (found.empty()) {
                _errors.push_back(r.where + ": reference '" + r.path + "' does not resolve");
                continue;
            }
            if (found.size() > 1) {
                _errors.push_back(r.where + ": reference '" + r.path + "' matches " + std::to_string(found.size()) +
                                  " objects");
                continue;
            }
            RefTarget target{found[0], -1};
            if (r.component) {
                const auto& parts2 = _plan.nodes[static_cast<size_t>(found[0])].components;
                for (size_t k = 0; k < parts2.size() && target.component < 0; ++k)
                    if (parts2[k].type->IsA(r.component)) target.component = static_cast<int>(k);
                if (target.component < 0) {
                    _errors.push_back(r.where + ": '" + r.path + "' has no " + r.component->name);
                    continue;
                }
            }
            _plan.targets[i] = target;
        }
    }

    ScenePlan& _plan;
    std::vector<std::string>& _errors;
    std::vector<PendingReference> _references;
    // Scope 0 is the document, then comes one for each use of a prefab, so two uses resolve to
    // their own copies.
    std::vector<Scope> _scopes;
    std::vector<std::string> _prefabStack;
};

CompiledFile Finish(std::shared_ptr<ScenePlan> plan, std::vector<std::string> errors) {
    CompiledFile out;
    // A prefab used several times reports each fault once.
    std::set<std::string> seen;
    for (auto& e : errors)
        if (seen.insert(e).second) out.errors.push_back(std::move(e));
    // The plan comes back only with an empty error list, so callers can test the plan alone.
    if (out.errors.empty()) out.plan = std::move(plan);
    return out;
}

}  // namespace

CompiledFile SceneFiles::CompileScene(const std::string& text, const std::string& file) {
    std::string error;
    auto doc = ParseJsonFile(text, error);
    if (!doc) return {nullptr, {file + ": not valid JSON: " + error}};
    auto plan = std::make_shared<ScenePlan>();
    std::vector<std::string> errors;
    Compiler(*plan, errors).Scene(*doc, file);
    return Finish(std::move(plan), std::move(errors));
}

// A plan that comes back from here has exactly one root, which Prefab::name reads.
CompiledFile SceneFiles::CompilePrefab(const std::string& text, const std::string& file) {
    std::string error;
    auto doc = ParseJsonFile(text, error);
    if (!doc) return {nullptr, {file + ": not valid JSON: " + error}};
    auto plan = std::make_shared<ScenePlan>();
    std::vector<std::string> errors;
    Compiler(*plan, errors).Prefab(*doc, file);
    return Finish(std::move(plan), std::move(errors));
}

CompiledFile SceneFiles::CompileSceneFile(const std::string& relative) {
    auto text = Resources::ReadAssetFile(relative);
    if (!text) return {nullptr, {relative + ": can't be read"}};
    return CompileScene(*text, relative);
}

CompiledFile SceneFiles::CompilePrefabFile(const std::string& relative) {
    auto text = Resources::ReadAssetFile(relative);
    if (!text) return {nullptr, {relative + ": can't be read"}};
    return CompilePrefab(*text, relative);
}

void SceneFiles::RegisterObjectBlock(const std::string& key, BlockReader read) { F().blocks[key] = std::move(read); }

// Block readers stay. Resources::ClearCache and SetRoot don't reach this cache, so prefabs of an
// old root are used until this is called. Don't call it during a compile, which holds references
// into the cache.
void SceneFiles::ClearCache() { F().prefabs.clear(); }

}  // namespace Engine
