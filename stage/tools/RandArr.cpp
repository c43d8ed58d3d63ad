/*
 * Fills index with 0 to maxLength - 1 and shuffles it by swaps alone, so each number stays in it
 * exactly once.
 */
#include "stage/tools/RandArr.h"

#include <algorithm>
#include <utility>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"

void RandArr::Init() {
    // Without this a second Init would append to the old pool.
    index.clear();
    for (int32_t i = 0; i < maxLength; ++i) index.push_back(i);
    for (int32_t i = 0; i < maxLength; ++i) {
        const int32_t r = Engine::Random::Range(0, maxLength);
        if (r != i) std::swap(index[i], index[r]);
    }
}

// With index {2, 0, 1}, item 0 gives 1.
int32_t RandArr::GetItemIndex(int32_t item) const {
    const auto it = std::find(index.begin(), index.end(), item);
    return it == index.end() ? -1 : static_cast<int32_t>(it - index.begin());
}

void RandArr::RegisterType(Engine::TypeRegistry& registry) {
    registry.Register<RandArr>("RandArr").Base<Engine::Behaviour>().Field("maxLength", &RandArr::maxLength);
}
