/*
 * Finds a way over a grid and walks the player along it. WalkAround takes the player's position,
 * asks WalkMap::Find for corners and steers to them one by one, asking again from the new position
 * when a stretch fails. Find picks the solid layers and runs Search, which lays a grid round both
 * ends, searches it with A* and has Pull straighten the result. Cell numbers and the answers kept
 * in m_Blocked hold for one Search only, as each one lays its own grid.
 */
#include "play/support/WalkMap.h"

#include "app/GameLauncher.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/YardLinks.h"
#include "play/support/PlayGame.h"
#include "shell/LocalHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <queue>

namespace Play {

std::vector<Engine::Vec2> WalkMap::Find(Engine::Vec2 from, Engine::Vec2 to)
{
    m_Solids = Solids();
    std::vector<Engine::Vec2> corners = Search(from, to);
    // Also empty when both points lie in one cell; the second search then finds nothing either,
    // and WalkAround goes straight to the place.
    if (corners.empty()) {
        m_Solids &= ~Engine::MaskOf(Engine::Layers::Find("Npc"));
        corners = Search(from, to);
    }
    return corners;
}

std::vector<Engine::Vec2> WalkMap::Search(Engine::Vec2 from, Engine::Vec2 to)
{
    // The kept answers belong to the last grid and mask; left in, they would mark the wrong cells.
    m_Blocked.clear();
    m_Goal = to;
    m_Start = from;
    // The grid is the box round both points, widened by the margin. From (0, 0) to (10, 5) it
    // starts at (-20, -20) with 201 columns and 181 rows. A way that leaves this box is not found.
    m_Origin = glm::min(from, to) - Engine::Vec2(Margin);
    const Engine::Vec2 extent = glm::max(from, to) + Engine::Vec2(Margin) - m_Origin;
    m_Columns = static_cast<int>(extent.x / Cell) + 1;
    m_Rows = static_cast<int>(extent.y / Cell) + 1;
    const int start = Index(from);
    const int goal = Index(to);
    std::vector<float> cost(static_cast<std::size_t>(m_Columns * m_Rows), std::numeric_limits<float>::max());
    std::vector<int> came(cost.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[start] = 0;
    open.emplace(0.f, start);
    int expanded = 0;
    // The limit bounds the time spent when the goal is walled in, where the search would otherwise
    // flood the whole grid.
    while (!open.empty() && expanded < MaxExpanded) {
        const auto [estimate, cell] = open.top();
        open.pop();
        if (cell == goal)
            break;
        ++expanded;
        const int column = cell % m_Columns;
        const int row = cell / m_Columns;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = column + dx;
                const int z = row + dz;
                if ((dx == 0 && dz == 0) || x < 0 || z < 0 || x >= m_Columns || z >= m_Rows)
                    continue;
                const int next = z * m_Columns + x;
                if (next != goal && Blocked(next))
                    continue;
                // No cutting of corners.
                if (dx != 0 && dz != 0 && (Blocked(row * m_Columns + x) || Blocked(z * m_Columns + column)))
                    continue;
                // Costs are counted in cells, so a diagonal step costs the square root of two.
                const float step = (dx != 0 && dz != 0) ? 1.4142f : 1.f;
                if (cost[cell] + step < cost[next]) {
                    cost[next] = cost[cell] + step;
                    came[next] = cell;
                    // The distance left is divided by the cell size to match the cost: 5 m adds
                    // 20. A cell reached more cheaply later is simply queued again, as the queue
                    // cannot change an entry.
                    open.emplace(cost[next] + glm::length(Centre(next) - to) / Cell, next);
                }
            }
        }
    }
    // Nothing led to the goal, so there is no way.
    if (came[goal] < 0 && goal != start)
        return {};
    std::vector<Engine::Vec2> cells;
    // Follows the steps back from the goal. The start is left out, since the player already stands
    // there.
    for (int cell = goal; cell != start && cell >= 0; cell = came[cell])
        cells.push_back(Centre(cell));
    std::ranges::reverse(cells);
    // The last cell's centre may lie a little off the place asked for, so the exact point takes
    // its position.
    if (!cells.empty())
        cells.back() = to;
    return Pull(from, cells);
}

// Cells are numbered row by row, and a Vec2's y holds the world's z. Points outside the grid go to
// the nearest edge cell, so the result is always a valid index.
int WalkMap::Index(Engine::Vec2 point) const
{
    const int x = std::clamp(static_cast<int>((point.x - m_Origin.x) / Cell), 0, m_Columns - 1);
    const int z = std::clamp(static_cast<int>((point.y - m_Origin.y) / Cell), 0, m_Rows - 1);
    return z * m_Columns + x;
}

Engine::Vec2 WalkMap::Centre(int cell) const
{
    const int row = cell / m_Columns;
    // The reverse of Index: with 201 columns, cell 203 is column 2 of row 1, its centre 0.625 and
    // 0.375 from the origin.
    return m_Origin + Engine::Vec2(cell % m_Columns + 0.5f, row + 0.5f) * Cell;
}

