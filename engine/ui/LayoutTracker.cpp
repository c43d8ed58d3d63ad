#include "engine/ui/LayoutTracker.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICast.h"

namespace Engine {

namespace {

// A rectangle's part in the pass under way.
enum EPathBit : std::uint8_t {
    ON_PATH = 1,         // marked, or an ancestor of a marked one up to its layout root
    WIDENED = 2,         // laid out horizontally this pass (on the path, or resized)
    ROOT = 4,            // queued as a layout root
    FULLY = 8,           // its root is laid out in full
    RESIZED = 16,        // got a new size in this pass
    RESIZED_CHILD = 32,  // one of its children got a new size in this pass
};

// A rectangle the pass lays out, with where it hangs.
struct PathEntry {
    RectTransform* rect;
    const RectTransform* parent;  // null for the layout root
    const RectTransform* root;
    int depth;
};
// Past this many rectangles on a root's path, children are found by looking at all of them.
constexpr size_t FEW = 32;

struct TrackerState {
    std::vector<ILayoutWatched*> watched;
    std::vector<const RectTransform*> dirty;
    std::vector<RectTransform*> roots;
    std::vector<const RectTransform*> touched;  // whose bits the pass set
    std::vector<PathEntry> path;                // marked rectangles and their ancestors
    std::vector<PathEntry> rootPath, widened;   // of the root being laid out
    int running = 0;                            // layout passes under way
};
TrackerState& S() {
    // Never destroyed: components freed at exit still take themselves off its lists.
    static TrackerState* s = new TrackerState();
    return *s;
}

bool Enabled(Component* c) { return !c->IsBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled(); }

bool HasEnabledLayoutGroup(const RectTransform* rect) {
    const GameObject* go = rect->gameObject();
    for (int i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        if (UICast<LayoutGroup>(c) && Enabled(c)) return true;
    }
    return false;
}

bool UnderEnabledCanvas(const Transform* t) {
    for (; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        for (int i = 0; i < go->componentCount(); ++i) {
            auto* canvas = UICast<Canvas>(go->GetComponentAt(i));
            if (canvas && canvas->isActiveAndEnabled()) return true;
        }
    }
    return false;
}

// The rectangle whose layout covers a change at `rect`: up through the layout groups that size
// their children from what the children ask for.
RectTransform* LayoutRootOf(RectTransform* rect) {
    RectTransform* root = rect;
    for (RectTransform* p = RectTransform::Of(root->parent()); p && HasEnabledLayoutGroup(p);
         p = RectTransform::Of(root->parent()))
        root = p;
    return root;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (; t; t = t->parent()) ++depth;
    return depth;
}

// The same order as the full pass: per object, elements in reverse component order (children
// answer before parents), then self controllers, then the other controllers.
void CalculateInputs(GameObject* go, int axis) {
    for (int i = go->componentCount(); i-- > 0;) {
        Component* c = go->GetComponentAt(i);
        if (!c->IsBehaviour() || !Enabled(c)) continue;
        if (auto* e = UICast<ILayoutElement>(c)) {
            if (axis == 0) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    }
}

void SetLayouts(GameObject* go, int axis) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (!c->IsBehaviour() || !Enabled(c)) continue;
            ILayoutController* ctl = UICast<ILayoutSelfController>(c);
            if (pass == 1) ctl = ctl ? nullptr : UICast<ILayoutController>(c);
            if (!ctl) continue;
            if (axis == 0) {
                ctl->SetLayoutHorizontal();
            } else {
                ctl->SetLayoutVertical();
            }
        }
    }
}

}  // namespace

struct LayoutTracker::Walk {
    static void Touch(const RectTransform* rect, std::uint8_t bits) {
        if (rect->_layoutBits == 0) S().touched.push_back(rect);
        rect->_layoutBits = static_cast<std::uint8_t>(rect->_layoutBits | bits);
    }

    // Children before parents (deeper first; siblings answer for themselves alone).
    static void Inputs(std::vector<PathEntry>& entries, int axis) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PathEntry& a, const PathEntry& b) { return a.depth > b.depth; });
        for (const PathEntry& e : entries) {
            ++e.rect->_layoutInputsVersion;
            CalculateInputs(e.rect->gameObject(), axis);
        }
    }

    // Parents before children: into the children on the path, and into those that got a new size
    // (horizontally, whatever was placed across is placed again vertically).
    static void Layouts(RectTransform* rect, int depth, int axis) {
        TrackerState& s = S();
        if (axis == 0) {
            rect->Refresh();
            Touch(rect, WIDENED);
            s.widened.push_back({rect, nullptr, nullptr, depth});
        }
        SetLayouts(rect->gameObject(), axis);
        const std::uint8_t wanted = static_cast<std::uint8_t>((axis == 0 ? ON_PATH : WIDENED) | RESIZED);
        if ((rect->_layoutBits & RESIZED_CHILD) || s.rootPath.size() > FEW) {
            for (Transform* child : rect->children()) {
                RectTransform* rt = RectTransform::Of(child);
                if (rt && (rt->_layoutBits & wanted) && rt->gameObject()->activeInHierarchy())
                    Layouts(rt, depth + 1, axis);
            }
            return;
        }
        // Few on the path and no child resized: the path says which children to go into.
        for (size_t i = 0; i < s.rootPath.size(); ++i)
            if (s.rootPath[i].parent == rect) Layouts(s.rootPath[i].rect, depth + 1, axis);
    }

    static void LayOutRoot(RectTransform* root) {
        TrackerState& s = S();
        if (root->_layoutBits & FULLY) {
            CanvasUpdate::LayoutSubtree(root);
            return;
        }
        s.rootPath.clear();
        s.widened.clear();
        int rootDepth = 0;
        // The path is sorted by root: this root's part is one run of it.
        const auto byRoot = [](const PathEntry& e, const RectTransform* r) { return std::less<>()(e.root, r); };
        for (auto it = std::lower_bound(s.path.begin(), s.path.end(), root, byRoot);
             it != s.path.end() && it->root == root; ++it) {
            s.rootPath.push_back(*it);
            if (it->rect == root) rootDepth = it->depth;
        }
        Inputs(s.rootPath, 0);
        Layouts(root, rootDepth, 0);
        // Heights may hang on the widths just set (wrapped text): whatever was laid out across is
        // asked again, then placed.
        Inputs(s.widened, 1);
        Layouts(root, rootDepth, 1);
    }
};

