#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/render/DrawList.h"

namespace Engine {

class Camera;
class Graphic;

// The layer that hides a subtree from drawing and from the pointer; its components keep running.
inline constexpr int HiddenUILayer = 6;
inline constexpr int UILayer = 5;

// Draws the graphics below it into one DrawList, in hierarchy order, and answers which of them lie under a point.
// A canvas inside another belongs to the outer one's order unless it overrides the sorting.
//
// A root canvas with a camera sits in front of that camera and fills its view: its rectangle is the screen divided by
// the scale factor (see CanvasScaler), and one unit of it is that many pixels. Without a camera it stays where its node
// puts it, in the world.
class Canvas final : public Component {
public:
    static void Describe(Fields<Canvas>& fields);

    // Works out any pending layout and rebuilds the lists of all canvases now, as the frame's end would.
    static void ForceUpdateCanvases();
    // Marks the canvas at or above `node` for a rebuild.
    static void MarkDirtyAround(const Node& node);
    // That one and every canvas below `node`.
    static void MarkDirtyAroundAndBelow(const Node& node);
    // All rebuilds so far, over all canvases; an unchanged canvas adds none.
    static int rebuildCount();

    bool isRootCanvas() const;
    // The canvas whose order this one follows: itself when it is a root or overrides the sorting.
    const Canvas& sortingCanvas() const;
    Canvas* parentCanvas() const;

    bool overrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool override);
    // Of this canvas alone; see effectiveSortingOrder.
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order);
    // What the drawing and the pointer go by.
    int effectiveSortingOrder() const { return sortingCanvas().m_SortingOrder; }

    // A root canvas's camera, or null.
    Camera* camera() const;
    void SetCamera(Camera* camera);
    // How far in front of the camera a root canvas lies.
    float planeDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance);

    // Screen pixels per canvas unit of a root canvas with a camera.
    float scaleFactor() const { return m_ScaleFactor; }

    // Rebuilt before drawing, only after a change.
    const DrawList& drawList();
    void SetDirty() { m_Dirty = true; }
    bool isDirty() const { return m_Dirty; }

    // The graphics that can be hit, in painting order, as of the last rebuild.
    struct Hittable {
        Base::Handle<Graphic> graphic;
        std::optional<Rect> clip;
    };
    std::span<const Hittable> hittables();

    // The point of `rect`'s plane that a screen point shows, in its local space. False when the ray misses the plane
    // or the canvas has no camera.
    static bool ScreenPointToLocal(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
    // The world ray through a screen point from this canvas's camera. False without one.
    bool ScreenPointToRay(Vec2 screenPoint, Ray& ray) const;
    // The screen point of a world point, for this canvas's camera.
    std::optional<Vec2> WorldToScreenPoint(Vec3 point) const;

    // For the canvas system: fits a root canvas to its camera and the screen.
    void FitToCamera();
    void RebuildIfDirty();

private:
    friend class CanvasScaler;

    struct WalkState {
        float alpha = 1;
        std::optional<Rect> clip;
        bool blocksRaycasts = true;
        bool hidden = false;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnLayerChanged() override { m_Dirty = true; }

    void Rebuild();
    void Walk(Node& node, WalkState state, const Mat4& toCanvas, int& depth);
    WalkState StateAbove(const Mat4& toCanvas) const;
    void SetScaleFactor(float factor);

    bool m_OverrideSorting = false;
    int m_SortingOrder = 0;
    Base::Handle<Camera> m_Camera;
    float m_PlaneDistance = 100;
    float m_ScaleFactor = 1;

    DrawList m_List;
    std::vector<Hittable> m_Hittables;
    std::vector<DrawVertex> m_Scratch;
    bool m_Dirty = true;
};

// Scales a root canvas so that a layout made for the reference resolution fits any screen.
class CanvasScaler final : public Component {
public:
    enum class Mode {
        // Between the width (0) and the height (1), by `match`.
        MatchWidthOrHeight,
        // Shows at least the whole reference resolution: the canvas grows along the longer side.
        Expand,
        // Shows at most the reference resolution.
        Shrink,
    };

    static void Describe(Fields<CanvasScaler>& fields);

    Vec2 referenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    Mode mode() const { return m_Mode; }
    void SetMode(Mode mode);
    float match() const { return m_Match; }
    void SetMatch(float match);

    // Pixels per canvas unit for a screen of that size.
    float ScaleFor(Vec2 screen) const;

private:
    void OnEnable() override;

    Vec2 m_ReferenceResolution{1920, 1080};
    Mode m_Mode = Mode::Expand;
    float m_Match = 0;
};

// Fades, disables or lets the pointer through everything below it.
class CanvasGroup final : public Component {
public:
    static void Describe(Fields<CanvasGroup>& fields);

    float alpha() const { return m_Alpha; }
    void SetAlpha(float alpha);
    // Controls below it respond only while every group above them is interactable.
    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    // False lets the pointer pass through everything below.
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    // The groups above then count for nothing here.
    bool ignoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    // Whether the groups at or above `node` let its controls respond.
    static bool AllowsInteraction(const Node& node);

private:
    void OnEnable() override { Canvas::MarkDirtyAroundAndBelow(node()); }
    void OnDisable() override { Canvas::MarkDirtyAroundAndBelow(node()); }

    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

// Cuts what lies below it to its rectangle, for drawing and for the pointer.
class RectMask final : public Component, public RectObserver {
public:
    static void Describe(Fields<RectMask>& fields);

private:
    void OnEnable() override { Canvas::MarkDirtyAroundAndBelow(node()); }
    void OnDisable() override { Canvas::MarkDirtyAroundAndBelow(node()); }
    void OnRectChanged() override { Canvas::MarkDirtyAroundAndBelow(node()); }
};

} // namespace Engine
