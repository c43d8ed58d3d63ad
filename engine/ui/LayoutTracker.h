#pragma once

#include <cstdint>

namespace Engine {

class Component;
class RectTransform;

// A component whose layout inputs are plain fields (a text's words and font, a group's spacing):
// code writes them freely, and each frame's layout pass asks whether any changed since it last
// looked. Registered for its whole life; a disabled or inactive one reports that as a change too.
class ILayoutWatched {
public:
    ILayoutWatched(const ILayoutWatched&) = delete;
    ILayoutWatched& operator=(const ILayoutWatched&) = delete;

    // True when an input, or whether it takes part at all, differs from the last look; the
    // current ones are remembered.
    virtual bool LayoutInputsChanged() = 0;
    // True when a change reaches every layout below (a canvas's pixel density): its layout
    // root is then laid out in full.
    virtual bool ChangesReachEverything() const { return false; }

protected:
    explicit ILayoutWatched(Component* owner);
    virtual ~ILayoutWatched();

private:
    friend class LayoutTracker;
    Component* _owner;
    std::uint32_t _slot = 0;
};

// Remembers `now` in `seen`; true when it differs. For the watchers' field-by-field checks.
template <class T>
bool Remember(T& seen, const T& now) {
    if (seen == now) return false;
    seen = now;
    return true;
}

// What the next layout pass has to do. A change marks the rectangle it belongs to; the pass lays
// out only the layout roots of marked rectangles (the rectangle, or its topmost ancestor reached
// through layout groups), and within a root only what the change reaches: the marked rectangles
// and their ancestors, and below them whatever got a new size. Everything else keeps its layout.
class LayoutTracker {
public:
    // Something `rect`'s layout reads changed: its size, anchors or pivot, its parent, the layout
    // components on it. Marks made while a pass lays out are the pass's own and are ignored.
    static void MarkDirty(const RectTransform* rect);
    // `rect` got a new size: out of a pass a mark; in one, the pass lays out what hangs on it.
    static void Resized(const RectTransform* rect);
    // The whole layout root of `rect` is laid out again.
    static void MarkDirtyFully(const RectTransform* rect);
    // A rectangle going away.
    static void Forget(const RectTransform* rect);
    // The frame's layout: asks the watched components, then lays out what changed.
    static void LayOutChanges();
    static bool layingOut();
    // The layout elements on `rect`'s object are about to work out their sizes again.
    static void InputsRecalculated(RectTransform* rect);
    // Forgets every mark (the engine's reset).
    static void Reset();

    // While one lives, layout runs: the rectangles it changes are not marks.
    struct Running {
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

private:
    struct Walk;
};

}  // namespace Engine
