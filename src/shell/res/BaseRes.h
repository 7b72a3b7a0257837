#pragma once

#include "foundation/Run.h"
#include "shell/res/ResType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DruneEngine {
class IKernel;
}

namespace Brell {

// Told once, with the full name, when a resource has finished loading, successfully or not.
using ResFinishListener = Run<const std::string&>;

// One resource of the manager, under one full name: who holds it, what it depends on, its loading step by step, and
// its unloading. Loading that fails is an ordinary finish without an asset. Only the resource manager makes, starts,
// steps and destroys resources; the rest of the game uses resource handles.
class BaseRes : public std::enable_shared_from_this<BaseRes> {
public:
    using Ptr = std::shared_ptr<BaseRes>;
    using DependList = std::vector<Ptr>;

    // Each dependency gains a hold for as long as this resource lives.
    BaseRes(DruneEngine::IKernel* kernel, std::string fullName, Ptr depend);
    BaseRes(DruneEngine::IKernel* kernel, std::string fullName, std::optional<DependList> depends);
    virtual ~BaseRes() = default;
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;

    const std::string& fullName() const { return m_FullName; }
    ResType resType() const { return m_ResType; }
    virtual bool isNetRes() const { return false; }
    bool isUnused() const { return m_RefCount <= 0; }
    bool isFinish() const { return m_IsFinished; }
    bool isDestroyed() const { return m_IsDestoryed; }
    std::int32_t memoryCost() const { return m_MemoryCost; }
    bool isAllDependResLoaded() const;
    // Null without dependencies.
    const DependList* dependResList() const { return m_DependResList ? &*m_DependResList : nullptr; }
    float createTime() const { return m_CreateTime; }
    float lastUseTime() const { return m_LastUseTime; }
    int refCount() const { return m_RefCount; }
    // Scaled seconds since a hold was last added or dropped.
    float unActiveTime() const;

    // Marked for the manager's next release pass.
    bool autoRelease = false;

    // Both do nothing once finished or destroyed, and log what the kind throws.
    void Start(bool tryLoadSync);
    void Update();
    // Tells the listeners, each in its own guard, and fixes the memory cost.
    void SetFinish();
    // Once; drops the holds on the dependencies, then unloads.
    void DestorySelf();

    void IncreaseRef();
    // Never below 0.
    void DecreaseRef();

    // Ignored once finished. The same listener may be added twice.
    void AddResLoadFinishListener(ResFinishListener listener);
    // The first equal listener.
    void RemoveResLoadFinishListener(const ResFinishListener& listener);

    // "Name:{0} Ref:{1}"; the kinds put their class name in front.
    virtual std::string ToString() const;

protected:
    virtual void OnStart(bool /*tryLoadSync*/) {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}
    virtual std::int32_t OnCollectMemoryCost() { return 0; }

    static float Now();
    std::string Describe(std::string_view kind) const;

    DruneEngine::IKernel* m_Kernel;

private:
    friend class ResLoadMgr;
    // Which of the manager's lists holds it.
    enum class ListState { None, Waiting, Loading, Loaded };
    ListState m_List = ListState::None;

    void Guarded(void (BaseRes::*step)());

    std::vector<ResFinishListener> m_FinishCallBacks;
    bool m_IsNotifying = false;
    std::int32_t m_RefCount = 0;
    std::int32_t m_MemoryCost = 0;
    bool m_IsFinished = false;
    bool m_IsDestoryed = false;
    float m_CreateTime = 0;
    float m_LastUseTime = 0;
    std::string m_FullName;
    ResType m_ResType;
    std::optional<DependList> m_DependResList;
};

} // namespace Brell
