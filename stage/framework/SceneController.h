#pragma once

#include <string>
#include <vector>

#include "modules/core/Singleton.h"

namespace Engine {
class TypeRegistry;
}

// The scenes visited through MoveScene, so the developer scene selector can step back.
class SceneController : public Tovix::Module::Core::PersistentSingleton<SceneController> {
public:
    // Last in, first out: the back of the list is the top.
    std::vector<std::string> stack;

    // Remembers the active scene, then loads `str`.
    void MoveScene(const std::string& str);
    // The last remembered scene again; nothing when none is left.
    void BackScene();

    static void RegisterType(Engine::TypeRegistry& registry);
};