ILayoutWatched::ILayoutWatched(Component* owner) : _owner(owner) {
    auto& w = S().watched;
    _slot = static_cast<std::uint32_t>(w.size());
    w.push_back(this);
}

ILayoutWatched::~ILayoutWatched() {
    auto& w = S().watched;
    w[_slot] = w.back();
    w[_slot]->_slot = _slot;
    w.pop_back();
}

void LayoutTracker::MarkDirty(const RectTransform* rect) {
    if (!rect || S().running > 0 || rect->_layoutQueued) return;
    rect->_layoutQueued = true;
    S().dirty.push_back(rect);
}

void LayoutTracker::Resized(const RectTransform* rect) {
    if (S().running > 0) {
        Walk::Touch(rect, RESIZED);
        if (const RectTransform* parent = RectTransform::Of(rect->parent())) Walk::Touch(parent, RESIZED_CHILD);
    } else {
        MarkDirty(rect);
    }
}

void LayoutTracker::MarkDirtyFully(const RectTransform* rect) {
    if (!rect || S().running > 0) return;
    rect->_layoutFully = true;
    MarkDirty(rect);
}

void LayoutTracker::Forget(const RectTransform* rect) {
    if (!rect->_layoutQueued) return;
    std::erase(S().dirty, rect);
    rect->_layoutQueued = false;
}

bool LayoutTracker::layingOut() { return S().running > 0; }

void LayoutTracker::InputsRecalculated(RectTransform* rect) { ++rect->_layoutInputsVersion; }

void LayoutTracker::Reset() {
    for (const RectTransform* rect : S().dirty) rect->_layoutQueued = rect->_layoutFully = false;
    S().dirty.clear();
}

LayoutTracker::Running::Running() { ++S().running; }

LayoutTracker::Running::~Running() {
    TrackerState& s = S();
    if (--s.running > 0) return;
    for (const RectTransform* rect : s.touched) rect->_layoutBits = 0;
    s.touched.clear();
}

void LayoutTracker::LayOutChanges() {
    TrackerState& s = S();
    const size_t count = s.watched.size();
    for (size_t i = 0; i < count; ++i) {
        // The components lie all over the heap and each look is short: ask for them early.
        if (i + 8 < count) __builtin_prefetch(s.watched[i + 8]);
        if (i + 4 < count) __builtin_prefetch(s.watched[i + 4]->_owner);
        ILayoutWatched* w = s.watched[i];
        Component* owner = w->_owner;
        if (owner->IsDestroyed() || !owner->gameObject() || !w->LayoutInputsChanged()) continue;
        RectTransform* rect = RectTransform::Of(owner->transform());
        if (w->ChangesReachEverything()) {
            MarkDirtyFully(rect);
        } else {
            MarkDirty(rect);
        }
    }
    if (s.dirty.empty()) return;

    const Running running;
    s.roots.clear();
    s.path.clear();
    for (const RectTransform* marked : s.dirty) {
        const bool fully = marked->_layoutFully;
        marked->_layoutQueued = marked->_layoutFully = false;
        auto* rect = const_cast<RectTransform*>(marked);
        if (rect->IsDestroyed() || !rect->gameObject() || !rect->gameObject()->activeInHierarchy() ||
            !UnderEnabledCanvas(rect))
            continue;
        RectTransform* root = LayoutRootOf(rect);
        int depth = Depth(rect);
        for (RectTransform* t = rect;; t = RectTransform::Of(t->parent()), --depth) {
            // Marked already: so is the rest of the way up.
            if (t->_layoutBits & ON_PATH) break;
            Walk::Touch(t, ON_PATH);
            s.path.push_back({t, t == root ? nullptr : RectTransform::Of(t->parent()), root, depth});
            if (t == root) break;
        }
        if (!(root->_layoutBits & ROOT)) {
            Walk::Touch(root, ROOT);
            s.roots.push_back(root);
        }
        if (fully) Walk::Touch(root, FULLY);
    }
    s.dirty.clear();
    std::stable_sort(s.path.begin(), s.path.end(),
                     [](const PathEntry& a, const PathEntry& b) { return std::less<>()(a.root, b.root); });
    // Outer roots first: an inner root's rectangle is laid out by an outer one.
    std::stable_sort(s.roots.begin(), s.roots.end(),
                     [](const RectTransform* a, const RectTransform* b) { return Depth(a) < Depth(b); });
    for (RectTransform* root : s.roots) Walk::LayOutRoot(root);
}

}  // namespace Engine
