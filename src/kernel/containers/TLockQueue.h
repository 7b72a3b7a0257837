#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace DruneEngine {

// A first-in first-out queue that any number of threads may share.
template <class T>
class TLockQueue {
public:
    void Enqueue(T value)
    {
        const std::scoped_lock lock(m_Mutex);
        m_Queue.push_back(std::move(value));
    }

    // Moves the oldest value into `value`; false and T{} when the queue is empty.
    bool Dequeue(T& value)
    {
        const std::scoped_lock lock(m_Mutex);
        if (m_Queue.empty()) {
            value = T{};
            return false;
        }
        value = std::move(m_Queue.front());
        m_Queue.pop_front();
        return true;
    }

    int Size() const
    {
        const std::scoped_lock lock(m_Mutex);
        return static_cast<int>(m_Queue.size());
    }

    void Clear()
    {
        const std::scoped_lock lock(m_Mutex);
        m_Queue.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::deque<T> m_Queue;
};

} // namespace DruneEngine
