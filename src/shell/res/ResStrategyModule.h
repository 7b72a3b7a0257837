#pragma once

#include "kernel/modules/ILogicModule.h"
#include "shell/res/BaseRes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Brell {

// The load and release policy of each resource type, and the rules that apply it: where a new resource waits, and
// which unused resources a release pass lets go.
class ResStrategyModule final : public DruneEngine::ILogicModule {
public:
    // The game's policy: scenes, textures, panels and terrain first; everything but configurations, maps, structures,
    // dependencies, AI, prefabs and the like released as soon as nobody holds it.
    ResStrategyModule();

    // Types 1 to 20; a smaller priority loads earlier. The hold time is in scaled seconds.
    void SetStrategy(ResType type, int loadPriority, float holdTime, bool unloadAtOnce);
    int loadPriority(ResType type) const { return m_LoadProior[Index(type)]; }

    bool NeedUnloadAtOnce(const BaseRes* res) const;
    // Behind the last waiting resource of the same or a higher priority (a smaller or equal number); else the front.
    std::size_t GetWaitLoadPos(const std::vector<BaseRes::Ptr>& waiting, const BaseRes& res) const;
    // Marks the loaded resources for release, at most once a frame: every unused one of a type that unloads at once,
    // and of the others, unused for their hold time, at most max(1, unused count of the last pass / 60).
    void GetFrameReleaseList(const std::vector<BaseRes::Ptr>& loaded);

protected:
    void OnReset() override;

private:
    static std::size_t Index(ResType type) { return static_cast<std::size_t>(type); }

    std::array<int, ResTypeCount> m_LoadProior{};
    std::array<float, ResTypeCount> m_ReleaseHoldTime{};
    std::array<bool, ResTypeCount> m_UnloadAtOnce{};
    std::int64_t m_LastFrameCount = -1;
    int m_LastUnusedCount = 0;
};

} // namespace Brell
