#pragma once

#include <memory>
#include <vector>

namespace DruneEngine {

// Holds whatever was let go during a frame until that frame ends, so that code further up the call stack can go on
// using its pointers, and no pool hands the same instance out again meanwhile.
class Graveyard {
public:
    void Keep(std::shared_ptr<void> remains) { m_Remains.push_back(std::move(remains)); }

    void Clear()
    {
        // One at a time: a destructor may bury something else.
        while (!m_Remains.empty()) {
            const std::shared_ptr<void> last = std::move(m_Remains.back());
            m_Remains.pop_back();
        }
    }

private:
    std::vector<std::shared_ptr<void>> m_Remains;
};

} // namespace DruneEngine
