#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

// A shuffled pool of the indexes 0 to maxLength - 1; callers walk `index` in order for distinct
// indexes in a random order. The pool stays until the next Init.
class RandArr : public Engine::Behaviour {
public:
    int32_t maxLength = 0;
    std::vector<int32_t> index;

    // Each position in turn swaps with a random position of the whole pool.
    void Init();
    // Where `item` lies in the pool; -1 when it is not there.
    int32_t GetItemIndex(int32_t item) const;

    static void RegisterType(Engine::TypeRegistry& registry);
};
