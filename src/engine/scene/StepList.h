#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

// The live components that override one hook, in the order they were enabled. Adding and removing take constant time
// and are safe during a walk.
class StepList {
public:
    // `slot` is the entry of Component::m_StepSlots in which members keep their place in this list.
    explicit StepList(std::size_t slot) : m_Slot(slot) {}

    bool empty() const { return m_Members.size() == m_Holes; }

    void Add(Component& component)
    {
        component.m_StepSlots[m_Slot] = static_cast<int>(m_Members.size());
        m_Members.push_back(&component);
    }

    // Ignores a component that is not listed.
    void Remove(Component& component)
    {
        const int place = std::exchange(component.m_StepSlots[m_Slot], Component::NotListed);
        if (place != Component::NotListed) {
            m_Members[static_cast<std::size_t>(place)] = nullptr;
            ++m_Holes;
        }
    }

    // Members added meanwhile wait for the next walk. Walks do not nest.
    template <class Visit>
    void ForEach(Visit visit)
    {
        CloseHoles();
        // NOLINTNEXTLINE(modernize-loop-convert): by index, as a visit may add members
        for (std::size_t i = 0, count = m_Members.size(); i < count; ++i) {
            if (m_Members[i])
                visit(*m_Members[i]);
        }
    }

private:
    void CloseHoles()
    {
        if (std::exchange(m_Holes, 0) == 0)
            return;
        std::erase(m_Members, nullptr);
        for (int place = 0; Component * member : m_Members)
            member->m_StepSlots[m_Slot] = place++;
    }

    std::vector<Component*> m_Members;
    std::size_t m_Holes = 0;
    std::size_t m_Slot;
};

} // namespace Engine
