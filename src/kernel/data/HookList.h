#pragma once

#include "base/SafeList.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace DruneEngine {

// The hooks on one property or record, each at most once, in the order they were attached.
// A hook attached while the list runs is reached in that run, and removing one never makes another miss it.
// A run calls no hook twice, so one that detaches and attaches itself again cannot make it endless.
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
        m_Called.reserve(m_Hooks.size());
        return true;
    }

    // The caller keeps the list alive.
    template <class... Args>
    void Run(const Args&... args)
    {
        const auto first = std::ssize(m_Called);
        const auto callOnce = [&](const Hook& hook) {
            if (std::find(m_Called.begin() + first, m_Called.end(), hook) != m_Called.end())
                return;
            m_Called.push_back(hook);
            hook(args...);
        };
        m_Hooks.ForEach(callOnce, Base::Added::AreVisited);
        m_Called.erase(m_Called.begin() + first, m_Called.end());
    }

private:
    Base::SafeList<Hook> m_Hooks;
    std::vector<Hook> m_Called; // By the runs in progress, the outermost first.
};

} // namespace DruneEngine
