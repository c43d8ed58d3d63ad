#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Engine {

// The UI asks every component of every object under a canvas whether it is a graphic, a layout
// element, a handler of some pointer event... many times a frame. A dynamic_cast that fails
// compares type names all the way up the hierarchy, which made those questions the bulk of a
// layout pass. The answer depends only on the component's dynamic type, so it is worked out once
// per type: the offset from the component to its T part, or none.
template <class T>
T* UICast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t NONE = PTRDIFF_MAX;
    // A scene has a handful of component types: the first few answers sit in a short list that
    // is quicker to scan than to hash; the rest go to a map.
    constexpr int NEAR = 12;
    static const std::type_info* nearTypes[NEAR] = {};
    static std::ptrdiff_t nearOffsets[NEAR] = {};
    static int nearCount = 0;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> far;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset = NONE;
    int i = 0;
    while (i < nearCount && nearTypes[i] != type) ++i;
    if (i < nearCount) {
        offset = nearOffsets[i];
    } else if (auto it = far.find(type); it != far.end()) {
        offset = it->second;
    } else {
        T* p = dynamic_cast<T*>(c);
        offset = p ? reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(c) : NONE;
        if (nearCount < NEAR) {
            nearTypes[nearCount] = type;
            nearOffsets[nearCount] = offset;
            ++nearCount;
        } else {
            far.emplace(type, offset);
        }
    }
    if (offset == NONE) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
const T* UICast(const Component* c) {
    return UICast<T>(const_cast<Component*>(c));
}

// Calls `visit` with every component of that kind on the object, in component order, until it
// returns false.
template <class T, class F>
void ForEachOn(const GameObject* go, F&& visit) {
    if (!go) return;
    for (int i = 0; i < go->componentCount(); ++i)
        if (T* t = UICast<T>(go->GetComponentAt(i)))
            if (!visit(t)) return;
}

}  // namespace Engine
