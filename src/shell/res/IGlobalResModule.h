#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace Brell {

// The fixed points of the application's life at which global resources must be present.
enum class GlobalResLoadStage { InSplash, BeforeLogin, BeforeSceneReady, Max };

inline constexpr std::size_t GlobalResLoadStageCount = static_cast<std::size_t>(GlobalResLoadStage::Max);

constexpr std::string_view NameOf(GlobalResLoadStage stage)
{
    constexpr std::array<std::string_view, GlobalResLoadStageCount + 1> names{"InSplash", "BeforeLogin",
                                                                              "BeforeSceneReady", "Max"};
    const auto index = static_cast<std::size_t>(stage);
    return index < names.size() ? names[index] : "";
}

// A module that takes part in the global resource stages (see GlobalResMgrModule).
class IGlobalResModule {
public:
    virtual ~IGlobalResModule() = default;

    virtual void OnStartLoad(GlobalResLoadStage stage) = 0;
    // This module's part of the stage is complete.
    virtual bool IsLoaded(GlobalResLoadStage stage) = 0;
    virtual void OnClean(GlobalResLoadStage stage) = 0;
    // The modules whose part of the stage must be complete before this one starts.
    virtual std::vector<IGlobalResModule*> OnCollectDepends(GlobalResLoadStage stage) = 0;
};

} // namespace Brell
