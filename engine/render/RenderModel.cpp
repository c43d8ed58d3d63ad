#include "engine/render/RenderModel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"

namespace Engine {

// The model's bookkeeping fields inside each renderer.
struct RendererLinks {
    static Renderer*& Next(Renderer* r) { return r->_nextOnObject; }
    static GameObject*& Object(Renderer* r) { return r->_linkedObject; }
};

namespace {

// Open addressing from an object to the first renderer filed under it (the rest hang on
// Renderer::_nextOnObject). It changes only when renderers come and go, never per frame.
class ObjectMap {
public:
    Renderer** Find(const GameObject* key) {
        if (_slots.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (!s.key) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    Renderer*& Insert(const GameObject* key) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.key == key) return s.value;
            if (!s.key) {
                s.key = key;
                s.value = nullptr;
                ++_count;
                return s.value;
            }
        }
    }
    void Erase(const GameObject* key) {
        if (_slots.empty()) return;
        size_t i = Home(key);
        while (_slots[i].key != key) {
            if (!_slots[i].key) return;
            i = (i + 1) & _mask;
        }
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        size_t hole = i;
        for (size_t j = (hole + 1) & _mask; _slots[j].key; j = (j + 1) & _mask) {
            const size_t home = Home(_slots[j].key);
            const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                _slots[hole] = _slots[j];
                hole = j;
            }
        }
        _slots[hole] = Slot{};
        --_count;
    }
    void Clear() {
        _slots.clear();
        _count = 0;
        _mask = 0;
    }

private:
    struct Slot {
        const GameObject* key = nullptr;
        Renderer* value = nullptr;
    };
    size_t Home(const GameObject* key) const {
        // Fibonacci hashing spreads the aligned pointer bits.
        const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & _mask;
    }
    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        const size_t size = old.empty() ? 64 : old.size() * 2;
        _slots.assign(size, Slot{});
        _mask = size - 1;
        _count = 0;
        for (const Slot& s : old)
            if (s.key) Insert(s.key) = s.value;
    }

    std::vector<Slot> _slots;
    size_t _count = 0;
    size_t _mask = 0;
};

// What the sort and the emit loop need, copied out of the renderer while the hierarchy walk has
// it at hand, so the loop after the sort touches each renderer only to emit it.
struct Candidate {
    std::uint64_t key;      // sorting order, then depth (far first)
    std::uint32_t ordinal;  // hierarchy order
    const Renderer* renderer;
    float depth;
    int sortingOrder;
    int layer;
    EMaskInteraction maskInteraction;
};

struct ModelState {
    ObjectMap byObject;
    std::vector<Renderer*> pending;  // constructed, not yet on an object when last seen
    std::vector<Candidate> candidates;
    std::vector<const SpriteMask*> maskCandidates;
    std::vector<std::uint32_t> maskScratch;
    std::vector<Camera*> cameras;
    DrawList list;
    std::uint32_t ordinal = 0;
};

ModelState& M() {
    // Never destroyed: renderers freed at exit still take themselves off the map.
    static ModelState* state = new ModelState();
    return *state;
}

// Larger z first: a monotonic map of the float onto unsigned order, flipped.
std::uint32_t FarFirst(float z) {
    if (z == 0.0f) z = 0.0f;  // -0 sorts with +0
    const auto bits = std::bit_cast<std::uint32_t>(z);
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return ~ascending;
}

std::uint64_t SortKey(int sortingOrder, float depth) {
    const auto order = static_cast<std::uint32_t>(sortingOrder) ^ 0x80000000u;
    return (static_cast<std::uint64_t>(order) << 32) | FarFirst(depth);
}

void Link(Renderer* r, GameObject* go);

void LinkPending(ModelState& m) {
    size_t kept = 0;
    for (size_t i = 0; i < m.pending.size(); ++i) {
        Renderer* r = m.pending[i];
        if (GameObject* go = r->gameObject()) {
            Link(r, go);
        } else {
            m.pending[kept++] = r;
        }
    }
    m.pending.resize(kept);
}

void Visit(ModelState& m, const GameObject* go) {
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    if (Renderer** head = m.byObject.Find(go)) {
        for (Renderer* r = *head; r; r = RendererLinks::Next(r)) {
            if (r->IsDestroyed() || !r->enabled()) continue;
            if (r->IsMask()) {
                m.maskCandidates.push_back(static_cast<const SpriteMask*>(r));
                continue;
            }
            const float depth = go->transform()->position().z;
            // Counted per renderer, so renderers of one object keep their component order.
            m.candidates.push_back({SortKey(r->sortingOrder, depth), ++m.ordinal, r, depth, r->sortingOrder, go->layer,
                                    r->maskInteraction});
        }
    }
    for (const Transform* child : go->transform()->children()) Visit(m, child->gameObject());
}

void VisitScene(ModelState& m, const Scene* scene) {
    if (!scene) return;
    for (const GameObject* root : scene->GetRootGameObjects()) Visit(m, root);
}

bool MaskApplies(const SpriteMask* mask, int sortingOrder) {
    if (!mask->isCustomRangeActive) return true;
    return sortingOrder > mask->backSortingOrder && sortingOrder <= mask->frontSortingOrder;
}

