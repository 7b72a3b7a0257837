#pragma once

#include "ads/AdTypes.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The ad mediation service, behind the few operations that its adapter uses. No real service is connected: the one
// implementation is a local stand-in, in the game as in the tests. It answers in later frames, never inside the call,
// and shows its "ad" as a plain cover over the game that says what it is, with a close button.
namespace Brell {

struct MediationError {
    int code = 0;
    std::string message;
    std::string loadFailureInfo;
};

std::string_view MediationErrorCodeName(int code);

// The subscriber's callbacks; each carries the unit id. Any may be empty.
struct RewardedAdCallbacks {
    std::function<void(std::string_view unit, const AdInfo&)> loaded;
    std::function<void(std::string_view unit, const MediationError&)> loadFailed;
    std::function<void(std::string_view unit, const MediationError&, const AdInfo&)> displayFailed;
    std::function<void(std::string_view unit, const AdInfo&)> displayed;
    std::function<void(std::string_view unit, const AdInfo&)> clicked;
    std::function<void(std::string_view unit, const AdInfo&)> hidden;
    std::function<void(std::string_view unit, const AdInfo&)> rewardReceived;
    std::function<void(std::string_view unit, const AdInfo&)> revenuePaid;
};

class IMediationService {
public:
    virtual ~IMediationService() = default;

    // Start
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void SetSdkKey(std::string_view key) = 0;
    // The callback gets the country code, in a later frame.
    virtual void Initialize(std::function<void(std::string_view countryCode)> onInitialized) = 0;

    // App-open ads
    virtual bool IsAppOpenAdReady(std::string_view unit) const = 0;
    virtual void LoadAppOpenAd(std::string_view unit) = 0;
    virtual void ShowAppOpenAd(std::string_view unit) = 0;
    virtual void SetAppOpenAdHidden(std::function<void(std::string_view unit)> onHidden) = 0;

    // Rewarded ads. A subscription hears every unit's callbacks until it is taken back.
    virtual bool IsRewardedAdReady(std::string_view unit) const = 0;
    virtual void LoadRewardedAd(std::string_view unit) = 0;
    virtual void ShowRewardedAd(std::string_view unit) = 0;
    virtual int Subscribe(RewardedAdCallbacks callbacks) = 0;
    virtual void Unsubscribe(int subscription) = 0;
};

// What the stand-in answers. Without a scripted outcome a load succeeds after about 0.5 s and a show plays for 3 s,
// pays 0.004 USD and rewards.
struct MediationLoadOutcome {
    float delaySeconds = 0.5f;
    std::optional<MediationError> failure;
};

struct MediationShowOutcome {
    bool displayFailure = false;
    // Hidden before the reward, without it.
    bool earlyClose = false;
    bool click = false;
    // The reward comes after the hidden event: a frame later, or this many seconds.
    bool rewardAfterHidden = false;
    float rewardDelaySeconds = 0;
    // Neither hidden nor failed ever comes.
    bool noEnd = false;
    double revenue = 0.004;
    float durationSeconds = 3.0f;
};

struct MediationUnitScript {
    std::deque<MediationLoadOutcome> loads;
    std::deque<MediationShowOutcome> shows;
};

namespace MediationStandIn {
// The outcomes still to come, by unit id. Reset with the statics.
MediationUnitScript& script(std::string_view unit);
void SetCountryCode(std::string countryCode);
std::unique_ptr<IMediationService> Make();
// While an ad shows; its cover's close button ends it without reward.
bool isCoverShowing();
// Whether the cover is drawn: only while the game has a UI root.
bool isCoverDrawn();
} // namespace MediationStandIn

} // namespace Brell
