#pragma once

#include "base/Handle.h"
#include "base/Text.h"
#include "shell/res/BaseRes.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brell {

// A batch of full names that load together, complete together and are released together. Its owner fills it, starts
// it with a completion callback, takes the loaded assets from ResourceMgr once that has run, and releases it when done
// or before filling it again. Releases itself when destroyed, also after the manager is gone.
//
// Names that the manager refuses (white space at either end, as for an asset no bundle lists) count as finished with
// nothing loaded, so that a batch always completes.
class ResLoader : public Base::Tracked {
public:
    ResLoader() = default;
    ~ResLoader();
    ResLoader(const ResLoader&) = delete;
    ResLoader& operator=(const ResLoader&) = delete;

    // An empty name is refused with a warning; a repeat is ignored.
    void AddRes(std::string_view fullName);
    // With a callback for this name, run at once when the resource has finished already.
    void AddRes(std::string_view fullName, ResFinishListener callback);
    void AddResList(std::span<const std::string> fullNames);

    // Requests the waiting names. The callback may run inside this call; it may release, refill or destroy the handle.
    // A name's own callback runs after the batch's, also for a resource that had finished before this call.
    void StartLoad(Run<> callback = {});
    // Holds exactly these names afterwards: names kept keep their holds, the others are released, and the new ones
    // wait for the next StartLoad. Callbacks are dropped.
    void ReplaceResList(std::span<const std::string> fullNames);
    // Back to empty; it may be filled and started again.
    void ReleaseAll();

    bool isFinish() const;
    // From 0 to 1.
    float progress() const;
    // The same names, waiting, without callbacks.
    std::unique_ptr<ResLoader> Clone() const;
    ResFinishListener GetResCallBack(std::string_view fullName) const;

    const std::vector<std::string>& waitingList() const { return m_WaitingList; }
    const std::vector<std::string>& loadList() const { return m_LoadList; }

    // Starts what it can at once.
    bool tryLoadSync = false;

private:
    bool isRequested(std::string_view fullName) const;
    bool isWaiting(std::string_view fullName) const;
    int CountFinished() const;
    void CheckDone();
    void OnResLoaded(const std::string& fullName);
    // Once; the entry is emptied first.
    void RunResCallBack(const std::string& fullName);
    ResFinishListener listener() { return {this, &ResLoader::OnResLoaded}; }

    int m_LoadedCount = 0;
    Run<> m_CallBack;
    std::vector<std::string> m_WaitingList;
    std::vector<std::string> m_LoadList;
    Base::StringSet m_Refused;
    std::unique_ptr<Base::StringMap<ResFinishListener>> m_ResCallBacks;
};

} // namespace Brell
