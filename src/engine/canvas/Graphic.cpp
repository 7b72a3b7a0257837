/*
 * Builds the quads of canvas elements and keeps them until something they depend on changes. A
 * setter stores its value and calls SetVerticesDirty, which flags the mesh and tells the canvas;
 * the quads are built later, when mesh() is asked for and finds the flag up. Image fills the mesh
 * by one of several layouts, all of which work in fractions of the sprite from 0 to 1 and pass
 * them through UvAt last. Positions stay in the node's local space, so moving a node dirties its
 * canvas but not its quads.
 */
#include "engine/canvas/Graphic.h"

#include <cmath>

#include "base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Layout.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace Engine {

// ElementMesh

std::vector<DrawVertex>& ElementMesh::For(const DrawStyle& style)
{
    // A linear search, so pieces stand in the order their styles were first used. The reference
    // handed back holds until a new style grows `pieces`.
    for (Piece& piece : pieces) {
        if (piece.style == style)
            return piece.vertices;
    }
    return pieces.emplace_back(Piece{style, {}}).vertices;
}

void ElementMesh::AddQuad(const DrawStyle& style, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                          Color32 color)
{
    std::vector<DrawVertex>& vertices = For(style);
    for (int i = 0; i < 4; ++i) {
        DrawVertex vertex;
        vertex.position = Vec3(corners[i], 0);
        vertex.uv = uvs[i];
        vertex.color = color;
        vertices.push_back(vertex);
    }
}

// Graphic

void Graphic::Describe(Fields<Graphic>& fields)
{
    fields.Add("color", &Graphic::m_Color).Add("raycastTarget", &Graphic::m_RaycastTarget);
}

