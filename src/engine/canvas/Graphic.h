#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/render/DrawList.h"

namespace Engine {

class Canvas;
class Atlas;
class Sprite;

// Quads of one element in its node's local space, grouped by what they are drawn with.
struct ElementMesh {
    struct Piece {
        DrawStyle style;
        std::vector<DrawVertex> vertices;
    };

    std::vector<Piece> pieces;

    void Clear() { pieces.clear(); }
    // The piece of that style, opened when needed.
    std::vector<DrawVertex>& For(const DrawStyle& style);
    // Four corners going round from the lower left, with the texture coordinates at those corners.
    void AddQuad(const DrawStyle& style, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                 Color32 color);
};

// Something a canvas draws and the pointer can hit. It keeps its quads until something it depends on changes, and
// then tells its canvas, so an unchanged canvas does no work.
class Graphic : public Component, public RectObserver {
public:
    static void Describe(Fields<Graphic>& fields);

    Color color() const { return m_Color; }
    void SetColor(Color color);
    // The colour's alpha alone, for fades.
    float alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { SetColor(m_Color.WithAlpha(Clamp01(alpha))); }
    // Multiplies the colour; Selectables show their state through it.
    Color tint() const { return m_Tint; }
    void SetTint(Color tint);
    // Whether the pointer can hit it.
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    RectTransform& rectTransform() const;
    // The nearest canvas at or above it, or null.
    Canvas* canvas() const;
    // Its place in its canvas's painting order after the last rebuild; -1 when it was not drawn.
    int depth() const { return m_Depth; }

    // Whether a point of its local space counts as a hit, once the point lies in its rectangle.
    virtual bool HitsLocalPoint(Vec2 /*point*/) const { return true; }

    // The quads are built again before the canvas next draws.
    void SetVerticesDirty();

    // For the canvas: the element's quads in its local space, built again if needed.
    const ElementMesh& mesh();

protected:
    // Fills `mesh` in the node's local space. Colours are the final ones, tint included.
    virtual void BuildMesh(ElementMesh& mesh) = 0;
    // Whether it draws anything at all; an undrawn hit area does not.
    virtual bool isDrawn() const { return true; }

    Color32 vertexColor() const { return m_Color * m_Tint; }

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnTransformChanged() override;
    void OnLayerChanged() override;
    void OnRectChanged() override { SetVerticesDirty(); }

    Color m_Color = Color::White;
    Color m_Tint = Color::White;

private:
    friend class Canvas;

    bool m_RaycastTarget = true;

    ElementMesh m_Mesh;
    bool m_MeshDirty = true;
    // The canvas that drew it last, to be told when it leaves.
    Base::Handle<Canvas> m_DrawnBy;
    int m_Depth = -1;
};

// A sprite, a plain colour when it has none.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where a fill starts: the left or bottom edge for 0, the right or top edge for 1; radial fills start at the top.
    enum class FillOrigin { Start, End };

    static void Describe(Fields<Image>& fields);

    const std::shared_ptr<const Sprite>& sprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // The atlas's sprite of that name, sized to its own size if asked. False, changing nothing, when it has none.
    bool SetSprite(const Atlas& atlas, std::string_view name, bool nativeSize = false);
    Type type() const { return m_Type; }
    void SetType(Type type);
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    // From 0 to 1.
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);
    // Radial fills turn clockwise unless this is false.
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve);

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

protected:
    void BuildMesh(ElementMesh& mesh) override;

private:
    DrawStyle style() const;
    Rect DrawnRect() const;
    void BuildSimple(ElementMesh& mesh, const Rect& area) const;
    // Only the part of the nine slices that lies inside `shown`, when given.
    void BuildSliced(ElementMesh& mesh, const Rect& area, const Rect* shown = nullptr) const;
    void BuildFilled(ElementMesh& mesh, const Rect& area) const;
    void BuildRadial(ElementMesh& mesh, const Rect& area) const;
    Vec2 UvAt(Vec2 fraction) const;

    std::shared_ptr<const Sprite> m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    FillOrigin m_FillOrigin = FillOrigin::Start;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
};

// A rectangle that takes hits and draws nothing: a click area larger than its art, or a blocker.
class HitArea final : public Graphic {
protected:
    void BuildMesh(ElementMesh& /*mesh*/) override {}
    bool isDrawn() const override { return false; }
};

} // namespace Engine
