#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/CodecContext.h"
#include "engine/assets/ValueCodecs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class GameObject;
class Transform;
struct FieldInfo;
struct TypeInfo;

// Something an object block of a file sets up on its object before its components are added
// (the UI module's rectangle block).
using ObjectSetter = std::function<void(GameObject*, BuildContext&)>;

// A scene or prefab file, read and checked: everything a build needs, nothing left to fail.
struct ScenePlan {
    struct Field {
        const FieldInfo* field;
        ValueSetter set;
    };
    struct ComponentPlan {
        const TypeInfo* type;
        bool enabled = true;
        std::vector<Field> fields;  // in file order; prefab overrides come after and win
    };
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        bool active = true;
        int layer = 0;
        std::string tag = "Untagged";
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        Vector3 scale{1, 1, 1};
        std::vector<ObjectSetter> blocks;
        std::vector<ComponentPlan> components;
    };

    std::vector<Node> nodes;  // parents before children, in file order
    std::vector<int> roots;
    std::vector<RefTarget> targets;  // by reference index

    // Creates the objects and sets every value and reference. Meant to run while World holds
    // creation steps back (a scene build, or Instantiate); roots land where new roots go.
    std::vector<GameObject*> Build() const;
};

}  // namespace Engine
