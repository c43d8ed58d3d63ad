#pragma once

namespace Engine {

// Something with sizes a layout can ask for: minimum, preferred and flexible (share of spare
// room; negative means "no say"), per axis. The layout pass asks children before parents,
// horizontally first, then vertically (a height may depend on the width just given).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    // When several elements on one object answer, the highest priority wins.
    virtual int layoutPriority() const { return 0; }
};

// Something that sets rectangles: its own (a size fitter) or its children's (a layout group).
// The layout pass calls it parents before children, horizontally first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that layout groups leave out.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace Engine
