#pragma once

#include "base/Delegate.h"
#include "base/SafeList.h"

namespace Base {

// Listeners that are called in the order they were added. A listener may add or remove listeners, or destroy the
// event: removed ones are not called any more, added ones wait for the next call.
template <class... Args>
class Event {
public:
    using Listener = Delegate<void(Args...)>;

    // A listener added twice is called twice.
    void Add(Listener listener)
    {
        m_Listeners.RemoveIf([](const Listener& entry) { return entry.expired(); });
        if (listener)
            m_Listeners.Add(std::move(listener));
    }
    bool Remove(const Listener& listener) { return m_Listeners.Remove(listener); }
    void Clear() { m_Listeners.Clear(); }

    bool Contains(const Listener& listener) const { return m_Listeners.Contains(listener); }
    bool empty() const { return m_Listeners.empty(); }

    // An exception from a listener ends the call and reaches the caller.
    void Invoke(Args... args)
    {
        m_Listeners.ForEach([&](const Listener& listener) { listener(args...); });
    }

private:
    SafeList<Listener> m_Listeners;
};

} // namespace Base
