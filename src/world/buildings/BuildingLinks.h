#pragma once

#include "base/Delegate.h"
#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine {
class Node;
}

// The buildings' calls up to the world-label screen and the sound, which lie in later layers or beside this one. The
// application connects them; one that is absent makes its calls do nothing. The upgrade bubble, the item popup and the
// toasts go through the rules' own outlets (LogicLinks).
namespace Brell {

// The bubbles that float over buildings. One is kept per (object, kind, extra id): showing it again moves it.
class IBuildingBubbles {
public:
    virtual ~IBuildingBubbles() = default;

    // A store's item icon with "current/capacity".
    virtual void ShowStoreDesc(DruneEngine::ObjectID building, int storeID, Engine::Vec3 position,
                               std::string_view itemID, std::int64_t current, std::int64_t capacity) = 0;
    virtual void HideStoreDesc(DruneEngine::ObjectID building, int storeID) = 0;
    // An amount waiting on a pile, with its icon.
    virtual void ShowCountDesc(DruneEngine::ObjectID owner, int extraID, Engine::Vec3 position, std::string_view itemID,
                               std::int64_t count) = 0;
    virtual void HideCountDesc(DruneEngine::ObjectID owner, int extraID) = 0;
    // A question mark that runs `onClick` when tapped.
    virtual void ShowHelpDesc(DruneEngine::ObjectID owner, int extraID, Engine::Vec3 position,
                              std::function<void()> onClick) = 0;
    virtual void HideHelpDesc(DruneEngine::ObjectID owner, int extraID) = 0;
    // A round button with the icon that runs `onClick` when tapped.
    virtual void ShowIconBtn(DruneEngine::ObjectID owner, int extraID, Engine::Vec3 position, std::string_view icon,
                             std::function<void()> onClick) = 0;
    virtual void HideIconBtn(DruneEngine::ObjectID owner, int extraID) = 0;
    virtual bool IsIconBtnShown(DruneEngine::ObjectID owner, int extraID) = 0;
    // A new cash-box bubble from the screen's pool: a node that carries an ICashBoxDesc. Null while the screen is
    // closed.
    virtual Engine::Node* GetCashBoxDesc() = 0;
};

// The component of the cash-box bubble.
class ICashBoxDesc {
public:
    virtual ~ICashBoxDesc() = default;

    virtual void SetFollowPosition(Engine::Vec3 position) = 0;
    // Pops in unless it is shown already.
    virtual void Show() = 0;
    // Shrinks, then calls `done`.
    virtual void Hide(Base::Delegate<void()> done) = 0;
};

// The trial ride's offer at the home: a message box over an ad, and the rewarded ad.
class IHomeOffers {
public:
    virtual ~IHomeOffers() = default;

    // Either button closes the box, then runs its action; `onCancel` may be empty.
    virtual void ShowAdsMsgBox(std::string_view titleImage, std::string_view content, std::function<void()> onOK,
                               std::function<void()> onCancel, std::string_view okTitle,
                               std::string_view cancelTitle) = 0;
    // `onReward` runs only when the reward is granted; its flag tells whether the ad was clicked.
    virtual void PlayRewardAd(std::string_view tag, std::function<void(bool clicked)> onReward) = 0;
};

// Sounds of the buildings. Ids are above 0; 0 stands for none.
class IBuildingSounds {
public:
    virtual ~IBuildingSounds() = default;

    // The chime of a collected pile; a chime still playing starts again.
    virtual void PlayPrize() = 0;
    // A looping sound attached to the node, heard from 8 to 16 units away.
    virtual int PlayLoop3D(std::string_view soundName, Engine::Node& attachTo) = 0;
    virtual void Pause(int soundID) = 0;
    virtual void Resume(int soundID) = 0;
    virtual void Stop(int soundID) = 0;
};

// Not owned; the application sets them before the world starts and clears them when they go.
struct BuildingLinks {
    IBuildingBubbles* bubbles = nullptr;
    IBuildingSounds* sounds = nullptr;
    IHomeOffers* offers = nullptr;

    static BuildingLinks& Get();
};

} // namespace Brell
