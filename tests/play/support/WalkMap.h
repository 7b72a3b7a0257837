#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Layers.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Play {

class PlayGame;

// Ways round what stands in the yard: A* over quarter-metre cells, each tested against the solids that stop the player
// where they stand now, and the path pulled straight where nothing is in the way. A cell is free when the player
// standing anywhere in it would touch nothing, so that a walk along a pulled path does not catch on a wall's corner.
class WalkMap {
public:
    // The corners from `from` to `to`, `to` last; empty when there is no way within reach of both. Where workers stand
    // all round the place (a lumberjack on a store's hand-in spot), the way is found past the walls alone, and the
    // player pushes between the workers, as a person does.
    std::vector<Engine::Vec2> Find(Engine::Vec2 from, Engine::Vec2 to);

private:
    static constexpr float Cell = 0.25f;
    static constexpr float Margin = 20;
    static constexpr int MaxExpanded = 240000;
    // The player's half width with a cell's half diagonal's worth of room.
    static constexpr float Clearance = 0.5f;
    // The first and the last steps are walked straight: the room the player needs would take in the place by a tree
    // or a worker they go to, and the place where they stand wedged between a wall and a forklift.
    static constexpr float EndRoom = 0.75f;

    std::vector<Engine::Vec2> Search(Engine::Vec2 from, Engine::Vec2 to);
    int Index(Engine::Vec2 point) const;
    Engine::Vec2 Centre(int cell) const;
    bool Blocked(int cell);
    bool Clear(Engine::Vec2 from, Engine::Vec2 to);
    // Keeps only the corners that a straight walk cannot skip.
    std::vector<Engine::Vec2> Pull(Engine::Vec2 from, const std::vector<Engine::Vec2>& cells);
    // What stops the player: every layer but the player's own and those the player's body ignores. Workers and
    // vehicles count where they stand now; a forklift may wait in the way for minutes.
    static Engine::LayerMask Solids();

    Engine::Vec2 m_Origin{0};
    int m_Columns = 0;
    int m_Rows = 0;
    std::map<int, bool> m_Blocked;
    Engine::LayerMask m_Solids = 0;
    Engine::Vec2 m_Start{0};
    Engine::Vec2 m_Goal{0};
};

// Walks with the joystick along the way the map finds, corner by corner, finding it again when someone walks into the
// way, at most `attempts` times; whether the player came within `reach` of the place. Each stretch may take as long as
// a steady walk takes, and a little more; `afterStretch`, when given, runs after each one (a bot looks round there).
bool WalkAround(PlayGame& game, WalkMap& map, Engine::Vec2 to, std::string& why, float reach = 1, int attempts = 4,
                const std::function<void()>& afterStretch = {});
// The same on a map of its own.
bool WalkAround(PlayGame& game, Engine::Vec2 to, std::string& why, float reach = 1);

} // namespace Play