// The masks that shape a renderer of this sorting order, shared with the previous renderer's run
// when it is the same set.
void ResolveMasks(ModelState& m, int sortingOrder, std::uint32_t& first, std::uint32_t& count) {
    auto& refs = m.list.maskRefs;
    m.maskScratch.clear();
    for (std::uint32_t i = 0; i < m.list.masks.size(); ++i)
        if (MaskApplies(m.list.masks[i].mask, sortingOrder)) m.maskScratch.push_back(i);
    count = static_cast<std::uint32_t>(m.maskScratch.size());
    if (count == 0) {
        first = 0;
        return;
    }
    if (refs.size() >= count && std::equal(m.maskScratch.begin(), m.maskScratch.end(), refs.end() - count)) {
        first = static_cast<std::uint32_t>(refs.size()) - count;
        return;
    }
    first = static_cast<std::uint32_t>(refs.size());
    refs.insert(refs.end(), m.maskScratch.begin(), m.maskScratch.end());
}

void BuildCameras(ModelState& m) {
    DrawList& list = m.list;
    m.cameras.clear();
    for (Camera* c : Camera::Registered())
        if (!c->IsDestroyed() && c->gameObject() && c->isActiveAndEnabled()) m.cameras.push_back(c);
    // Insertion sort: few cameras, stable (creation order breaks depth ties), no allocation.
    for (size_t i = 1; i < m.cameras.size(); ++i)
        for (size_t j = i; j > 0 && m.cameras[j]->depth < m.cameras[j - 1]->depth; --j)
            std::swap(m.cameras[j], m.cameras[j - 1]);
    for (Camera* c : m.cameras) {
        CameraDraw& view = list.cameras.emplace_back();
        view.camera = c;
        view.target = c->targetTexture.get();
        view.pixelRect = c->pixelRect();
        view.backgroundColor = c->backgroundColor;
        view.clear = c->clearFlags == ECameraClearFlags::SolidColor;
        view.worldToScreen = c->worldToScreenMatrix();
        view.firstItem = static_cast<std::uint32_t>(list.cameraItems.size());
        const auto mask = static_cast<std::uint32_t>(c->cullingMask);
        for (std::uint32_t i = 0; i < list.items.size(); ++i) {
            const int layer = list.items[i].layer;
            if (layer >= 0 && layer < 32 && (mask & (1u << layer))) list.cameraItems.push_back(i);
        }
        view.itemCount = static_cast<std::uint32_t>(list.cameraItems.size()) - view.firstItem;
    }
}

void Link(Renderer* r, GameObject* go) {
    auto& m = M();
    Renderer*& head = m.byObject.Insert(go);
    RendererLinks::Object(r) = go;
    RendererLinks::Next(r) = nullptr;
    // Appended, so renderers of one object keep their component order.
    Renderer** tail = &head;
    while (*tail) tail = &RendererLinks::Next(*tail);
    *tail = r;
}

}  // namespace

void RenderModel::Register(Renderer* renderer) { M().pending.push_back(renderer); }

void RenderModel::Unregister(Renderer* renderer) {
    auto& m = M();
    if (!renderer->_linkedObject) {
        std::erase(m.pending, renderer);
        return;
    }
    Renderer** head = m.byObject.Find(renderer->_linkedObject);
    if (head) {
        for (Renderer** p = head; *p; p = &(*p)->_nextOnObject) {
            if (*p == renderer) {
                *p = renderer->_nextOnObject;
                break;
            }
        }
        if (!*head) m.byObject.Erase(renderer->_linkedObject);
    }
    renderer->_linkedObject = nullptr;
    renderer->_nextOnObject = nullptr;
}

const DrawList& RenderModel::Build() {
    auto& m = M();
    LinkPending(m);
    m.candidates.clear();
    m.maskCandidates.clear();
    m.ordinal = 0;
    VisitScene(m, SceneManager::GetActiveScene());
    VisitScene(m, SceneManager::GetPersistentScene());

    std::sort(m.candidates.begin(), m.candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.key != b.key ? a.key < b.key : a.ordinal < b.ordinal;
    });

    DrawList& list = m.list;
    list.Clear();
    list.frame = Time::frameCount();
    DrawListWriter writer(list);
    for (const SpriteMask* mask : m.maskCandidates) {
        writer.BeginRenderer(mask, mask->sortingOrder, mask->transform()->position().z, mask->gameObject()->layer,
                             EMaskInteraction::None, 0, 0);
        mask->Emit(writer);
        writer.EndRenderer();
    }
    const size_t count = m.candidates.size();
    for (size_t i = 0; i < count; ++i) {
        const Candidate& c = m.candidates[i];
        // After the sort the renderers come in no memory order; ask for the next ones early.
        if (i + 4 < count) __builtin_prefetch(m.candidates[i + 4].renderer);
        std::uint32_t firstMask = 0, maskCount = 0;
        if (c.maskInteraction != EMaskInteraction::None) {
            ResolveMasks(m, c.sortingOrder, firstMask, maskCount);
            // Visible inside no mask at all: nothing shows.
            if (maskCount == 0 && c.maskInteraction == EMaskInteraction::VisibleInsideMask) continue;
        }
        writer.BeginRenderer(c.renderer, c.sortingOrder, c.depth, c.layer, c.maskInteraction, firstMask, maskCount);
        c.renderer->Emit(writer);
        writer.EndRenderer();
    }
    BuildCameras(m);
    return list;
}

const DrawList& RenderModel::Current() { return M().list; }

const DrawList& RenderModel::FrameList() {
    const DrawList& list = M().list;
    return list.frame == Time::frameCount() ? list : Build();
}

void RenderModel::Reset() {
    auto& m = M();
    // Renderers still alive (none after an engine reset) are filed again at the next build.
    m.list.Clear();
    m.list.frame = -1;
}

}  // namespace Engine