RectTransform& Graphic::rectTransform() const
{
    // Adds the component when the node lacks one, so even this const call can change the node.
    return node().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const
{
    // The search starts at the element's own node and passes over disabled canvases to one further
    // up.
    for (const Node* above = &node(); above; above = above->parent()) {
        Canvas* found = above->GetComponent<Canvas>();
        if (found && found->enabled())
            return found;
    }
    return nullptr;
}

void Graphic::SetColor(Color color)
{
    // Setting the same colour again, as a fade at its end may do, costs no rebuild.
    if (color == m_Color)
        return;
    m_Color = color;
    SetVerticesDirty();
}

void Graphic::SetTint(Color tint)
{
    if (tint == m_Tint)
        return;
    m_Tint = tint;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty()
{
    m_MeshDirty = true;
    Canvas::MarkDirtyAround(node());
}

const ElementMesh& Graphic::mesh()
{
    if (m_MeshDirty) {
        // The flag falls before the build, so a SetVerticesDirty raised from within BuildMesh
        // survives and brings another build.
        m_MeshDirty = false;
        m_Mesh.Clear();
        BuildMesh(m_Mesh);
    }
    return m_Mesh;
}

void Graphic::OnEnable()
{
    Canvas::MarkDirtyAround(node());
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnDisable()
{
    // Two canvases may need telling: the one now around the node, and the one that drew the
    // element last, which after a move need not be above it any more.
    Canvas::MarkDirtyAround(node());
    if (Canvas* drawnBy = m_DrawnBy.get())
        drawnBy->SetDirty();
}

void Graphic::OnParentChanged()
{
    // Called for its notices, not to turn anything off: it reaches the canvas that drew the
    // element before the move.
    OnDisable();
    Canvas::MarkDirtyAround(node());
}

void Graphic::OnTransformChanged()
{
    Canvas::MarkDirtyAround(node());
    // Asks to be told again.
    (void)node().worldMatrix();
}

void Graphic::OnLayerChanged()
{
    Canvas::MarkDirtyAround(node());
}

// Image

void Image::Describe(Fields<Image>& fields)
{
    fields.Inherit<Graphic>()
        .Add("sprite", &Image::m_Sprite)
        .Add("type", &Image::m_Type)
        .Add("fillMethod", &Image::m_FillMethod)
        .Add("fillOrigin", &Image::m_FillOrigin)
        .Add("fillAmount", &Image::m_FillAmount)
        .Add("fillClockwise", &Image::m_FillClockwise)
        .Add("preserveAspect", &Image::m_PreserveAspect);
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    // Compared by pointer: another sprite object counts as a change even if it looks the same.
    if (sprite == m_Sprite)
        return;
    m_Sprite = std::move(sprite);
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

bool Image::SetSprite(const Atlas& atlas, std::string_view name, bool nativeSize)
{
    std::shared_ptr<const Sprite> sprite = atlas.GetSprite(name);
    if (!sprite)
        return false;
    // The sprite goes in first because SetNativeSize reads m_Sprite. When the sprite is already
    // set, SetSprite returns early but the size is still applied.
    SetSprite(std::move(sprite));
    if (nativeSize)
        SetNativeSize();
    return true;
}

void Image::SetType(Type type)
{
    m_Type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method)
{
    m_FillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin)
{
    m_FillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount)
{
    // A share worked out as 0 / 0 shows as empty, not as a quad of no place.
    amount = std::isnan(amount) ? 0.0f : Clamp01(amount);
    // Compared after clamping, so 1.2 on a full image changes nothing.
    if (amount == m_FillAmount)
        return;
    m_FillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise)
{
    m_FillClockwise = clockwise;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve)
{
    m_PreserveAspect = preserve;
    SetVerticesDirty();
}

void Image::SetNativeSize()
{
    if (m_Sprite)
        rectTransform().SetSize(m_Sprite->size());
}

DrawStyle Image::style() const
{
    DrawStyle style;
    if (m_Sprite)
        style.texture = m_Sprite->texture;
    return style;
}

Vec2 Image::UvAt(Vec2 fraction) const
{
    // Without a sprite the fraction itself is the coordinate.
    return m_Sprite ? m_Sprite->UvAt(fraction) : fraction;
}

Rect Image::DrawnRect() const
{
    Rect area = rectTransform().rect();
    // The tests on sizes also keep the divisions below from dividing by zero.
    if (!m_PreserveAspect || !m_Sprite || m_Sprite->size().x <= 0 || m_Sprite->size().y <= 0 || area.isEmpty())
        return area;
    const float spriteAspect = m_Sprite->size().x / m_Sprite->size().y;
    const Vec2 center = area.center();
    Vec2 size = area.size();
    // The longer side gives way, so the result fits inside the area around the same centre. A
    // square sprite in 200 by 100: 2 > 1, so the width becomes 100 * 1 and 50 stays free on both
    // sides.
    if (size.x / size.y > spriteAspect)
        size.x = size.y * spriteAspect;
    else
        size.y = size.x / spriteAspect;
    return Rect::FromCorners(center - size * 0.5f, center + size * 0.5f);
}

void Image::BuildMesh(ElementMesh& mesh)
{
    const Rect area = DrawnRect();
    if (area.isEmpty())
        return;
    // BuildSliced reads m_Sprite unchecked, so this test must come before it. A sliced image
    // without a sprite or borders falls through to the simple quad.
    if (m_Type == Type::Sliced && m_Sprite && m_Sprite->isSliced())
        BuildSliced(mesh, area);
    else if (m_Type == Type::Filled)
        BuildFilled(mesh, area);
    else
        BuildSimple(mesh, area);
}

void Image::BuildSimple(ElementMesh& mesh, const Rect& area) const
{
    const Vec2 a = area.min();
    const Vec2 b = area.max();
    // Corners run lower left, upper left, upper right, lower right; the texture coordinates must
    // keep the same order.
    mesh.AddQuad(style(), {a, Vec2(a.x, b.y), b, Vec2(b.x, a.y)},
                 {UvAt({0, 0}), UvAt({0, 1}), UvAt({1, 1}), UvAt({1, 0})}, vertexColor());
}

// Needs a sprite. `area` is the whole frame even when `shown` is given, so the borders keep their
// size while a bar fills.
void Image::BuildSliced(ElementMesh& mesh, const Rect& area, const Rect* shown) const
{
    const Sprite::Border& border = m_Sprite->border;
    // The floor keeps the divisions for `us` and `vs` finite for a sprite without size.
    const Vec2 spriteSize = glm::max(m_Sprite->size(), Vec2(1e-6f));
    Vec2 low(border.left, border.bottom);
    Vec2 high(border.right, border.top);
    // Borders wider than the rectangle shrink together, so the corners never overlap.
    for (int axis = 0; axis < 2; ++axis) {
        const float total = low[axis] + high[axis];
        if (total > area.size()[axis] && total > 0) {
            // Borders of 30 and 30 in a width of 40: 40 / 60 scales both to 20. The texture
            // fractions below keep the full borders, so corner art is squeezed, not cropped.
            const float shrink = area.size()[axis] / total;
            low[axis] *= shrink;
            high[axis] *= shrink;
        }
    }
    // Four grid lines bound three columns; `us` and `vs` are the same lines as fractions of the
    // sprite.
    const float xs[4] = {area.x, area.x + low.x, area.max().x - high.x, area.max().x};
    const float ys[4] = {area.y, area.y + low.y, area.max().y - high.y, area.max().y};
    const float us[4] = {0, border.left / spriteSize.x, 1 - border.right / spriteSize.x, 1};
    const float vs[4] = {0, border.bottom / spriteSize.y, 1 - border.top / spriteSize.y, 1};
    const DrawStyle drawn = style();
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Drops slices without extent, such as the middle column after shrinking, which also
            // keeps `span` below above zero.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row])
                continue;
            Vec2 a(xs[column], ys[row]);
            Vec2 b(xs[column + 1], ys[row + 1]);
            Vec2 ua(us[column], vs[row]);
            Vec2 ub(us[column + 1], vs[row + 1]);
            if (shown) {
                // Cut the slice where the shown part ends, its texture with it.
                const Vec2 low = glm::max(a, shown->min());
                const Vec2 high = glm::min(b, shown->max());
                if (high.x <= low.x || high.y <= low.y)
                    continue;
                const Vec2 span = b - a;
                // The cut moves the texture by the same share as the position. A slice from 0 to
                // 40 shown up to 10 ends a quarter of the way from `ua` to `ub`.
                const Vec2 uvLow = ua + (ub - ua) * (low - a) / span;
                const Vec2 uvHigh = ua + (ub - ua) * (high - a) / span;
                // Replaced only now, since both interpolations read the uncut corners.
                a = low;
                b = high;
                ua = uvLow;
                ub = uvHigh;
            }
            mesh.AddQuad(drawn, {a, Vec2(a.x, b.y), b, Vec2(b.x, a.y)},
                         {UvAt(ua), UvAt({ua.x, ub.y}), UvAt(ub), UvAt({ub.x, ua.y})}, vertexColor());
        }
    }
}

void Image::BuildFilled(ElementMesh& mesh, const Rect& area) const
{
    if (m_FillAmount <= 0)
        return;
    // A radial fill ignores the origin and the sprite's borders.
    if (m_FillMethod == FillMethod::Radial360) {
        BuildRadial(mesh, area);
        return;
    }
    // Along this axis the fill is trimmed; the other keeps its full 0 to 1. An amount of 0.25 from
    // End gives 0.75 to 1.
    const int axis = m_FillMethod == FillMethod::Horizontal ? 0 : 1;
    Vec2 from(0);
    Vec2 to(1);
    if (m_FillOrigin == FillOrigin::Start)
        to[axis] = m_FillAmount;
    else
        from[axis] = 1 - m_FillAmount;
    const Vec2 a = area.min() + area.size() * from;
    const Vec2 b = area.min() + area.size() * to;
    // A sliced sprite keeps its ends: the whole frame is laid out and cut at the fill's edge, as a bar wants.
    if (m_Sprite && m_Sprite->isSliced()) {
        const Rect shown = Rect::FromCorners(a, b);
        BuildSliced(mesh, area, &shown);
        return;
    }
    mesh.AddQuad(style(), {a, Vec2(a.x, b.y), b, Vec2(b.x, a.y)},
                 {UvAt(from), UvAt({from.x, to.y}), UvAt(to), UvAt({to.x, from.y})}, vertexColor());
}

void Image::BuildRadial(ElementMesh& mesh, const Rect& area) const
{
    // From the top, in eighths of a turn: each eighth meets one edge of the square of fractions in a straight line.
    const float end = 360.0f * m_FillAmount;
    // Mirrors x alone, so both directions start at the top.
    const float sign = m_FillClockwise ? 1.0f : -1.0f;
    const auto boundary = [&](float degrees) {
        const float radians = glm::radians(degrees);
        const Vec2 direction(sign * std::sin(radians), std::cos(radians));
        // Stretches the direction until its larger part is 0.5, which puts the point on the
        // square's edge. 0 degrees gives (0.5, 1), 45 degrees clockwise gives the corner (1, 1).
        const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
        return Vec2(0.5f) + direction * reach;
    };
    const DrawStyle drawn = style();
    const Vec2 center(0.5f);
    // An amount of 0.3 ends at 108 degrees: wedges 0 to 45, 45 to 90, and 90 to 108, the last one
    // cut by the min below.
    for (float start = 0; start < end; start += 45.0f) {
        const Vec2 p = boundary(start);
        const Vec2 q = boundary(std::min(start + 45.0f, end));
        // A wedge is a triangle; repeating `q` makes it the four corners AddQuad takes.
        const std::array<Vec2, 4> fractions{center, p, q, q};
        std::array<Vec2, 4> corners;
        std::array<Vec2, 4> uvs;
        for (int i = 0; i < 4; ++i) {
            // Position and texture come from the same fraction, so the picture stays in place
            // while the fill uncovers it.
            corners[i] = area.min() + area.size() * fractions[i];
            uvs[i] = UvAt(fractions[i]);
        }
        mesh.AddQuad(drawn, corners, uvs, vertexColor());
    }
}

} // namespace Engine
