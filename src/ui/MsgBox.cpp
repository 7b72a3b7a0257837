/*
 * Builds, opens and runs the message boxes: plain, system and ad. MsgBox loads the arguments into
 * one of two builders, whose Show copies them and opens a panel; once the panel is there, the
 * opened callback fills it from that copy. A click copies the listener, closes the box and then
 * calls the listener. System boxes also carry a priority, held by the builder while the box loads
 * and by the panel once it is shown. The ad box uses no builder and captures its arguments
 * directly.
 */
#include "ui/MsgBox.h"

#include "base/Log.h"
#include "base/Text.h"
#include "engine/canvas/Graphic.h"
#include "tables/game/TDLanguage.h"
#include "ui/UIModule.h"

namespace Brell {

namespace {

// Lets callers leave a title or button text empty to get the localized default for the key.
std::string OrLanguage(const std::string& text, std::string_view key)
{
    return text.empty() ? HelperExtend::ToLanguage(key) : text;
}

// A listener runs after its box has closed; what it throws is logged and goes no further.
void CallListener(const Run<>& listener)
{
    // A box may be opened without listeners; its buttons then only close it.
    if (!listener)
        return;
    try {
        listener();
    } catch (...) {
        // The message has to be read inside the handler, while the exception is still current.
        Base::Log::Error("{0}", Base::CurrentExceptionMessage());
    }
}

void SetText(const Base::Handle<Engine::Label>& label, std::string_view text)
{
    if (Engine::Label* target = label.get())
        target->SetText(text);
}

// Accepts null, so that a template may lack any of the optional parts; NodeOf passes null on for
// the same reason.
void SetShown(Engine::Node* node, bool shown)
{
    if (node)
        node->SetActive(shown);
}

template <class T>
Engine::Node* NodeOf(const Base::Handle<T>& component)
{
    T* const target = component.get();
    return target ? &target->node() : nullptr;
}

// Adds to the button's click actions and replaces none, which is why the panels bind in
// OnPageCreate and not at each opening.
void Bind(const Base::Handle<Engine::Button>& button, Run<> action)
{
    if (Engine::Button* target = button.get())
        target->onClick().Add(std::move(action));
}

// Fills a plain or system box from what a Show captured.
void Fill(MsgBoxPanel& panel, const MsgBoxContent& content)
{
    // An equal style does not run UpdateStyle, so the template's nodes must already match the
    // m_UIStyle it starts with.
    if (panel.uiStyle() != content.uiStyle)
        panel.SetUIStyle(content.uiStyle);
    panel.SetTitle(OrLanguage(content.title, "Com_Title"));
    panel.SetContext(content.context);
    // OnOpen clears both listeners, so this has to run after it; set earlier, they would be lost.
    panel.SetOkListener(content.okListener);
    panel.SetCancelListener(content.cancelListener);
    panel.SetOkButtonTitle(OrLanguage(content.okButtonTitle, "Com_OK"));
    panel.SetCancelButtonTitle(OrLanguage(content.cancelButtonTitle, "Com_Cancel"));
}

} // namespace

MsgBoxBuilder& MsgBoxBuilder::SetTitle(std::string title)
{
    m_Values.title = std::move(title);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetContext(std::string context)
{
    m_Values.context = std::move(context);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetHideContext(std::string context)
{
    m_Values.hideContext = std::move(context);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetModal(bool modal)
{
    m_Values.isModal = modal;
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetOkListener(Run<> listener)
{
    m_Values.okListener = std::move(listener);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetCancelListener(Run<> listener)
{
    m_Values.cancelListener = std::move(listener);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetUIStyle(MsgBoxUIStyle style)
{
    m_Values.uiStyle = style;
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetOKButtonTitle(std::string title)
{
    m_Values.okButtonTitle = std::move(title);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetCancelButtonTitle(std::string title)
{
    m_Values.cancelButtonTitle = std::move(title);
    return *this;
}

MsgBoxBuilder& MsgBoxBuilder::SetPrior(SystemPriority prior)
{
    m_Values.prior = prior;
    return *this;
}

// MsgBox passes style and hidden text on each call that uses them, so what is kept here matters
// only to code that drives a builder directly.
void MsgBoxBuilder::Reset()
{
    m_Values.isModal = false;
    m_Values.title.clear();
    m_Values.context.clear();
    m_Values.okListener = {};
    m_Values.cancelListener = {};
    m_Values.okButtonTitle.clear();
    m_Values.cancelButtonTitle.clear();
    // Invalid, -1, is below the other priorities, so no later request is held back by this one.
    m_Values.prior = SystemPriority::Invalid;
}

int MsgBoxBuilder::Show()
{
    UIModule& ui = UIModule::S();
    // Clicks are blocked from the request until the box has been filled, so that the UI beneath
    // cannot be used while the template loads.
    ui.StartBlockUIClick(1);
    // The builder can be refilled for another box before the callback runs, so the callback works
    // from this copy. It also keeps the builder's address for Reset, which means the builder must
    // outlive the load.
    const MsgBoxContent content = m_Values;
    return ui.OpenTopPanel(UIID::MsgBoxPanel,
                           [this, content](AbstractPanel* opened) {
                               auto* const panel = dynamic_cast<MsgBoxPanel*>(opened);
                               if (!panel)
                                   return;
                               Fill(*panel, content);
                               // A plain box gets the non-interactive mask only when it is modal;
                               // a system box gets it in every case.
                               panel->SetHideMask(content.isModal ? PanelHideMask::UnInteractive : PanelHideMask::None);
                               if (m_AutoReset)
                                   Reset();
                               UIModule::S().FinishBlockUIClick();
                           },
                           {});
}

void MsgBoxBuilder::ShowSystemBox()
{
    UIModule& ui = UIModule::S();
    ui.StartBlockUIClick(1);
    // Only the copy is used to fill the box. m_Values.prior itself stays set while the box loads,
    // and MsgBox::ShowSystemBox compares new requests with it.
    const MsgBoxContent content = m_Values;
    ui.OpenTopPanel(UIID::SystemMsgBoxPanel,
                    [this, content](AbstractPanel* opened) {
                        auto* const panel = dynamic_cast<SystemMsgBoxPanel*>(opened);
                        if (!panel) {
                            // The box will not come: its request is pending no more.
                            m_Values.prior = SystemPriority::Invalid;
                            return;
                        }
                        Fill(*panel, content);
                        panel->SetHideText(content.hideContext);
                        panel->SetHideMask(PanelHideMask::UnInteractive);
                        // From here on the open box carries the priority, and the Reset below can
                        // clear the builder's.
                        panel->prior = content.prior;
                        if (m_AutoReset)
                            Reset();
                        UIModule::S().FinishBlockUIClick();
                    },
                    {});
}

void MsgBoxPanel::Describe(Engine::Fields<MsgBoxPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_Root", &MsgBoxPanel::m_Root)
        .Add("m_TitleRoot", &MsgBoxPanel::m_TitleRoot)
        .Add("m_Title", &MsgBoxPanel::m_Title)
        .Add("m_Context", &MsgBoxPanel::m_Context)
        .Add("m_OkButton", &MsgBoxPanel::m_OkButton)
        .Add("m_OkButtonText", &MsgBoxPanel::m_OkButtonText)
        .Add("m_CancelButton", &MsgBoxPanel::m_CancelButton)
        .Add("m_CancelButtonText", &MsgBoxPanel::m_CancelButtonText)
        .Add("m_UIStyle", &MsgBoxPanel::m_UIStyle);
}

// True only if all bits of the mask are set: 11 against 8 gives 8 and passes, 11 against 5 gives 1
// and fails. A mask of NONE passes for any style.
bool MsgBoxPanel::CheckBit(MsgBoxUIStyle target, MsgBoxUIStyle mask)
{
    return CheckBit(static_cast<std::int32_t>(target), static_cast<std::int32_t>(mask));
}

void MsgBoxPanel::SetUIStyle(MsgBoxUIStyle style)
{
    if (style == m_UIStyle)
        return;
    m_UIStyle = style;
    UpdateStyle();
}

// Turns the style bits into visible nodes. Style 7 is 1 + 2 + 4: title, text and OK. Style 11 is 1
// + 2 + 8: title, text, OK and cancel, since the two-button bit shows OK as well.
void MsgBoxPanel::UpdateStyle()
{
    const auto has = [this](MsgBoxUIStyle bit) { return CheckEnable(bit); };
    SetShown(m_TitleRoot.get(), has(MsgBoxUIStyle::ShowTitle));
    SetShown(NodeOf(m_Context), has(MsgBoxUIStyle::ShowContext));
    SetShown(NodeOf(m_OkButton), has(MsgBoxUIStyle::ShowOneButton) || has(MsgBoxUIStyle::ShowTwoButton));
    SetShown(NodeOf(m_CancelButton), has(MsgBoxUIStyle::ShowTwoButton));
}

void MsgBoxPanel::SetTitle(std::string_view title)
{
    SetText(m_Title, title);
}

void MsgBoxPanel::SetContext(std::string_view context)
{
    SetText(m_Context, context);
}

void MsgBoxPanel::SetOkButtonTitle(std::string_view title)
{
    SetText(m_OkButtonText, title);
}

void MsgBoxPanel::SetCancelButtonTitle(std::string_view title)
{
    SetText(m_CancelButtonText, title);
}

void MsgBoxPanel::OnPageCreate()
{
    Bind(m_CancelButton, {this, &MsgBoxPanel::OnCancelButtonClick});
    Bind(m_OkButton, {this, &MsgBoxPanel::OnOkButtonClick});
}

void MsgBoxPanel::OnOpen(ArgSpan)
{
    // Each opening starts the buttons at full size, whatever scale they were left with.
    for (Engine::Node* button : {NodeOf(m_OkButton), NodeOf(m_CancelButton)}) {
        if (button)
            button->SetLocalScale(Engine::Vec3(1));
    }
    // Listeners of an earlier opening must not answer for this one; Fill sets the new ones from
    // the opened callback.
    m_OkListener = {};
    m_CancelListener = {};
}

void MsgBoxPanel::OnOkButtonClick()
{
    // Copied before the close, so that the call below no longer depends on the panel, which the
    // close may destroy or hand to another box.
    const Run<> listener = m_OkListener;
    CloseSelfPanel();
    CallListener(listener);
}

void MsgBoxPanel::OnCancelButtonClick()
{
    // Same order as for OK: take the listener, close, then call, so the listener may itself open a
    // new box.
    const Run<> listener = m_CancelListener;
    CloseSelfPanel();
    CallListener(listener);
}

void SystemMsgBoxPanel::Describe(Engine::Fields<SystemMsgBoxPanel>& fields)
{
    fields.Inherit<MsgBoxPanel>()
        .Add("m_HideBtn", &SystemMsgBoxPanel::m_HideBtn)
        .Add("m_HideContentText", &SystemMsgBoxPanel::m_HideContentText);
}

void SystemMsgBoxPanel::OnPageCreate()
{
    // The base binds OK and cancel; without this call only the hidden button would react.
    MsgBoxPanel::OnPageCreate();
    Bind(m_HideBtn, {this, &SystemMsgBoxPanel::OnHideBtn});
}

void SystemMsgBoxPanel::OnOpen(ArgSpan args)
{
    MsgBoxPanel::OnOpen(args);
    m_HideBtnTouchCount = 0;
    // Undoes a switch to the detail text made during an earlier opening.
    SetTitleContentVisible(true);
}

void SystemMsgBoxPanel::SetHideText(std::string_view text)
{
    Engine::Label* const label = m_HideContentText.get();
    if (!label)
        return;
    label->SetText(text);
    // An empty text clears the label and leaves its font size alone.
    if (text.empty())
        return;
    // Counts characters, not bytes: 250 characters of three bytes each are 750 bytes but count as
    // 250 and keep size 22. At 300 the size is still 22, at 301 it is 18, at 600 still 18 and at
    // 601 it is 14.
    const std::size_t length = Base::CountCodePoints(text);
    label->SetFontSize(length > 600 ? 14.0f : length > 300 ? 18.0f : 22.0f);
}

void SystemMsgBoxPanel::SetTitleContentVisible(bool visible)
{
    // The style still decides: a box without the title or text bit does not gain that part when
    // the content is made visible again.
    SetShown(m_TitleRoot.get(), visible && CheckEnable(MsgBoxUIStyle::ShowTitle));
    SetShown(NodeOf(m_Context), visible && CheckEnable(MsgBoxUIStyle::ShowContext));
    SetShown(NodeOf(m_HideContentText), !visible);
}

void SystemMsgBoxPanel::OnHideBtn()
{
    // Counted up before the comparison, so the tenth tap gives 10 and does nothing, and the
    // eleventh gives 11 and switches. The count starts over only in OnOpen, so further taps keep
    // the detail text shown.
    if (++m_HideBtnTouchCount > 10)
        SetTitleContentVisible(false);
}

void AdsMsgBoxPanel::Describe(Engine::Fields<AdsMsgBoxPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseButton", &AdsMsgBoxPanel::m_CloseButton)
        .Add("m_TitleImage", &AdsMsgBoxPanel::m_TitleImage)
        .Add("m_Content", &AdsMsgBoxPanel::m_Content)
        .Add("m_OkButton", &AdsMsgBoxPanel::m_OkButton)
        .Add("m_OkButtonText", &AdsMsgBoxPanel::m_OkButtonText)
        .Add("m_CancelButton", &AdsMsgBoxPanel::m_CancelButton)
        .Add("m_CancelButtonText", &AdsMsgBoxPanel::m_CancelButtonText);
}

int AdsMsgBoxPanel::Show(std::string titleImageName, std::string content, Run<> onOKCallback, Run<> onCancelCallback,
                         std::string okBtnName, std::string cancelBtnName)
{
    // Everything is captured by value, as the callback may run after this function has returned.
    return UIModule::S().OpenTopPanel(UIID::AdsMsgBoxPanel,
                                      [=](AbstractPanel* opened) {
                                          auto* const panel = dynamic_cast<AdsMsgBoxPanel*>(opened);
                                          if (!panel)
                                              return;
                                          // Both listeners are overwritten even when the new ones
                                          // are empty, so none from an earlier offer remains.
                                          panel->m_OkListener = onOKCallback;
                                          panel->m_CancelListener = onCancelCallback;
                                          // An empty image name disables the title picture.
                                          panel->SetSprite(panel->m_TitleImage.get(), titleImageName, true);
                                          SetText(panel->m_Content, content);
                                          SetText(panel->m_OkButtonText, OrLanguage(okBtnName, "Com_OK"));
                                          SetText(panel->m_CancelButtonText, OrLanguage(cancelBtnName, "Com_Cancel"));
                                      },
                                      {});
}

void AdsMsgBoxPanel::OnPageCreate()
{
    Bind(m_CancelButton, {this, &AdsMsgBoxPanel::OnCancel});
    // The close button shares the cancel path, so the cancel listener hears of both.
    Bind(m_CloseButton, {this, &AdsMsgBoxPanel::OnCancel});
    Bind(m_OkButton, {this, &AdsMsgBoxPanel::OnOk});
}

void AdsMsgBoxPanel::OnOk()
{
    // As in MsgBoxPanel, the listener is copied out before the panel closes.
    const Run<> listener = m_OkListener;
    CloseSelfPanel();
    CallListener(listener);
}

void AdsMsgBoxPanel::OnCancel()
{
    const Run<> listener = m_CancelListener;
    CloseSelfPanel();
    CallListener(listener);
}

int MsgBox::Show(std::string title, std::string content, bool modal, MsgBoxUIStyle style, Run<> okCallback,
                 Run<> cancelCallback, std::string okTitle, std::string cancelTitle)
{
    // Sets each value a plain box uses, so nothing left in the shared builder shows through; the
    // two values not set here, hidden text and priority, are not read by a plain box.
    return m_TempBuilder.SetTitle(std::move(title))
        .SetContext(std::move(content))
        .SetModal(modal)
        .SetUIStyle(style)
        .SetOkListener(std::move(okCallback))
        .SetCancelListener(std::move(cancelCallback))
        .SetOKButtonTitle(std::move(okTitle))
        .SetCancelButtonTitle(std::move(cancelTitle))
        .Show();
}

void MsgBox::ShowSystemBox(std::string title, std::string content, SystemPriority prior, MsgBoxUIStyle style,
                           Run<> okCallback, Run<> cancelCallback, std::string okTitle, std::string cancelTitle,
                           std::string hideContent)
{
    // A request is pending only while its box loads; one closed before it appeared is pending no more.
    if (!UIModule::S().IsOpened(UIID::SystemMsgBoxPanel))
        m_SystemBuilder.SetPrior(SystemPriority::Invalid);
    // Equal priorities pass. With a Reset request (1) pending, a Default one (0) is dropped along
    // with its callbacks; the other way round, Reset goes through.
    if (static_cast<int>(prior) < static_cast<int>(m_SystemBuilder.prior()))
        return;
    // Once a box is shown the builder's priority is back to Invalid and the check above lets
    // requests through, so the open panel's own priority is compared here.
    if (const auto* open = dynamic_cast<const SystemMsgBoxPanel*>(UIModule::S().FindPanel(UIID::SystemMsgBoxPanel));
        open && static_cast<int>(prior) < static_cast<int>(open->prior))
        return;
    // The builder is touched only after both checks, so a refused request leaves the pending one's
    // values intact.
    m_SystemBuilder.SetTitle(std::move(title))
        .SetContext(std::move(content))
        .SetOkListener(std::move(okCallback))
        .SetCancelListener(std::move(cancelCallback))
        .SetUIStyle(style)
        .SetOKButtonTitle(std::move(okTitle))
        .SetCancelButtonTitle(std::move(cancelTitle))
        .SetPrior(prior)
        .SetHideContext(std::move(hideContent))
        .ShowSystemBox();
}

int MsgBox::ShowAdsMsgBox(std::string titleImageName, std::string content, Run<> onOKCallback, Run<> onCancelCallback,
                          std::string okBtnName, std::string cancelBtnName)
{
    return AdsMsgBoxPanel::Show(std::move(titleImageName), std::move(content), std::move(onOKCallback),
                                std::move(onCancelCallback), std::move(okBtnName), std::move(cancelBtnName));
}

// Closing this way calls no listener, since those run only from the button handlers. Ad boxes stay
// open.
void MsgBox::CloseAll()
{
    UIModule::S().ClosePanel(UIID::MsgBoxPanel);
    UIModule::S().ClosePanel(UIID::SystemMsgBoxPanel);
}

} // namespace Brell
