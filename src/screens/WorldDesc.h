#pragma once

#include "base/Handle.h"
#include "engine/core/Math.h"
#include "kernel/values/ObjectID.h"
#include "ui/WorldUI.h"
#include "world/buildings/BuildingLinks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class InstancePool;
class Label;
class Node;
} // namespace Engine

namespace Brell {

// A label that the world label panel places over a world point. The panel pools it by its class's `Key`.
class WorldDescBase : public WorldUIBindPos {
public:
    using Action = std::function<void()>;

    virtual void Show() {}
    // Calls `onFinish` once the label may go back to its pool; the base at once.
    virtual void Hide(Action onFinish)
    {
        if (onFinish)
            onFinish();
    }
};

// The shared pop of the bubbles: a bouncy grow when first filled after a show, a shrink on hide.
class PoppingDesc : public WorldDescBase {
public:
    static constexpr float PopSeconds = 0.3f;

    // A bubble that was shown but never filled has nothing to shrink and is handed back at once.
    void Hide(Action onFinish) override;
    bool isShowed() const { return m_Showed; }

protected:
    void PopIn();

    bool m_Showed = false;
};

// A count with its item's icon, over a money stack.
class CountDesc final : public PoppingDesc {
public:
    static constexpr std::string_view Key = "CountDesc";
    static void Describe(Engine::Fields<CountDesc>& fields);

    void SetInfo(std::string_view configID, std::int64_t currentNum);

private:
    Base::Handle<Engine::Image> m_ImgProp;
    Base::Handle<Engine::Label> m_TxtCost;
};

// A store's fill, "current/capacity", with its item's icon.
class StoreDesc final : public PoppingDesc {
public:
    static constexpr std::string_view Key = "StoreDesc";
    static void Describe(Engine::Fields<StoreDesc>& fields);

    void SetInfo(std::string_view configID, std::int64_t currentNum, std::int64_t maxNum);

private:
    Base::Handle<Engine::Image> m_ImgProp;
    Base::Handle<Engine::Label> m_TxtCost;
};

// A round button with an icon, such as the vehicle offer over the home's car spot.
class IconBtn final : public PoppingDesc {
public:
    static constexpr std::string_view Key = "IconBtn";
    static void Describe(Engine::Fields<IconBtn>& fields);

    void Refresh(std::string_view iconName, Action onClickEvent);

private:
    Base::Handle<Engine::Button> m_Button;
    Base::Handle<Engine::Image> m_Icon;
};

// The help button over the trash can.
class HelpDesc final : public WorldDescBase {
public:
    static constexpr std::string_view Key = "HelpDesc";
    static void Describe(Engine::Fields<HelpDesc>& fields);

    void Show() override;
    const Action& onClick() const { return m_OnClick; }
    void SetOnClick(Action action) { m_OnClick = std::move(action); }

private:
    void OnStart() override;

    Base::Handle<Engine::Button> m_Button;
    Action m_OnClick;
};

// A parked truck's goods, each "loaded/needed" with its icon, and what the order pays.
class TruckDesc final : public WorldDescBase {
public:
    static constexpr std::string_view Key = "TruckDesc";
    static void Describe(Engine::Fields<TruckDesc>& fields);

    void Refresh(DruneEngine::ObjectID truckObj);
    void RefreshItems(DruneEngine::ObjectID truckObj);
    // What the order pays, as "+amount" with the currency's icon.
    void RefreshPrice(std::string_view currencyID, std::int64_t amount);

private:
    void RefreshItem(Engine::Node& root, std::string_view itemId, std::string_view numStr);

    Base::Handle<Engine::Node> m_ItemRoot;
    Base::Handle<Engine::Node> m_PriceItem;
    Base::Handle<Engine::InstancePool> m_ItemPool;
};

// A rising "+amount" with its item's icon that fades in and out and then hands itself back.
class PopupItem final : public WorldDescBase {
public:
    static constexpr float Seconds = 0.8f;
    static void Describe(Engine::Fields<PopupItem>& fields);

    void SetInfo(std::string_view itemID, std::int64_t count, Action callback);

private:
    void Finish();

    Base::Handle<Engine::CanvasGroup> m_Root;
    Base::Handle<Engine::Image> m_Icon;
    Base::Handle<Engine::Label> m_Count;
    Action m_Callback;
};

// The cash box's bubble, which opens the wheel. The cash box drives it through the world's interface.
class CashBoxDesc final : public PoppingDesc, public ICashBoxDesc {
public:
    static constexpr std::string_view Key = "CashBoxDesc";
    static void Describe(Engine::Fields<CashBoxDesc>& fields);

    void Show() override { PopIn(); }
    void SetFollowPosition(Engine::Vec3 position) override { WorldUIBindPos::SetFollowPosition(position); }
    using PoppingDesc::Hide;
    void Hide(Base::Delegate<void()> done) override
    {
        PoppingDesc::Hide([done = std::move(done)] {
            if (done)
                done();
        });
    }

private:
    void OnStart() override;

    Base::Handle<Engine::Button> m_Button;
};

// The task's pointer: a bouncing flag kept over a world point, wherever the camera goes.
class WorldPosGuide final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<WorldPosGuide>& fields);

    void Refresh(Engine::Vec3 position, Engine::Vec3 uiOffset);
    // The world point the flag stands over.
    Engine::Vec3 worldPosition() const { return m_WorldPos; }

private:
    void Place();
    void OnLateUpdate() override { Place(); }
    void OnDisable() override;

    Base::Handle<Engine::Node> m_GuideRoot;
    Base::Handle<Engine::Node> m_GuideFlag;
    Engine::Vec3 m_WorldPos{0};
    Engine::Vec3 m_UiOffset{0};
};

} // namespace Brell
