/*
 * Gathers elements into few batches while what overlaps keeps its painting order. Add measures an
 * element, drops it when it lies outside its clip rectangle, widens the bounds and appends the
 * vertices to the batch that FindOrOpenBatch picks. Batches and coverages match by index, and only
 * the first m_BatchCount are in use; Clear empties those but keeps their memory.
 */
#include "engine/render/DrawList.h"

#include "base/Log.h"

#include <algorithm>
#include <limits>

namespace Engine {

bool DrawList::Extent::Overlaps(const Extent& other) const
{
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
}

bool DrawList::Coverage::Overlaps(const Extent& extent) const
{
    // The outer box is a quick first test. Elements at x 0 to 1 and 9 to 10 share a box of 0 to
    // 10, yet one at 4 to 5 lies in the gap and overlaps neither.
    return whole.Overlaps(extent) &&
           std::ranges::any_of(elements, [&](const Extent& element) { return element.Overlaps(extent); });
}

void DrawList::Clear()
{
    for (std::size_t i = 0; i < m_BatchCount; ++i) {
        m_Batches[i].vertices.clear();
        // Lets go of the texture, which a spare batch would otherwise keep alive.
        m_Batches[i].style = {};
        m_Coverage[i].elements.clear();
    }
    m_BatchCount = 0;
    m_Bounds = {};
}

void DrawList::Add(const DrawStyle& style, std::span<const DrawVertex> quads)
{
    if (quads.empty())
        return;
    if (quads.size() % 4 != 0) {
        Base::Log::Error("A draw list was given {0} vertices, which make no whole quads.", quads.size());
        return;
    }

    constexpr float Far = std::numeric_limits<float>::max();
    Extent extent{Vec2(Far), Vec2(-Far)};
    for (const DrawVertex& vertex : quads) {
        extent.min = glm::min(extent.min, Vec2(vertex.position));
        extent.max = glm::max(extent.max, Vec2(vertex.position));
    }
    if (style.clip) {
        const Extent clip{style.clip->min(), style.clip->max()};
        // Touching counts as outside: nothing of the element would show.
        if (!clip.Overlaps(extent))
            return;
    }

    // Starts at a real vertex, as the origin need not lie within the bounds. This must come before
    // FindOrOpenBatch, which ends the empty state.
    if (empty())
        m_Bounds = {quads.front().position, quads.front().position};
    for (const DrawVertex& vertex : quads)
        m_Bounds.Include(vertex.position);

    Batch& batch = m_Batches[FindOrOpenBatch(style, extent)];
    batch.vertices.insert(batch.vertices.end(), quads.begin(), quads.end());
}

std::size_t DrawList::FindOrOpenBatch(const DrawStyle& style, const Extent& extent)
{
    // Walks down from the top: the element may sink past batches it does not overlap, and joins the lowest batch of
    // its style that it reaches.
    std::optional<std::size_t> joined;
    // With images in batch 0 and labels in batch 1, a new image clear of the labels joins batch 0;
    // one that overlaps a label opens batch 2.
    for (std::size_t i = m_BatchCount; i-- > 0;) {
        const bool sameStyle = m_Batches[i].style == style;
        // Noted before the overlap test, because an element may join a batch that it overlaps: its
        // quads are appended and so painted above the earlier ones.
        if (sameStyle)
            joined = i;
        if (m_Coverage[i].Overlaps(extent))
            break;
    }

    if (!joined) {
        if (m_BatchCount == m_Batches.size()) {
            m_Batches.emplace_back();
            m_Coverage.emplace_back();
        }
        joined = m_BatchCount++;
        m_Batches[*joined].style = style;
        m_Coverage[*joined].whole = extent;
    }

    Coverage& coverage = m_Coverage[*joined];
    if (coverage.elements.empty()) {
        coverage.whole = extent;
    } else {
        coverage.whole.min = glm::min(coverage.whole.min, extent.min);
        coverage.whole.max = glm::max(coverage.whole.max, extent.max);
    }
    coverage.elements.push_back(extent);
    return *joined;
}

} // namespace Engine
