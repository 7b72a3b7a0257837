/*
 * Draws the text that a Label on the same node has laid out, by copying its mesh into the draw
 * list at world scale.
 */
#include "engine/canvas/WorldLabel.h"

#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"

namespace Engine {

void WorldLabel::Describe(Fields<WorldLabel>& fields)
{
    fields.Inherit<Drawable>();
}

void WorldLabel::UpdateQuads(DrawList& list, const Camera&)
{
    // Comes before the check, so a missing or disabled label leaves the list empty.
    list.Clear();
    Label* label = node().GetComponent<Label>();
    if (!label || !label->isActiveAndEnabled())
        return;
    // The label rebuilds its glyphs only when it changed.
    for (const ElementMesh::Piece& piece : label->mesh().pieces) {
        // Scaled in a copy, so the label's mesh stays in canvas units: 250 become 2.5 metres.
        m_Scratch.assign(piece.vertices.begin(), piece.vertices.end());
        for (DrawVertex& vertex : m_Scratch)
            vertex.position /= CanvasUnitsPerMetre;
        list.Add(piece.style, m_Scratch);
    }
}

} // namespace Engine
