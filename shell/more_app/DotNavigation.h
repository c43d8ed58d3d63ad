#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Toggle;
class TypeRegistry;
}  // namespace Engine

namespace MoreApp {

// The row of page dots under the banner carousel.
class DotNavigation : public Engine::Behaviour {
public:
    // Hidden template; the live dots are copies of it beside it.
    Engine::Ref<Engine::Toggle> dotPrefab;

    // count dots, the first one lit.
    void Init(int count);
    // Lights exactly dot idx.
    void On(int idx);
    void Clear();

    const std::vector<Engine::Ref<Engine::Toggle>>& toggleList() const { return _toggleList; }

    static void RegisterType(Engine::TypeRegistry& registry);

private:
    std::vector<Engine::Ref<Engine::Toggle>> _toggleList;
};

}  // namespace MoreApp
