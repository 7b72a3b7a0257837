/*
 * Ties a page to the panel instance that holds it and passes the page's requests on to that
 * instance or to the UI module. The page holds the instance weakly, so each request locks it first
 * and does nothing, or returns an empty result, when it is gone. SetPanelActive has to run before
 * the other calls have any effect. View events go the other way, from one page out to the pages of
 * the same instance.
 */
#include "ui/AbstractPage.h"

#include "base/Log.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "kernel/values/VarList.h"
#include "shell/KernelExtend.h"
#include "ui/UIModule.h"
#include "ui/UIPanelActive.h"

namespace Brell {

void AbstractPage::Describe(Engine::Fields<AbstractPage>& fields)
{
    fields.Add("m_SpritesData", &AbstractPage::m_SpritesData);
}

void AbstractPage::SetPanelActive(const std::shared_ptr<UIPanelActive>& panelActive)
{
    m_PanelActive = panelActive;
    AbstractPanel* const panel = panelActive ? panelActive->panel() : nullptr;
    // The instance's own panel gets no parent, which ends the upward walk over parentPage() in
    // DruneBehaviour::SetSprite.
    m_ParentPage = panel == this ? nullptr : panel;
    m_UIModule = &UIModule::S();
}

UIID AbstractPage::uiID() const
{
    const auto active = panelActive();
    return active ? active->id() : UIID::NONE;
}

int AbstractPage::panelID() const
{
    const auto active = panelActive();
    return active ? active->instanceID() : 0;
}

bool AbstractPage::hasOpened() const
{
    const auto active = panelActive();
    return active && active->IsPageOpened(pageID);
}

void AbstractPage::CloseSelf()
{
    // The locked pointer keeps the instance alive until the call returns, even if detaching
    // releases its other owners. The instance id picks out this page alone among pages of the same
    // UIID.
    if (const auto active = panelActive())
        active->DettachPageWithInstanceID(pageID);
}

void AbstractPage::CloseSelfPanel()
{
    if (m_UIModule && panelActive())
        m_UIModule->ClosePanelByPanelID(panelID());
}

int AbstractPage::AttachPage(UIID pageUIID, Engine::Node* parent, PageOpened listener, bool singleton, Args args)
{
    const auto active = panelActive();
    // While unbound the result is 0 and the listener is never called.
    return active ? active->AttachPage(pageUIID, parent, std::move(listener), singleton, std::move(args)) : 0;
}

void AbstractPage::DettachPage(UIID pageUIID)
{
    if (const auto active = panelActive())
        active->DettachPage(pageUIID);
}

void AbstractPage::DettachPage(int pageID)
{
    // The parameter hides the member of the same name, so this is the caller's id and not this
    // page's own.
    if (const auto active = panelActive())
        active->DettachPageWithInstanceID(pageID);
}

bool AbstractPage::IsPageAttached(UIID pageUIID) const
{
    const auto active = panelActive();
    return active && active->IsPageAttached(pageUIID);
}

bool AbstractPage::IsPageOpened(UIID pageUIID) const
{
    const auto active = panelActive();
    return active && active->IsPageOpened(pageUIID);
}

std::vector<AbstractPage*> AbstractPage::PageList(bool includeCached) const
{
    std::vector<AbstractPage*> pages;
    if (const auto active = panelActive())
        active->GetPageList(pages, includeCached);
    return pages;
}

void AbstractPage::OpenDependPanel(UIID uiID, PanelOpened callBack, Args args)
{
    if (m_UIModule && panelActive())
        m_UIModule->OpenDependPanel(panelID(), uiID, std::move(callBack), std::move(args));
}

void AbstractPage::CloseMasterPanel()
{
    if (!m_UIModule || !panelActive())
        return;
    m_UIModule->ClosePanelByPanelID(m_UIModule->FindMasterPanel(panelID(), true));
}

void AbstractPage::SendViewEventValue(int value, ArgSpan args)
{
    // The span only views the caller's arguments, which a handler might change or free before the
    // last page has been called, so they are copied.
    const Args kept(args.begin(), args.end());
    // Handlers may close or destroy pages, so the list is fixed beforehand and held by handles
    // that are checked before each call. A page attached during the sending does not get the
    // event.
    std::vector<Base::Handle<AbstractPage>> pages;
    for (AbstractPage* page : PageList(false))
        pages.emplace_back(page);
    for (const Base::Handle<AbstractPage>& page : pages) {
        if (AbstractPage* target = page.get())
            Base::Guard("AbstractPage:OnViewEvent", [&] { target->OnViewEvent(value, kept); });
    }
}

void AbstractPage::UpdateActive()
{
    if (const auto active = panelActive())
        active->UpdateActive();
}

void AbstractPanel::Describe(Engine::Fields<AbstractPanel>& fields)
{
    fields.Inherit<AbstractPage>().Add("m_HideMask", &AbstractPanel::m_HideMask);
}

void AbstractPanel::SetHideMask(PanelHideMask mask)
{
    if (mask == m_HideMask)
        return;
    // The mask is stored before the checks below, so it is kept even when nothing is announced,
    // and whoever handles the command already reads the new one.
    m_HideMask = mask;
    const auto active = panelActive();
    DruneEngine::IKernel* const world = kernel();
    // Only the main panel of an instance announces a change; a panel held as a page inside another
    // just keeps its mask.
    if (!active || active->panel() != this || !world)
        return;
    DruneEngine::VarList args;
    args << active->instanceID();
    KernelExtend::CommandDynamic(*world, CommandID::OnPanelObjectChanged, args);
}

} // namespace Brell
