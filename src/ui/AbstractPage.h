#pragma once

#include "engine/render/Sprite.h"
#include "foundation/Run.h"
#include "foundation/UIID.h"
#include "foundation/values/Arg.h"
#include "ui/DruneBehaviour.h"
#include "ui/PanelTypes.h"

#include <memory>
#include <vector>

namespace Brell {

class AbstractPage;
class AbstractPanel;
class UIModule;
class UIPanelActive;

// A callback of an opening, given the page or panel once it is open.
using PageOpened = Run<AbstractPage*>;
using PanelOpened = Run<AbstractPanel*>;

// The hooks through which a panel instance drives the pages it holds. Each runs in a guard.
class AbstractUIElement : public DruneBehaviour {
public:
    // Once, after the instance has bound every page of the new template. The engine's own OnCreate, which comes
    // while the template is copied and before that binding, is not for pages.
    virtual void OnPageCreate() {}
    // Once, before the component is destroyed with its panel.
    virtual void OnDispose() {}
    // The arguments of the opening; empty for a page opened by becoming active.
    virtual void OnOpen(ArgSpan /*args*/) {}
    virtual void OnClose() {}
    virtual void OnVisibleChanged(bool /*isVisible*/) {}
    virtual void OnViewEvent(int /*e*/, ArgSpan /*args*/) {}

private:
    void OnCreate() final {}
};

// A page bound to a panel instance: one made from a template, nested in one, or attached by screen code.
class AbstractPage : public AbstractUIElement {
public:
    static void Describe(Engine::Fields<AbstractPage>& fields);

    std::shared_ptr<UIPanelActive> panelActive() const { return m_PanelActive.lock(); }
    // Also finds the parent page (the instance's panel, unless that is this page) and the UI module.
    void SetPanelActive(const std::shared_ptr<UIPanelActive>& panelActive);

    const std::vector<std::shared_ptr<const Engine::Atlas>>& spritesData() const { return m_SpritesData; }
    AbstractPage* parentPage() const { return m_ParentPage.get(); }
    UIModule* uiModule() const { return m_UIModule; }

    // The id of the panel that owns the page, and that panel's instance id; NONE and 0 while unbound.
    UIID uiID() const;
    int panelID() const;
    bool hasOpened() const;

    // A page detaches itself; a panel closes its whole instance.
    virtual void CloseSelf();
    void CloseSelfPanel();

    int AttachPage(UIID pageUIID, Engine::Node* parent, PageOpened listener = {}, bool singleton = true,
                   Args args = {});
    void DettachPage(UIID pageUIID);
    void DettachPage(int pageID);
    bool IsPageAttached(UIID pageUIID) const;
    bool IsPageOpened(UIID pageUIID) const;
    template <class T>
    T* FindPage(bool includeCached = false) const;

    void OpenDependPanel(UIID uiID, PanelOpened callBack, Args args = {});
    void OpenDependPanel(UIID uiID, Args args = {}) { OpenDependPanel(uiID, PanelOpened(), std::move(args)); }
    // Closes the outermost running master, and with it every panel that depends on it.
    void CloseMasterPanel();

    // To every page of the instance that is not detached, this one included.
    template <class Key>
    void SendViewEvent(Key key, ArgSpan args = {})
    {
        SendViewEventValue(static_cast<int>(key), args);
    }

    // Runs the instance's late step at once.
    void UpdateActive();

    UIID pageUIID = UIID::NONE;
    int pageID = 0;

protected:
    std::vector<std::shared_ptr<const Engine::Atlas>> m_SpritesData;

private:
    void SendViewEventValue(int value, ArgSpan args);
    std::vector<AbstractPage*> PageList(bool includeCached) const;

    std::weak_ptr<UIPanelActive> m_PanelActive;
    Base::Handle<AbstractPage> m_ParentPage;
    UIModule* m_UIModule = nullptr;
};

// The main page of a screen.
class AbstractPanel : public AbstractPage {
public:
    static void Describe(Engine::Fields<AbstractPanel>& fields);

    PanelHideMask hideMask() const { return m_HideMask; }
    // A change is announced with OnPanelObjectChanged, on which the panels are sorted and masked again.
    void SetHideMask(PanelHideMask mask);

    void CloseSelf() override { CloseSelfPanel(); }
    // Above every panel of a lower value; 0 takes the value of the sort layer.
    virtual int sortIndex() const { return 0; }

protected:
    PanelHideMask m_HideMask = PanelHideMask::None;
};

template <class T>
T* AbstractPage::FindPage(bool includeCached) const
{
    for (AbstractPage* page : PageList(includeCached)) {
        if (T* match = dynamic_cast<T*>(page))
            return match;
    }
    return nullptr;
}

} // namespace Brell
