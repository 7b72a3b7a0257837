#pragma once

#include "base/Statics.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Brell {

class ISingleton {
public:
    // Runs once, right after the instance was made and stored: it may ask for S() itself.
    virtual void OnSingletonInit() = 0;

protected:
    ~ISingleton() = default;
};

// Base of a class with one lazily made instance, which lives until the statics are reset:
//
//     class FileMgr : public TSingleton<FileMgr> { ... };
//     FileMgr::S().ReadSync(path);
template <typename T>
class TSingleton : public ISingleton {
public:
    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;
    virtual ~TSingleton() = default;

    // Any thread; others wait until the initialisation has run. What it throws reaches the first caller, and the
    // instance stays.
    static T& S()
    {
        if (T* const ready = s_Ready.load(std::memory_order_acquire))
            return *ready;
        // The lock of all statics, since a singleton and another static may each make the other as they start: with
        // a lock of its own, two threads that did so at once could wait for each other for ever.
        const std::scoped_lock lock(Base::StaticsMutex());
        return m_Instance ? *m_Instance : Create();
    }

    // The instance if there is one; never makes it. For destructors and shutdown.
    static T* existing() { return s_Ready.load(std::memory_order_acquire); }

    // Destroys the instance and makes a new one. Nobody may be using the old one.
    static T& ResetInstance()
    {
        Destroy();
        return S();
    }

    void OnSingletonInit() override {}

protected:
    TSingleton() = default;

private:
    static T& Create()
    {
        m_Instance = new T();
        Base::OnReset(&Destroy);
        struct Publisher {
            ~Publisher() { s_Ready.store(m_Instance, std::memory_order_release); }
        } publishOnExit;
        static_cast<ISingleton*>(m_Instance)->OnSingletonInit();
        return *m_Instance;
    }

    // The instance is deleted outside the lock, since its destructor may wait for threads that make statics.
    static void Destroy()
    {
        T* instance = nullptr;
        {
            const std::scoped_lock lock(Base::StaticsMutex());
            s_Ready.store(nullptr, std::memory_order_release);
            instance = std::exchange(m_Instance, nullptr);
        }
        delete instance;
    }

    // Under the lock. Set while the initialisation runs, which only its own thread can see.
    static inline T* m_Instance = nullptr;
    static inline std::atomic<T*> s_Ready = nullptr;
};

} // namespace Brell
