#pragma once

#include "engine/scene/Scenes.h"
#include "foundation/Names.h"
#include "foundation/TSingleton.h"

#include <string_view>

namespace Brell {

// Where a component singleton's node is made. A class declares it as
//
//     static constexpr TMonoSingletonAttribute Placement{"[Tools]/Timer"};
struct TMonoSingletonAttribute {
    std::string_view AbsolutePath;
};

template <typename K>
concept HasPlacement = std::same_as<decltype(K::Placement), const TMonoSingletonAttribute>;

// Base of the singletons that are components, because they need the engine's frame steps. Main thread only.
class MonoSingleton : public Engine::Component, public ISingleton {
public:
    // While set, no singleton is made. It also reads true once the engine is quitting.
    static bool isApplicationQuit();
    static void SetApplicationQuit(bool isQuit);

    // An active K of the scene, else a new one on a node that outlives scene loads. It is stored in `instance` and
    // then initialised.
    template <typename K>
    static void CreateMonoSingleton(Base::Handle<K>& instance)
    {
        if (isApplicationQuit())
            return;
        K* component = Engine::Scenes::FindComponent<K>();
        if (!component) {
            std::string_view path;
            if constexpr (HasPlacement<K>)
                path = K::Placement.AbsolutePath;
            component = &CreateComponentOnGameObject<K>(path, true);
        }
        // The component may have asked for its own singleton as it woke.
        if (instance == component)
            return;
        instance = component;
        static_cast<ISingleton*>(component)->OnSingletonInit();
    }

    // An empty path makes a node named after the class.
    template <typename K>
    static K& CreateComponentOnGameObject(std::string_view path, bool dontDestroy)
    {
        Engine::Node& host = MakeHost(path, TypeName<K>(), dontDestroy);
        return host.AddComponent<K>();
    }

    void OnSingletonInit() override {}

private:
    static Engine::Node& MakeHost(std::string_view path, const std::string& className, bool dontDestroy);
};

//     class Timer : public TMonoSingleton<Timer> { ... };
//     Timer::S()->Post2Scale(callback, 2);
template <typename T>
class TMonoSingleton : public MonoSingleton {
public:
    // Made on first use, and again after its node was destroyed. Empty only while the application quits.
    static Base::Handle<T> S()
    {
        if (!m_Instance)
            CreateMonoSingleton(m_Instance);
        return m_Instance;
    }

    // The instance if there is one; never makes it. For destructors and shutdown.
    static T* existing() { return m_Instance.get(); }

private:
    static inline Base::Handle<T> m_Instance;
};

} // namespace Brell
