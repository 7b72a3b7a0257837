#pragma once

#include "base/Handle.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Label.h"
#include "foundation/Run.h"
#include "foundation/TSingleton.h"
#include "ui/AbstractPage.h"

#include <cstdint>
#include <string>

namespace Brell {

enum class MsgBoxUIStyle : std::int32_t {
    NONE = 0,
    ShowTitle = 1,
    ShowContext = 2,
    ShowOneButton = 4,
    ShowTwoButton = 8,
    S_Title_Ok = 5,
    S_Context_OK = 6,
    S_Title_Context_OK = 7,
    S_Title_YesNo = 9,
    S_Context_YesNo = 10,
    S_Title_Context_YesNo = 11,
    Default = 11,
};

enum class SystemPriority : std::int32_t { Invalid = -1, Default = 0, Reset = 1 };

// What one box shows and does.
struct MsgBoxContent {
    std::string title;
    std::string context;
    std::string hideContext;
    bool isModal = false;
    Run<> okListener;
    Run<> cancelListener;
    MsgBoxUIStyle uiStyle = MsgBoxUIStyle::Default;
    std::string okButtonTitle;
    std::string cancelButtonTitle;
    SystemPriority prior = SystemPriority::Invalid;
};

// Fills a plain or a system box. Each Show takes a copy of what was set, so that boxes shown before their templates
// have loaded keep their own texts.
class MsgBoxBuilder {
public:
    explicit MsgBoxBuilder(bool autoReset) : m_AutoReset(autoReset) {}

    MsgBoxBuilder& SetTitle(std::string title);
    MsgBoxBuilder& SetContext(std::string context);
    MsgBoxBuilder& SetHideContext(std::string context);
    MsgBoxBuilder& SetModal(bool modal);
    MsgBoxBuilder& SetOkListener(Run<> listener);
    MsgBoxBuilder& SetCancelListener(Run<> listener);
    MsgBoxBuilder& SetUIStyle(MsgBoxUIStyle style);
    MsgBoxBuilder& SetOKButtonTitle(std::string title);
    MsgBoxBuilder& SetCancelButtonTitle(std::string title);
    MsgBoxBuilder& SetPrior(SystemPriority prior);
    // The priority of a system box that is asked for and not yet shown; Invalid otherwise.
    SystemPriority prior() const { return m_Values.prior; }
    const MsgBoxContent& values() const { return m_Values; }

    // The instance id of the plain box.
    int Show();
    void ShowSystemBox();
    // Keeps the style and the hidden text.
    void Reset();

private:
    MsgBoxContent m_Values;
    bool m_AutoReset;
};

// The plain dialog: title, text and one or two buttons. A button closes the box, then calls its listener.
class MsgBoxPanel : public AbstractPanel {
public:
    static void Describe(Engine::Fields<MsgBoxPanel>& fields);

    MsgBoxUIStyle uiStyle() const { return m_UIStyle; }
    void SetUIStyle(MsgBoxUIStyle style);
    void SetTitle(std::string_view title);
    void SetContext(std::string_view context);
    void SetOkButtonTitle(std::string_view title);
    void SetCancelButtonTitle(std::string_view title);
    void SetOkListener(Run<> listener) { m_OkListener = std::move(listener); }
    void SetCancelListener(Run<> listener) { m_CancelListener = std::move(listener); }
    SystemPriority prior = SystemPriority::Invalid;

    bool CheckEnable(MsgBoxUIStyle mask) const { return CheckBit(m_UIStyle, mask); }
    static bool CheckBit(MsgBoxUIStyle target, MsgBoxUIStyle mask);
    static bool CheckBit(std::int32_t value, std::int32_t mask) { return (value & mask) == mask; }

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

protected:
    void UpdateStyle();
    void OnOkButtonClick();
    void OnCancelButtonClick();

    Base::Handle<Engine::RectTransform> m_Root;
    Base::Handle<Engine::Node> m_TitleRoot;
    Base::Handle<Engine::Label> m_Title;
    Base::Handle<Engine::Label> m_Context;
    Base::Handle<Engine::Button> m_OkButton;
    Base::Handle<Engine::Label> m_OkButtonText;
    Base::Handle<Engine::Button> m_CancelButton;
    Base::Handle<Engine::Label> m_CancelButtonText;
    Run<> m_OkListener;
    Run<> m_CancelListener;
    MsgBoxUIStyle m_UIStyle = MsgBoxUIStyle::Default;
};

// A box with a priority; eleven taps on its hidden button show the detail text instead.
class SystemMsgBoxPanel final : public MsgBoxPanel {
public:
    static void Describe(Engine::Fields<SystemMsgBoxPanel>& fields);

    int sortIndex() const override { return 40000000; }
    void SetHideText(std::string_view text);
    void SetTitleContentVisible(bool visible);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

private:
    void OnHideBtn();

    Base::Handle<Engine::Button> m_HideBtn;
    Base::Handle<Engine::Label> m_HideContentText;
    int m_HideBtnTouchCount = 0;
};

// The ad offer: a picture title, a text, OK and cancel; the close button cancels.
class AdsMsgBoxPanel final : public AbstractPanel {
public:
    static void Describe(Engine::Fields<AdsMsgBoxPanel>& fields);

    static int Show(std::string titleImageName, std::string content, Run<> onOKCallback, Run<> onCancelCallback,
                    std::string okBtnName = {}, std::string cancelBtnName = {});

    void OnPageCreate() override;

private:
    void OnOk();
    void OnCancel();

    Base::Handle<Engine::Button> m_CloseButton;
    Base::Handle<Engine::Image> m_TitleImage;
    Base::Handle<Engine::Label> m_Content;
    Base::Handle<Engine::Button> m_OkButton;
    Base::Handle<Engine::Label> m_OkButtonText;
    Base::Handle<Engine::Button> m_CancelButton;
    Base::Handle<Engine::Label> m_CancelButtonText;
    Run<> m_OkListener;
    Run<> m_CancelListener;
};

// Opens the boxes on the top layer.
class MsgBox final : public TSingleton<MsgBox> {
public:
    int Show(std::string title, std::string content, bool modal = false, MsgBoxUIStyle style = MsgBoxUIStyle::Default,
             Run<> okCallback = {}, Run<> cancelCallback = {}, std::string okTitle = {}, std::string cancelTitle = {});
    // Ignored below a pending request's or the open system box's priority.
    void ShowSystemBox(std::string title, std::string content, SystemPriority prior = SystemPriority::Default,
                       MsgBoxUIStyle style = MsgBoxUIStyle::Default, Run<> okCallback = {}, Run<> cancelCallback = {},
                       std::string okTitle = {}, std::string cancelTitle = {}, std::string hideContent = {});
    int ShowAdsMsgBox(std::string titleImageName, std::string content, Run<> onOKCallback = {},
                      Run<> onCancelCallback = {}, std::string okBtnName = {}, std::string cancelBtnName = {});
    // Closes the bottom-most box of each kind.
    void CloseAll();

    MsgBoxBuilder& tempBuilder() { return m_TempBuilder; }
    MsgBoxBuilder& systemBuilder() { return m_SystemBuilder; }

private:
    MsgBoxBuilder m_TempBuilder{true};
    MsgBoxBuilder m_SystemBuilder{true};
};

} // namespace Brell
