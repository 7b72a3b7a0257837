#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace Base {

// Runs `reset` once, in the next ResetStatics. Any thread.
void OnReset(std::function<void()> reset);

// Puts every static back to its state at process start, the one registered last first, so that the game can be launched
// again. A static that comes back to life on the way is reset again. No other thread may be using one.
void ResetStatics();

// Held while a static is created. Recursive, since creating one may create another.
std::recursive_mutex& StaticsMutex();

// A static value that is made on first use, from any thread, and destroyed by ResetStatics:
//
//     constinit Base::Static<PoolState> s_State;
template <class T>
class Static {
public:
    constexpr Static() = default;

    T& get()
    {
        T* value = peek();
        return value ? *value : Create();
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }

    // Null until the first use, and again from the moment its destruction begins.
    T* peek() const { return m_Value.load(std::memory_order_acquire); }

private:
    T& Create()
    {
        const std::scoped_lock lock(StaticsMutex());
        if (!peek()) {
            m_Value.store(new T(), std::memory_order_release);
            OnReset([this] { delete m_Value.exchange(nullptr); });
        }
        return *peek();
    }

    std::atomic<T*> m_Value = nullptr;
};

} // namespace Base
