#include "engine/ui/CanvasUpdate.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutTracker.h"
#include "engine/ui/OverlayDrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextRunCache.h"
#include "engine/ui/UICast.h"

namespace Engine {

namespace {

constexpr int TRIM_EVERY_FRAMES = 60;

struct PassState {
    int laidOutFrame = -1;
    std::vector<Canvas*> roots;
};
PassState& P() {
    static PassState p;
    return p;
}

struct LayoutScratch {
    std::vector<RectTransform*> rects;
    std::vector<ILayoutElement*> elements;        // pre-order
    std::vector<ILayoutController*> controllers;  // pre-order, self controllers first per object
};

bool Enabled(Component* c) { return !c->IsBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled(); }

void Gather(Transform* t, LayoutScratch& s) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (RectTransform* rt = RectTransform::Of(t)) s.rects.push_back(rt);
    const size_t firstController = s.controllers.size();
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c->IsBehaviour() || !Enabled(c)) continue;
        if (auto* e = UICast<ILayoutElement>(c)) s.elements.push_back(e);
        if (auto* self = UICast<ILayoutSelfController>(c)) {
            s.controllers.insert(s.controllers.begin() + static_cast<long>(firstController), self);
        } else if (auto* ctl = UICast<ILayoutController>(c)) {
            s.controllers.push_back(ctl);
        }
    }
    for (Transform* child : t->children()) Gather(child, s);
}

// A rebuild may be asked from inside a layout's callers (a handler reacting to a size), so each
// nesting level has lists of its own; they keep their storage from frame to frame.
std::vector<std::unique_ptr<LayoutScratch>>& Pool() {
    static std::vector<std::unique_ptr<LayoutScratch>> pool;
    return pool;
}
int g_depth = 0;

}  // namespace

void CanvasUpdate::LayoutSubtree(RectTransform* root) {
    auto& pool = Pool();
    if (static_cast<int>(pool.size()) <= g_depth) pool.push_back(std::make_unique<LayoutScratch>());
    LayoutScratch& s = *pool[static_cast<size_t>(g_depth)];
    const LayoutTracker::Running running;
    ++g_depth;
    s.rects.clear();
    s.elements.clear();
    s.controllers.clear();
    Gather(root, s);
    for (RectTransform* rt : s.rects) {
        rt->Refresh();
        LayoutTracker::InputsRecalculated(rt);
    }
    for (auto it = s.elements.rbegin(); it != s.elements.rend(); ++it) (*it)->CalculateLayoutInputHorizontal();
    for (ILayoutController* c : s.controllers) c->SetLayoutHorizontal();
    for (auto it = s.elements.rbegin(); it != s.elements.rend(); ++it) (*it)->CalculateLayoutInputVertical();
    for (ILayoutController* c : s.controllers) c->SetLayoutVertical();
    --g_depth;
}

namespace {

// Scalers and root rectangles of every root canvas; then `layOut` with the roots.
template <class LayOut>
void ForRootCanvases(LayOut layOut) {
    // The list borrows the last pass's storage, so a steady frame allocates nothing; a pass
    // forced from inside this one (a handler called back into) gets a list of its own.
    std::vector<Canvas*> roots;
    roots.swap(P().roots);
    roots.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) {
        bool scaled = false;
        ForEachOn<CanvasScaler>(c->gameObject(), [&](CanvasScaler* s) {
            if (!s->isActiveAndEnabled()) return true;
            s->Handle();
            scaled = true;
            return false;
        });
        if (!scaled) c->UpdateRootRect();
    }
    layOut(roots);
    roots.clear();
    P().roots.swap(roots);
}

}  // namespace

void CanvasUpdate::RunLayout() {
    ForRootCanvases([](const std::vector<Canvas*>&) { LayoutTracker::LayOutChanges(); });
}

void CanvasUpdate::RunFullLayout() {
    ForRootCanvases([](const std::vector<Canvas*>& roots) {
        for (Canvas* c : roots)
            if (IsAlive(c) && c->isActiveAndEnabled()) LayoutSubtree(c->rectTransform());
    });
}

void CanvasUpdate::EnsureLaidOut() {
    const int frame = Time::frameCount();
    if (P().laidOutFrame == frame) return;
    P().laidOutFrame = frame;
    Graphic::AdvanceFades();
    RunLayout();
}

void CanvasUpdate::RenderPhase() {
    EnsureLaidOut();
    OverlayDrawList::Build();
    if (Time::frameCount() % TRIM_EVERY_FRAMES == 0) TextRunCache::Trim();
}

void CanvasUpdate::Reset() {
    P().laidOutFrame = -1;
    P().roots.clear();
    LayoutTracker::Reset();
}

}  // namespace Engine
