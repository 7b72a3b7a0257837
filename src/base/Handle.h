#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Base {

// Names one life of a tracked object: a slot of a process-wide table, and the generation the slot had in that life.
// Main thread only.
class Life {
public:
    // False for a default Life too.
    bool isRunning() const { return m_Slot != 0 && s_Generations[m_Slot] == m_Generation; }
    bool hasEnded() const { return m_Slot != 0 && s_Generations[m_Slot] != m_Generation; }
    std::size_t hash() const { return std::hash<std::uint64_t>()(std::uint64_t{m_Generation} << 32 | m_Slot); }

    auto operator<=>(const Life&) const = default;

private:
    friend class Tracked;

    static Life Begin();
    void End();

    static inline std::uint32_t* s_Generations = nullptr;

    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

// Base of everything a Handle can refer to. A copy is a new object: handles stay with the original.
class Tracked {
public:
    // Empties every handle and expires every delegate made so far. Destruction does it too; call it when the object
    // is logically gone before that, or goes back to its pool. Handles made afterwards refer to its next life.
    void InvalidateHandles() { m_Life.End(); }

    Life life() const
    {
        if (m_Life == Life())
            m_Life = Life::Begin();
        return m_Life;
    }

protected:
    Tracked() = default;
    Tracked(const Tracked&) noexcept {}
    Tracked& operator=(const Tracked&) noexcept { return *this; }
    ~Tracked() { m_Life.End(); }

private:
    mutable Life m_Life;
};

[[noreturn]] void ThrowEmptyHandle();

// A weak reference that reads as empty once its target is destroyed or pooled. Copying is trivial, and T may be
// incomplete where a handle is only stored. A handle keeps its identity after its target has gone, so it can be a key.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_Target(target), m_Life(target ? target->life() : Life()) {}
    Handle(T& target) : Handle(&target) {}
    // For an interface that isn't tracked itself: the handle lasts as long as `owner`.
    Handle(T* target, const Tracked& owner) : m_Target(target), m_Life(target ? owner.life() : Life()) {}

    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : m_Target(other.get()), m_Life(other.m_Life) {}

    T* get() const { return m_Life.isRunning() ? m_Target : nullptr; }
    explicit operator bool() const { return m_Life.isRunning(); }

    // These throw when the handle is empty, which the enclosing guard turns into a log line.
    T* operator->() const { return &**this; }
    T& operator*() const
    {
        if (!m_Life.isRunning())
            ThrowEmptyHandle();
        return *m_Target;
    }

    // Empty unless the target is a U.
    template <class U>
    Handle<U> As() const
    {
        Handle<U> result;
        result.m_Target = dynamic_cast<U*>(get());
        if (result.m_Target)
            result.m_Life = m_Life;
        return result;
    }

    void Reset() { *this = Handle(); }
    Life life() const { return m_Life; }

    bool operator==(const Handle& other) const { return m_Life == other.m_Life; }
    bool operator==(const T* target) const { return get() == target; }
    bool operator==(std::nullptr_t) const { return !m_Life.isRunning(); }

private:
    template <class>
    friend class Handle;

    T* m_Target = nullptr;
    Life m_Life;
};

} // namespace Base

template <class T>
struct std::hash<Base::Handle<T>> {
    std::size_t operator()(const Base::Handle<T>& handle) const { return handle.life().hash(); }
};
