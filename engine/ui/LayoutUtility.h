#pragma once

namespace Engine {

class RectTransform;

// The sizes the layout elements on an object ask for. Of several elements on one object, the
// one with the highest priority that has a say (a value of 0 or more) wins; at equal priority
// the larger value. Preferred is never below minimum. Objects without elements ask for nothing.
struct LayoutUtility {
    LayoutUtility() = delete;

    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
    // All three at once (what a layout group asks of each child).
    static void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
    // Whether layout groups leave this child out.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace Engine
