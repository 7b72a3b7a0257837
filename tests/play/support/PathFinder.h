#pragma once

#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "logic/YardLinks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>
#include <vector>

namespace Play {

// Ways round what stands in the yard: A* over half-metre cells, each tested against the solids that stop the player
// where they stand now, and the path pulled straight where nothing is in the way.
class PathFinder {
public:
    // The corners from `from` to `to`, `to` last; empty when there is no way within reach of both.
    std::vector<Engine::Vec2> Find(Engine::Vec2 from, Engine::Vec2 to)
    {
        m_Blocked.clear();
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
                    const float step = (dx != 0 && dz != 0) ? 1.4142f : 1.f;
                    if (cost[cell] + step < cost[next]) {
                        cost[next] = cost[cell] + step;
                        came[next] = cell;
                        open.emplace(cost[next] + glm::length(Centre(next) - to) / Cell, next);
                    }
                }
            }
        }
        if (came[goal] < 0 && goal != start)
            return {};
        std::vector<Engine::Vec2> cells;
        for (int cell = goal; cell != start && cell >= 0; cell = came[cell])
            cells.push_back(Centre(cell));
        std::ranges::reverse(cells);
        if (!cells.empty())
            cells.back() = to;
        return Pull(from, cells);
    }

private:
    static constexpr float Cell = 0.5f;
    static constexpr float Margin = 20;
    static constexpr int MaxExpanded = 60000;

    int Index(Engine::Vec2 point) const
    {
        const int x = std::clamp(static_cast<int>((point.x - m_Origin.x) / Cell), 0, m_Columns - 1);
        const int z = std::clamp(static_cast<int>((point.y - m_Origin.y) / Cell), 0, m_Rows - 1);
        return z * m_Columns + x;
    }

    Engine::Vec2 Centre(int cell) const
    {
        const int row = cell / m_Columns;
        return m_Origin + Engine::Vec2(cell % m_Columns + 0.5f, row + 0.5f) * Cell;
    }

    bool Blocked(int cell)
    {
        const auto [known, added] = m_Blocked.try_emplace(cell, false);
        if (added) {
            const Engine::Vec2 at = Centre(cell);
            known->second = Engine::Physics::CheckBox(Engine::Vec3(at.x, 1.0f, at.y), Engine::Vec3(0.35f, 0.4f, 0.35f),
                                                      Engine::Quat(1, 0, 0, 0), Solids());
        }
        return known->second;
    }

    bool Clear(Engine::Vec2 from, Engine::Vec2 to)
    {
        const float length = glm::length(to - from);
        for (float along = 0; along < length; along += Cell / 2) {
            if (Blocked(Index(from + (to - from) * (along / length))))
                return false;
        }
        return true;
    }

    // Keeps only the corners that a straight walk cannot skip.
    std::vector<Engine::Vec2> Pull(Engine::Vec2 from, const std::vector<Engine::Vec2>& cells)
    {
        std::vector<Engine::Vec2> corners;
        Engine::Vec2 anchor = from;
        std::size_t next = 0;
        while (next < cells.size()) {
            std::size_t farthest = next;
            for (std::size_t probe = next + 1; probe < cells.size() && Clear(anchor, cells[probe]); ++probe)
                farthest = probe;
            corners.push_back(cells[farthest]);
            anchor = cells[farthest];
            next = farthest + 1;
        }
        return corners;
    }

    // What stops the player: every layer but the player's own and those the player's body ignores. Workers and
    // vehicles count where they stand now; a forklift may wait in the way for minutes.
    static Engine::LayerMask Solids()
    {
        return Engine::AllLayers & ~static_cast<Engine::LayerMask>(Brell::MAIN_PLAYER_IGNORED_LAYERS) &
               ~Engine::MaskOf(Engine::Layers::Find("Player"));
    }

    Engine::Vec2 m_Origin{0};
    int m_Columns = 0;
    int m_Rows = 0;
    std::map<int, bool> m_Blocked;
};

} // namespace Play
