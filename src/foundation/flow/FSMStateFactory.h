#pragma once

#include "foundation/Names.h"
#include "foundation/flow/FSMState.h"
#include "kernel/log/Debugger.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Brell {

// States are kept under the 32-bit value of any enumeration or integer.
template <typename K>
concept StateKey = Enumeration<K> || std::integral<K>;

template <StateKey K>
std::string StateKeyText(K key)
{
    if constexpr (Enumeration<K>)
        return EnumName(key);
    else
        return std::to_string(key);
}

// Hands out states by key: ready ones that were registered, or new ones from a registered creator.
template <typename T>
class FSMStateFactory {
public:
    using StatePtr = std::shared_ptr<FSMState<T>>;
    using StateCreator = std::function<StatePtr()>;

    // With `alwaysCreate` every request makes a new state, and registered states are never handed out.
    explicit FSMStateFactory(bool alwaysCreate = false) : m_AlwaysCreate(alwaysCreate) {}

    // Throws when the key already has a creator.
    template <StateKey K>
    void RegisterCreator(K key, StateCreator creator)
    {
        if (!creator) {
            DruneEngine::Debugger::LogErrorF(
                "[FSMStateFactory<{0}>:RegisterCreator] Can not register null State Creator.", TypeName<T>());
            return;
        }
        m_HasHadCreator = true;
        if (!m_CreatorMap.emplace(static_cast<int>(key), std::move(creator)).second)
            throw std::invalid_argument("state " + StateKeyText(key) + " already has a creator");
    }

    template <StateKey K>
    void UnRegisterCreator(K key)
    {
        m_CreatorMap.erase(static_cast<int>(key));
    }

    // Replaces the state cached under that key. Null is ignored.
    template <StateKey K>
    void RegisterState(K key, StatePtr state)
    {
        if (state)
            m_StateCache[static_cast<int>(key)] = std::move(state);
    }

    // The cached state, else a new one that is cached from then on; `forceCreate` bypasses the cache both ways. Null
    // without a creator, with a warning unless the factory has never had any.
    template <StateKey K>
    StatePtr GetState(K key, bool forceCreate = false)
    {
        if (forceCreate || m_AlwaysCreate)
            return Create(key);
        if (StatePtr cached = GetStateFromCache(static_cast<int>(key)))
            return cached;
        StatePtr state = Create(key);
        RegisterState(key, state);
        return state;
    }

    const std::map<int, StatePtr>& GetStatesMap() const { return m_StateCache; }

private:
    StatePtr GetStateFromCache(int key) const
    {
        const auto found = m_StateCache.find(key);
        return found == m_StateCache.end() ? nullptr : found->second;
    }

    template <StateKey K>
    StatePtr Create(K key) const
    {
        if (const auto found = m_CreatorMap.find(static_cast<int>(key)); found != m_CreatorMap.end())
            return StateCreator(found->second)();
        if (m_HasHadCreator) {
            DruneEngine::Debugger::LogWarningF("[FSMStateFactory<{0}>:GetState<{1}>] Not Find State Creator For: {2}",
                                               TypeName<T>(), TypeName<K>(), StateKeyText(key));
        }
        return nullptr;
    }

    bool m_AlwaysCreate;
    bool m_HasHadCreator = false;
    std::map<int, StatePtr> m_StateCache;
    std::map<int, StateCreator> m_CreatorMap;
};

} // namespace Brell
