#include "base/Handle.h"

#include <stdexcept>
#include <vector>

namespace Base {
namespace {

struct SlotTable {
    std::vector<std::uint32_t> generations{0}; // Slot 0 stands for "none".
    std::vector<std::uint32_t> free;
};

// Never destroyed or reset: a handle may be read at any time, however long its target has been gone.
SlotTable& Slots()
{
    static auto* const table = new SlotTable;
    return *table;
}

} // namespace

Life Life::Begin()
{
    SlotTable& slots = Slots();
    Life life;
    if (slots.free.empty()) {
        life.m_Slot = static_cast<std::uint32_t>(slots.generations.size());
        slots.generations.push_back(0);
        slots.free.reserve(slots.generations.capacity()); // End() runs in destructors and must not allocate.
        s_Generations = slots.generations.data();
    } else {
        life.m_Slot = slots.free.back();
        slots.free.pop_back();
    }
    life.m_Generation = s_Generations[life.m_Slot];
    return life;
}

void Life::End()
{
    if (m_Slot == 0)
        return;
    ++s_Generations[m_Slot];
    Slots().free.push_back(m_Slot);
    *this = Life();
}

void ThrowEmptyHandle()
{
    throw std::logic_error("use of an empty handle");
}

} // namespace Base
