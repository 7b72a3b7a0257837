#pragma once

#include "ads/AdTypes.h"
#include "base/Delegate.h"
#include "base/Event.h"
#include "engine/scene/Component.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Node;
class Sprite;
} // namespace Engine

namespace Brell {

// A native ad as a view shows it: its texts and pictures, which arrive one after the other once it has loaded, and the
// impression registration of the view. A view binds its three callbacks while it shows the ad and unbinds them when it
// goes.
class INativeAdHandler {
public:
    using LoadFinish = Base::Delegate<void(INativeAdHandler&)>;

    virtual ~INativeAdHandler() = default;

    // Empty until the texts have loaded.
    virtual std::string_view title() const = 0;
    virtual std::string_view socialContext() const = 0;
    virtual std::string_view callToAction() const = 0;
    // Null until each has loaded.
    virtual std::shared_ptr<const Engine::Sprite> iconSprite() const = 0;
    virtual std::shared_ptr<const Engine::Sprite> coverSprite() const = 0;
    virtual AdState adState() const = 0;

    // The node that shows the ad and its buttons count its impressions and clicks.
    virtual void RegisterGameObjectForImpression(Engine::Node& view, std::span<Engine::Button* const> buttons) = 0;
    virtual void LoadAd() = 0;
    virtual void Bind(LoadFinish onTextLoaded, LoadFinish onIconLoaded, LoadFinish onCoverLoaded) = 0;
    virtual void UnBind(const LoadFinish& onTextLoaded, const LoadFinish& onIconLoaded,
                        const LoadFinish& onCoverLoaded) = 0;
};

// The native ad of one unit, as a component of the view's node. This one has no network behind it: it loads nothing
// and its texts and pictures stay empty. An adapter that offers native ads derives from it, loads in LoadAdInner,
// frees in CleanCurrentAD and reports each loaded part through the three steps below. Nothing in the game makes one.
class NativeAdHandler : public Engine::Component, public INativeAdHandler {
public:
    // Fields that a scene file may set.
    static void Describe(Engine::Fields<NativeAdHandler>& fields);

    const std::string& adName() const { return m_AdName; }
    const std::string& adUnitID() const { return m_AdUnitID; }
    // The views bound now.
    int refCount() const { return m_RefCount; }

    std::string_view title() const override { return {}; }
    std::string_view socialContext() const override { return {}; }
    std::string_view callToAction() const override { return {}; }
    std::shared_ptr<const Engine::Sprite> iconSprite() const override { return nullptr; }
    std::shared_ptr<const Engine::Sprite> coverSprite() const override { return nullptr; }
    AdState adState() const override { return m_AdState; }

    void RegisterGameObjectForImpression(Engine::Node&, std::span<Engine::Button* const>) override {}
    // Frees the ad held, then loads a new one.
    void LoadAd() override;
    void Bind(LoadFinish onTextLoaded, LoadFinish onIconLoaded, LoadFinish onCoverLoaded) override;
    void UnBind(const LoadFinish& onTextLoaded, const LoadFinish& onIconLoaded,
                const LoadFinish& onCoverLoaded) override;

    // The network's reports. The texts make the ad Loaded; the pictures follow.
    void OnAdTextLoaded();
    void OnAdIconLoaded();
    void OnAdCoverImageLoaded();

protected:
    virtual void LoadAdInner() {}
    virtual void CleanCurrentAD() {}

    void OnDestroy() override { CleanCurrentAD(); }

private:
    std::string m_AdName;
    std::string m_AdUnitID;
    Base::Event<INativeAdHandler&> On_AdTextLoadFinish;
    Base::Event<INativeAdHandler&> On_AdIconLoadFinish;
    Base::Event<INativeAdHandler&> On_AdCoverImageLoadFinsh;
    AdState m_AdState = AdState::NONE;
    int m_RefCount = 0;
};

} // namespace Brell
