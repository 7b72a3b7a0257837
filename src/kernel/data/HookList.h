#pragma once

#include "base/SafeList.h"

namespace DruneEngine {

// The hooks on one property or record, each at most once, in the order they were attached.
// A hook attached while the list runs is reached in that run, and removing one never makes another miss it.
template <class Hook>
class HookList {
public:
    bool Contains(const Hook& hook) const { return m_Hooks.Contains(hook); }
    bool Remove(const Hook& hook) { return m_Hooks.Remove(hook); }
    void Clear() { m_Hooks.Clear(); }

    bool Add(const Hook& hook)
    {
        if (Contains(hook))
            return false;
        m_Hooks.Add(hook);
        return true;
    }

    template <class... Args>
    void Run(const Args&... args)
    {
        m_Hooks.ForEach([&](const Hook& hook) { hook(args...); }, Base::Added::AreVisited);
    }

private:
    Base::SafeList<Hook> m_Hooks;
};

} // namespace DruneEngine
