#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/ScenePlan.h"

namespace Engine {

// A file read and checked: a plan to build, or every fault found ("file: object path: what").
struct CompiledFile {
    std::shared_ptr<const ScenePlan> plan;  // null when there is any fault
    std::vector<std::string> errors;
};

// Scene files ({"objects": [...]}) and prefab files ({"root": {...}}): JSON trees of objects
//   {"name": "Button", "active": true, "layer": 5, "tag": "Untagged",
//    "transform": {"position": [0, 1], "rotation": 90, "scale": 2},
//    "components": [{"type": "Mover", "enabled": false, "fields": {"speed": 2, "target": {"ref": "Canvas/Goal"}}}],
//    "children": [...]}
// and prefab instances
//   {"prefab": "Prefabs/popup", "name": "Popup", "transform": {...},
//    "overrides": [{"path": "Panel/Label", "component": "Label", "fields": {"text": "hi"}},
//                  {"path": "Panel", "active": false}, {"path": "", "add": [{"type": "Mover"}]}],
//    "children": [...]}
// Reference paths name objects from a top object of their own file ("Canvas/Panel/Button"); a
// prefab's paths start at its root. Every fault is found in one pass; nothing is built from a file
// with a fault.
class SceneFiles {
public:
    static CompiledFile CompileScene(const std::string& text, const std::string& file);
    static CompiledFile CompilePrefab(const std::string& text, const std::string& file);
    // Reads a file under the assets folder by its path there ("Scenes/3.Home.scene.json").
    static CompiledFile CompileSceneFile(const std::string& relative);
    static CompiledFile CompilePrefabFile(const std::string& relative);

    // An extra object block (the UI module's "rect"): read at check time, applied to the object
    // before its components are added. Registering a key again replaces the reader.
    using BlockReader = std::function<bool(const nlohmann::json& value, ReadContext& ctx, ObjectSetter& setter)>;
    static void RegisterObjectBlock(const std::string& key, BlockReader read);

    // Prefab files are parsed once and kept; the engine reset clears them.
    static void ClearCache();
};

}  // namespace Engine
