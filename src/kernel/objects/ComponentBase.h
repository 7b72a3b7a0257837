#pragma once

#include "base/Handle.h"
#include "kernel/values/ObjectID.h"

namespace DruneEngine {

class IKernel;

// Behaviour attached to one kernel object and ticked with it; every step runs inside its own guard.
//
// A class that also implements ICacheAble is pooled, and its Reset2Cache must then clear every field. A pointer to a
// component stays valid until the end of the frame in which it is destroyed, so a component may destroy itself or its
// owner and carry on; to keep one for longer use a Base::Handle, which empties when the owner lets the component go.
class ComponentBase : public Base::Tracked {
public:
    ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;
    virtual ~ComponentBase() = default;

    // Binds a new or pooled component to its owner.
    void Init(IKernel* kernel, ObjectID self);

    ObjectID self() const { return m_Self; }
    bool isStarted() const { return m_IsStarted; }
    bool isDestroyed() const { return m_IsDestroyed; }

    // A disabled component gets no steps. A change runs OnEnable or OnDisable inside a guard.
    bool enable() const { return m_Enable; }
    void SetEnable(bool enable);

    // These run their hook unconditionally and without a guard.
    void Enable();
    void Disable();
    void Awake() { OnAwake(); }
    void Start() { OnStart(); }
    void FixedUpdate() { OnFixedUpdate(); }
    void Update() { OnUpdate(); }
    void LateUpdate() { OnLateUpdate(); }

    // Runs OnDisable (when enabled) and OnDestroy at once; the owner lets go after its next frame step.
    void DestroySelf();

protected:
    // At attachment, before OnEnable.
    virtual void OnAwake() {}
    // Just before the first OnUpdate. Fixed and late steps may come earlier.
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    IKernel* m_Kernel = nullptr;
    ObjectID m_Self;

private:
    friend class ComponentList;

    bool isRunning() const { return m_Enable && !m_IsDestroyed; }

    bool m_Enable = true;
    bool m_IsStarted = false;
    bool m_IsDestroyed = false;
};

} // namespace DruneEngine
