#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/RectTransform.h"

namespace Engine {

// Where content sits in a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// From 0 at the left to 1 at the right, and from 0 at the top to 1 at the bottom.
Vec2 AlignmentFraction(TextAnchor anchor);

struct RectOffset {
    static void Describe(Fields<RectOffset>& fields);

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// A component that knows how large its node would like to be: a label, an image, a layout group.
class LayoutSource {
public:
    // 0 is the width, 1 the height.
    virtual float preferredSize(int axis) const = 0;
    virtual float minSize(int /*axis*/) const { return 0; }

protected:
    ~LayoutSource() = default;
};

// Overrides what a layout group reads of its node. A negative value leaves that one to the node's own content.
class LayoutElement final : public Component {
public:
    static void Describe(Fields<LayoutElement>& fields);

    // Left out of its parent's layout altogether.
    bool ignoreLayout() const { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool ignore);
    Vec2 minSize() const { return m_MinSize; }
    void SetMinSize(Vec2 size);
    Vec2 preferredSize() const { return m_PreferredSize; }
    void SetPreferredSize(Vec2 size);
    // Shares of the space left over.
    Vec2 flexibleSize() const { return m_FlexibleSize; }
    void SetFlexibleSize(Vec2 size);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

    bool m_IgnoreLayout = false;
    Vec2 m_MinSize{-1};
    Vec2 m_PreferredSize{-1};
    Vec2 m_FlexibleSize{-1};
};

// The sizes a layout reads of an element: its LayoutElement, else its own content, else its present size.
namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);

} // namespace LayoutUtility

// Places and sizes the active children of its node. Layouts are worked out at the end of a frame in which something
// they depend on changed, and never otherwise.
class LayoutGroup : public Component, public LayoutSource {
public:
    static void Describe(Fields<LayoutGroup>& fields);

    const RectOffset& padding() const { return m_Padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    // Sets the children's sizes and places along one axis; the width comes first.
    virtual void SetLayout(int axis) = 0;

protected:
    // The children that take part, in hierarchy order.
    std::vector<RectTransform*> LaidOutChildren() const;
    RectTransform& rectTransform() const;
    // Puts a child's top left corner at `position` from the top left corner of this rectangle, along one axis.
    static void PlaceChild(RectTransform& child, int axis, float position, std::optional<float> size);
    void Changed();

    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
};

// A row or a column.
class LinearLayoutGroup : public LayoutGroup {
public:
    static void Describe(Fields<LinearLayoutGroup>& fields);

    float spacing() const { return m_Spacing; }
    void SetSpacing(float spacing);
    // Whether the group sets its children's sizes, or only places them.
    bool childControlWidth() const { return m_ChildControlWidth; }
    bool childControlHeight() const { return m_ChildControlHeight; }
    void SetChildControlSize(bool width, bool height);
    // Whether controlled children share out the space left over even without a flexible size.
    bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void SetChildForceExpand(bool width, bool height);

    void SetLayout(int axis) override;
    float preferredSize(int axis) const override;
    float minSize(int axis) const override;

protected:
    explicit LinearLayoutGroup(int mainAxis) : m_MainAxis(mainAxis) {}

private:
    struct Sizes {
        float min;
        float preferred;
        float flexible;
    };

    Sizes SizesOf(const RectTransform& child, int axis) const;
    float Total(int axis, bool preferred) const;

    int m_MainAxis;
    float m_Spacing = 0;
    bool controls(int axis) const { return axis == 0 ? m_ChildControlWidth : m_ChildControlHeight; }
    bool expands(int axis) const { return axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight; }

    bool m_ChildControlWidth = false;
    bool m_ChildControlHeight = false;
    bool m_ChildForceExpandWidth = false;
    bool m_ChildForceExpandHeight = false;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

// Cells of one size, left to right and then top to bottom.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    static void Describe(Fields<GridLayoutGroup>& fields);

    Vec2 cellSize() const { return m_CellSize; }
    void SetCellSize(Vec2 size);
    Vec2 spacing() const { return m_Spacing; }
    void SetSpacing(Vec2 spacing);
    Constraint constraint() const { return m_Constraint; }
    int constraintCount() const { return m_ConstraintCount; }
    void SetConstraint(Constraint constraint, int count = 1);

    // For the present width.
    int columnCount() const;

    void SetLayout(int axis) override;
    float preferredSize(int axis) const override;

private:
    Vec2 m_CellSize{100};
    Vec2 m_Spacing{0};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

// Sizes its node to what its content asks for.
class ContentSizeFitter final : public Component {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };

    static void Describe(Fields<ContentSizeFitter>& fields);

    Fit horizontalFit() const { return m_HorizontalFit; }
    Fit verticalFit() const { return m_VerticalFit; }
    void SetFit(Fit horizontal, Fit vertical);

    void SetLayout(int axis);

private:
    void OnEnable() override;
    void OnDisable() override;

    Fit fit(int axis) const { return axis == 0 ? m_HorizontalFit : m_VerticalFit; }

    Fit m_HorizontalFit = Fit::Unconstrained;
    Fit m_VerticalFit = Fit::Unconstrained;
};

// Works out the layouts that changed.
namespace LayoutRebuilder {

// The layout that `rect` takes part in is worked out at the end of the frame.
void MarkLayoutForRebuild(RectTransform& rect);
// Now, with everything below `rect`.
void ForceRebuildLayoutImmediate(RectTransform& rect);
// What the canvases do once a frame.
void RebuildPending();
// A rectangle changed size; the layout it lies in may follow.
void OnRectResized(RectTransform& rect);
// Layouts worked out so far; an unchanged canvas adds none.
int passCount();

} // namespace LayoutRebuilder

} // namespace Engine
