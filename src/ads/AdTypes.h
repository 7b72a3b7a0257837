#pragma once

#include "tables/game/TDAdConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Brell {

// The load state of one ad unit.
enum class AdState { NONE = 0, Loading = 1, Loaded = 2, Showing = 3, Failed = 4 };

std::string_view AdStateName(AdState state);

// Where a banner sits.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
    CustomDefine = 100
};

class AdSize {
public:
    constexpr AdSize(int width, int height) : m_Width(width), m_Height(height) {}
    constexpr int width() const { return m_Width; }
    constexpr int height() const { return m_Height; }

    static const AdSize Banner, MediumRectangle, IABBanner, Leaderboard, WideSkyscraper, SmartBanner;

private:
    int m_Width;
    int m_Height;
};

inline constexpr AdSize AdSize::Banner{320, 50};
inline constexpr AdSize AdSize::MediumRectangle{300, 250};
inline constexpr AdSize AdSize::IABBanner{468, 60};
inline constexpr AdSize AdSize::Leaderboard{728, 90};
inline constexpr AdSize AdSize::WideSkyscraper{120, 600};
inline constexpr AdSize AdSize::SmartBanner{-1, -2};

// The layouts that a mixed native view may take, by the name of the network's layout resource. Nothing in the game
// shows a mixed view.
namespace AdMixViewStyle {
constexpr std::string_view SMALL = "SMALL";
constexpr std::string_view MEDIUM = "MEDIUM";
constexpr std::string_view LARGE_1 = "LARGE_1";
constexpr std::string_view LARGE_2 = "LARGE_2";
constexpr std::string_view LARGE_3 = "LARGE_3";
constexpr std::string_view LARGE_4 = "LARGE_4";
constexpr std::string_view CUSTOM = "CUSTOM";
} // namespace AdMixViewStyle

// The mediation service's record of one paid impression.
struct AdInfo {
    double revenue = 0; // US dollars
    std::string networkName;
    std::string placement;
    std::string networkPlacement;
    std::string adUnitIdentifier;
    std::string creativeIdentifier;
};

// The revenue record of a handler's last paid impression.
struct AdHandlerInfo {
    std::optional<AdInfo> adInfo;
    std::string rewardState; // "reward" or "abandon"
    std::string sceneID;     // the ad tag of the request
    int adType = 0;

    double revenue() const { return adInfo ? adInfo->revenue : -1; }
};

class AdGroup;

// What a group reports of the ad it loads and shows. The ad displayer panel is the one listener.
class IAdGroupEventListener {
public:
    virtual ~IAdGroupEventListener() = default;
    virtual std::string adPlacementID() const = 0;
    virtual void OnAdLoadEvent() = 0;
    virtual void OnAdLoadFailedEvent() = 0;
    virtual void OnAdRewardEvent() = 0;
    virtual void OnAdCloseEvent() = 0;
    virtual void OnAdClickEvent() = 0;
    // The group is being destroyed (the ads close before the screens when the game ends): forget it.
    virtual void OnAdGroupDestroyed(const AdGroup& group) = 0;
};

} // namespace Brell
