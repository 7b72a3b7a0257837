#pragma once

#include "base/Handle.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace Base {

template <class Signature>
class Delegate;

// A callback with an identity, so that a listener can be found again and removed.
//
// Two delegates are equal when they name the same method of the same object, or the same function, or are copies of
// one made from a closure. Copying never allocates. A method bound to a Tracked object expires with that object's
// life; any other target must outlive the delegate. A closure stays alive through its call even if the call destroys
// the delegate.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class T, class Method, class Owner>
    requires std::is_base_of_v<Owner, T> && std::is_invocable_r_v<R, Method Owner::*, T*, Args...>
    Delegate(T* target, Method Owner::*method)
        : m_Invoke(&CallMethod<Owner, Method>), m_Target(const_cast<Owner*>(static_cast<const Owner*>(target)))
    {
        Store(method);
        m_CalleeType = &typeid(Owner);
        if constexpr (std::is_convertible_v<T*, const Tracked*>)
            m_Life = static_cast<const Tracked*>(target)->life();
    }

    template <class F>
    requires(!std::is_same_v<F, Delegate> && std::is_invocable_r_v<R, F&, Args...>) Delegate(F callable)
    {
        m_CalleeType = &typeid(F);
        if constexpr (std::is_pointer_v<F>) {
            m_Invoke = callable ? &CallFunction<F> : nullptr;
            Store(callable);
        } else {
            if constexpr (requires { callable.operator bool(); }) {
                if (!callable)
                    return;
            }
            m_Closure = std::make_shared<F>(std::move(callable));
            m_Target = m_Closure.get();
            m_Invoke = &CallClosure<F>;
        }
    }

    Delegate(const Delegate&) = default;
    Delegate& operator=(const Delegate&) = default;
    // Moving leaves the source empty.
    Delegate(Delegate&& other) noexcept { Swap(other); }
    Delegate& operator=(Delegate&& other) noexcept
    {
        Delegate(std::move(other)).Swap(*this);
        return *this;
    }

    // An empty delegate throws std::bad_function_call. An expired one does nothing and gives R's neutral value.
    R operator()(Args... args) const
    {
        if (!m_Invoke)
            throw std::bad_function_call();
        if (expired()) {
            if constexpr (std::is_void_v<R> || std::is_default_constructible_v<R>)
                return R();
            else
                ThrowEmptyHandle();
        }
        return m_Invoke(*this, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return m_Invoke != nullptr; }
    bool expired() const { return m_Life.hasEnded(); }

    // For diagnostics: the class of the method or the type of the callable, and bits that tell apart the methods or
    // functions of that type.
    const std::type_info& calleeType() const { return *m_CalleeType; }
    const auto& calleeBits() const { return m_Callee; }

    bool operator==(const Delegate& other) const
    {
        return m_Invoke == other.m_Invoke && m_Target == other.m_Target && m_Life == other.m_Life &&
               m_Callee == other.m_Callee;
    }

private:
    template <class Pointer>
    void Store(Pointer pointer)
    {
        static_assert(sizeof pointer <= sizeof m_Callee);
        std::memcpy(m_Callee.data(), &pointer, sizeof pointer);
    }

    template <class Pointer>
    Pointer Load() const
    {
        Pointer pointer;
        std::memcpy(&pointer, m_Callee.data(), sizeof pointer);
        return pointer;
    }

    void Swap(Delegate& other) noexcept
    {
        std::swap(m_Invoke, other.m_Invoke);
        std::swap(m_Target, other.m_Target);
        std::swap(m_Callee, other.m_Callee);
        std::swap(m_CalleeType, other.m_CalleeType);
        std::swap(m_Life, other.m_Life);
        m_Closure.swap(other.m_Closure);
    }

    template <class Owner, class Method>
    static R CallMethod(const Delegate& self, Args&&... args)
    {
        return static_cast<R>(
            std::invoke(self.Load<Method Owner::*>(), static_cast<Owner*>(self.m_Target), std::forward<Args>(args)...));
    }

    template <class F>
    static R CallFunction(const Delegate& self, Args&&... args)
    {
        return static_cast<R>(self.Load<F>()(std::forward<Args>(args)...));
    }

    template <class F>
    static R CallClosure(const Delegate& self, Args&&... args)
    {
        const std::shared_ptr<void> closure = self.m_Closure;
        return static_cast<R>((*static_cast<F*>(closure.get()))(std::forward<Args>(args)...));
    }

    R (*m_Invoke)(const Delegate&, Args&&...) = nullptr;
    void* m_Target = nullptr;
    std::array<std::byte, 2 * sizeof(void*)> m_Callee{}; // A pointer to a method or a function.
    const std::type_info* m_CalleeType = &typeid(void);
    Life m_Life;
    std::shared_ptr<void> m_Closure;
};

} // namespace Base
