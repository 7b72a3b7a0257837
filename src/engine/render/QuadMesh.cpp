/*
 * Records quads once and replays them under any placement, tint and clip. Add appends to one
 * vertex array, while runs note how many successive vertices share a style; the counts must add up
 * to the array's size, since DrawInto finds each run by summing those before it. DrawInto works on
 * copies, so repeated fades start from the original colours.
 */
#include "engine/render/QuadMesh.h"

namespace Engine {

namespace {

Color32 Tinted(Color32 color, Color tint)
{
    return Color32(color.ToColor() * tint);
}

} // namespace

void QuadMesh::Clear()
{
    m_Runs.clear();
    m_Vertices.clear();
}

void QuadMesh::Add(const DrawStyle& style, const Quad& quad)
{
    // Only the last run can grow: styles A, B, A make three runs, so the drawing order is kept.
    if (m_Runs.empty() || !(m_Runs.back().style == style))
        m_Runs.push_back({style, 0});
    m_Runs.back().vertexCount += quad.size();
    m_Vertices.insert(m_Vertices.end(), quad.begin(), quad.end());
}

void QuadMesh::Add(const DrawStyle& style, const Rect& area, Vec2 uvLowerLeft, Vec2 uvUpperRight,
                   const DrawVertex& look)
{
    Quad quad{look, look, look, look};
    const Vec2 low = area.min();
    const Vec2 high = area.max();
    quad[0].position = {low.x, low.y, 0};
    quad[0].uv = uvLowerLeft;
    quad[1].position = {low.x, high.y, 0};
    quad[1].uv = {uvLowerLeft.x, uvUpperRight.y};
    quad[2].position = {high.x, high.y, 0};
    quad[2].uv = uvUpperRight;
    quad[3].position = {high.x, low.y, 0};
    quad[3].uv = {uvUpperRight.x, uvLowerLeft.y};
    Add(style, quad);
}

void QuadMesh::DrawInto(DrawList& list, const Mat4& toList, Color tint, const std::optional<Rect>& clip) const
{
    // Scratch space shared by all calls, so DrawInto on one mesh must not overlap itself, though
    // it is const.
    std::vector<DrawVertex>& placed = m_Placed;
    const bool tinted = tint != Color::White;
    std::size_t first = 0;
    for (const Run& run : m_Runs) {
        placed.assign(m_Vertices.begin() + static_cast<std::ptrdiff_t>(first),
                      m_Vertices.begin() + static_cast<std::ptrdiff_t>(first + run.vertexCount));
        first += run.vertexCount;
        for (DrawVertex& vertex : placed) {
            vertex.position = Vec3(Vec2(toList * Vec4(vertex.position, 1)), 0);
            if (tinted) {
                vertex.color = Tinted(vertex.color, tint);
                vertex.outlineColor = Tinted(vertex.outlineColor, tint);
            }
        }
        if (!clip) {
            list.Add(run.style, placed);
        } else {
            DrawStyle style = run.style;
            // Both clips are taken in the list's space; toList moves neither.
            style.clip = style.clip ? style.clip->Intersection(*clip) : *clip;
            list.Add(style, placed);
        }
    }
}

} // namespace Engine
