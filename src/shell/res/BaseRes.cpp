/*
 * Carries a resource through its life: started, updated until finished, then destroyed, with
 * derived classes doing the work in the On... steps. Finishing calls the waiting listeners once
 * and then takes the memory cost. A resource holds a reference on each of its dependencies from
 * construction until it is destroyed. The count and the last use time are only recorded here;
 * reaching zero destroys nothing by itself.
 */
#include "shell/res/BaseRes.h"

#include "base/Format.h"
#include "engine/core/Time.h"
#include "shell/res/ResPath.h"

#include <algorithm>

namespace Brell {

BaseRes::BaseRes(DruneEngine::IKernel* kernel, std::string fullName, Ptr depend)
    : BaseRes(kernel, std::move(fullName), depend ? std::optional<DependList>(DependList{depend}) : std::nullopt)
{}

// The type is read from m_FullName, since the parameter has been moved from by then; m_FullName
// must therefore stay declared before m_ResType.
BaseRes::BaseRes(DruneEngine::IKernel* kernel, std::string fullName, std::optional<DependList> depends)
    : m_Kernel(kernel), m_FullName(std::move(fullName)), m_ResType(ResPath::GetResType(m_FullName)),
      m_DependResList(std::move(depends))
{
    m_CreateTime = Now();
    if (m_DependResList) {
        for (const Ptr& depend : *m_DependResList)
            depend->IncreaseRef();
    }
}

float BaseRes::Now()
{
    return static_cast<float>(Engine::Time::time());
}

bool BaseRes::isAllDependResLoaded() const
{
    // True with no dependencies or an empty list.
    return !m_DependResList || std::ranges::all_of(*m_DependResList, [](const Ptr& res) { return res->isFinish(); });
}

float BaseRes::unActiveTime() const
{
    // Counts from the last change of the reference count, so a resource still in use ages too.
    // With a last change at 42 and the time now 50, it gives 8.
    return Now() - m_LastUseTime;
}

void BaseRes::Guarded(void (BaseRes::*step)())
{
    ERunner::Run([this, step] { (this->*step)(); });
}

void BaseRes::Start(bool tryLoadSync)
{
    if (m_IsFinished || m_IsDestoryed)
        return;
    // The step may drop the last outside reference; this one keeps the object alive until the call
    // ends.
    const Ptr keep = shared_from_this();
    ERunner::Run([this, tryLoadSync] { OnStart(tryLoadSync); });
}

void BaseRes::Update()
{
    if (m_IsFinished || m_IsDestoryed)
        return;
    const Ptr keep = shared_from_this();
    Guarded(&BaseRes::OnUpdate);
}

void BaseRes::SetFinish()
{
    if (m_IsFinished)
        return;
    // A listener may release this resource, or take another listener away.
    const Ptr keep = shared_from_this();
    m_IsFinished = true;
    m_IsNotifying = true;
    // NOLINTNEXTLINE(modernize-loop-convert): by index, as a listener may add listeners
    for (std::size_t i = 0; i < m_FinishCallBacks.size(); ++i) {
        // Copied, because a listener that removes itself clears its own slot while it is still
        // running.
        const ResFinishListener listener = m_FinishCallBacks[i];
        if (listener)
            ERunner::Run(listener, m_FullName);
    }
    m_IsNotifying = false;
    m_FinishCallBacks.clear();
    m_MemoryCost = OnCollectMemoryCost();
}

void BaseRes::DestorySelf()
{
    if (m_IsDestoryed)
        return;
    const Ptr keep = shared_from_this();
    // Set before the dependencies are released, so a nested call returns early and each reference
    // taken in the constructor is given back once.
    m_IsDestoryed = true;
    if (m_DependResList) {
        for (const Ptr& depend : *m_DependResList)
            depend->DecreaseRef();
    }
    Guarded(&BaseRes::OnDestroy);
}

void BaseRes::IncreaseRef()
{
    ++m_RefCount;
    m_LastUseTime = Now();
}

void BaseRes::DecreaseRef()
{
    m_LastUseTime = Now();
    // Stops at 0, so a surplus release cannot make the count negative.
    if (m_RefCount > 0)
        --m_RefCount;
}

void BaseRes::AddResLoadFinishListener(ResFinishListener listener)
{
    // A listener added after the finish is dropped without a call, so callers must check for that
    // first.
    if (listener && !m_IsFinished)
        m_FinishCallBacks.push_back(std::move(listener));
}

void BaseRes::RemoveResLoadFinishListener(const ResFinishListener& listener)
{
    if (!listener)
        return;
    const auto found = std::ranges::find(m_FinishCallBacks, listener);
    if (found == m_FinishCallBacks.end())
        return;
    if (m_IsNotifying)
        *found = nullptr; // the pass skips it
    else
        m_FinishCallBacks.erase(found);
}

std::string BaseRes::ToString() const
{
    return Base::Format("Name:{0} Ref:{1}", m_FullName, m_RefCount);
}

std::string BaseRes::Describe(std::string_view kind) const
{
    // The qualified call picks the ToString above even when a derived class has its own. Kind
    // "Bundle", name "a" and two references give "Bundle: a Name:a Ref:2".
    return std::string(kind) + ": " + m_FullName + " " + BaseRes::ToString();
}

} // namespace Brell
