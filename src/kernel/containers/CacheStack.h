#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace DruneEngine {

// The store behind the object pools. An object may be released by its own callback, while the pass that called it
// still holds it; such an object waits here until that pass lets go.
template <class T>
class CacheStack {
public:
    int count() const { return static_cast<int>(m_Objects.size()); }

    void Push(std::shared_ptr<T> object) { m_Objects.push_back(std::move(object)); }

    // The most recently pushed object that nobody else holds, or null.
    std::shared_ptr<T> TakeUnused()
    {
        const auto unused = std::find_if(m_Objects.rbegin(), m_Objects.rend(),
                                         [](const std::shared_ptr<T>& object) { return object.use_count() == 1; });
        if (unused == m_Objects.rend())
            return nullptr;
        std::shared_ptr<T> object = std::move(*unused);
        m_Objects.erase(std::prev(unused.base()));
        return object;
    }

private:
    std::vector<std::shared_ptr<T>> m_Objects;
};

} // namespace DruneEngine