bool WalkMap::Blocked(int cell)
{
    // Adds "free" for a cell not met before, so the physics is asked at most once a cell in each
    // search. Cells near either end keep that answer untested.
    const auto [known, added] = m_Blocked.try_emplace(cell, false);
    // The first and the last steps are walked straight: the room the player needs would take in the place by a
    // tree or a worker they go to, and the place where they stand wedged between a wall and a forklift.
    if (added && glm::length(Centre(cell) - m_Goal) >= EndRoom && glm::length(Centre(cell) - m_Start) >= EndRoom) {
        const Engine::Vec2 at = Centre(cell);
        known->second =
            Engine::Physics::CheckBox(Engine::Vec3(at.x, 1.0f, at.y), Engine::Vec3(Clearance, 0.4f, Clearance),
                                      Engine::Quat(1, 0, 0, 0), m_Solids);
    }
    return known->second;
}

bool WalkMap::Clear(Engine::Vec2 from, Engine::Vec2 to)
{
    const float length = glm::length(to - from);
    // Looks every half cell along the line, short of the end point. With no length the loop does
    // not run, so nothing is divided by zero.
    for (float along = 0; along < length; along += Cell / 2) {
        if (Blocked(Index(from + (to - from) * (along / length))))
            return false;
    }
    return true;
}

std::vector<Engine::Vec2> WalkMap::Pull(Engine::Vec2 from, const std::vector<Engine::Vec2>& cells)
{
    std::vector<Engine::Vec2> corners;
    Engine::Vec2 anchor = from;
    std::size_t next = 0;
    while (next < cells.size()) {
        std::size_t farthest = next;
        // Stops at the first cell out of straight reach. If cells 1 to 4 are clear from the anchor
        // and 5 is not, 4 becomes the corner and the search goes on from there. The cell at `next`
        // is taken untested, so every round moves forward.
        for (std::size_t probe = next + 1; probe < cells.size() && Clear(anchor, cells[probe]); ++probe)
            farthest = probe;
        corners.push_back(cells[farthest]);
        anchor = cells[farthest];
        next = farthest + 1;
    }
    return corners;
}

Engine::LayerMask WalkMap::Solids()
{
    return Engine::AllLayers & ~static_cast<Engine::LayerMask>(Brell::MAIN_PLAYER_IGNORED_LAYERS) &
           ~Engine::MaskOf(Engine::Layers::Find("Player"));
}

namespace {

// The main player's place on the ground, as x and z; nothing while there is no world or no main
// player.
std::optional<Engine::Vec2> PlayerAt()
{
    DruneEngine::GameWorld* world = Brell::GameLauncher::gameWorld();
    DruneEngine::IKernel* kernel = world ? &world->kernel() : nullptr;
    if (!kernel || kernel->GetMainPlayer().isZero())
        return std::nullopt;
    const Engine::Vec3 at = Brell::LocalHelper::GetPosition(kernel->GetMainPlayer());
    return Engine::Vec2(at.x, at.z);
}

} // namespace

bool WalkAround(PlayGame& game, WalkMap& map, Engine::Vec2 to, std::string& why, float reach, int attempts,
                const std::function<void()>& afterStretch)
{
    constexpr float Speed = 2;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::optional<Engine::Vec2> at = PlayerAt();
        if (!at) {
            why = "there is no main player";
            return false;
        }
        if (glm::length(*at - to) < reach)
            return true;
        std::vector<Engine::Vec2> corners = map.Find(*at, to);
        // With no way found, the player still tries the straight line.
        if (corners.empty())
            corners.push_back(to);
        bool walked = true;
        for (std::size_t corner = 0; corner < corners.size() && walked; ++corner) {
            const bool last = corner + 1 == corners.size();
            // Measured from where the player really stands, as the last stretch may have ended
            // short of its corner.
            const Engine::Vec2 from = PlayerAt().value_or(corners[corner]);
            // A stretch of 6 m gets 5 seconds: 3 for the walk and 2 to spare.
            const double seconds = glm::length(from - corners[corner]) / Speed + 2;
            // Corners on the way need only be passed within 0.6; `reach` counts for the last one
            // alone.
            walked = game.Walk(corners[corner].x, corners[corner].y, why, seconds, last ? reach : 0.6f);
            if (afterStretch)
                afterStretch();
        }
        if (walked)
            return true;
    }
    // The last walk may have failed and still left the player near enough, so the position
    // decides.
    const std::optional<Engine::Vec2> at = PlayerAt();
    return at && glm::length(*at - to) < reach;
}

bool WalkAround(PlayGame& game, Engine::Vec2 to, std::string& why, float reach)
{
    WalkMap map;
    return WalkAround(game, map, to, why, reach);
}

} // namespace Play
