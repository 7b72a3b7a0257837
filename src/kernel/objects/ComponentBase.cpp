/*
 * Carries a component through binding, switching on and off and destruction; clearing both life
 * flags on binding lets one pooled instance serve several owners in turn.
 */
#include "kernel/objects/ComponentBase.h"

#include "kernel/log/CExceptionRunner.h"

namespace DruneEngine {

void ComponentBase::Init(IKernel* kernel, ObjectID self)
{
    m_Kernel = kernel;
    m_Self = self;
    m_IsStarted = false;
    m_IsDestroyed = false;
}

void ComponentBase::SetEnable(bool enable)
{
    if (enable != m_Enable)
        CExceptionRunner::Run(enable ? &ComponentBase::Enable : &ComponentBase::Disable, this);
}

void ComponentBase::Enable()
{
    m_Enable = true;
    OnEnable();
}

void ComponentBase::Disable()
{
    m_Enable = false;
    OnDisable();
}

void ComponentBase::DestroySelf()
{
    if (m_IsDestroyed)
        return;
    SetEnable(false);
    // Checked again, since OnDisable may itself have destroyed the component.
    if (m_IsDestroyed)
        return;
    // Set before the hook, so an OnDestroy that calls DestroySelf again returns at the first
    // check.
    m_IsDestroyed = true;
    CExceptionRunner::Run(&ComponentBase::OnDestroy, this);
}

} // namespace DruneEngine
