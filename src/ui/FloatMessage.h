#pragma once

#include "base/Handle.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/Math.h"
#include "foundation/TSingleton.h"
#include "ui/AbstractPage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class InstancePool;
}

namespace Brell {

class FloatMessagePanel;

// A text toast. The concrete type picks the cell template.
struct FloatMsg {
    explicit FloatMsg(std::string text) : message(std::move(text)) {}
    virtual ~FloatMsg() = default;

    std::string message;
};

// A toast of an item gained: its text, the item's icon and the amount.
struct FloatMsgGetItem final : FloatMsg {
    FloatMsgGetItem(std::string text, std::string item, std::int64_t count)
        : FloatMsg(std::move(text)), itemId(std::move(item)), itemNum(count)
    {}

    std::string itemId;
    std::int64_t itemNum;
};

// Short messages on top of every screen. Opens the toast panel when it is not open; the toasts sent while its
// template loads wait, and reach it in call order once it opens.
class FloatMessage final : public TSingleton<FloatMessage> {
public:
    // Already localized. No text opens the panel and shows nothing.
    void ShowMsg(std::optional<std::string> msg);
    void ShowGetItem(std::optional<std::string> msg, std::string itemId, std::int64_t itemNum);

private:
    using Delivery = std::function<void(FloatMessagePanel&)>;

    void Deliver(Delivery delivery);
    void OnPanelOpened(AbstractPanel* panel);

    std::vector<Delivery> m_Waiting;
};

// One toast's cell: its text.
class FloatMessageCell : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<FloatMessageCell>& fields);

    virtual void SetFloatMsg(const FloatMsg* msg);

protected:
    Base::Handle<Engine::Label> m_Text;
};

// An item toast's cell: the text, the item's icon and "x" with the amount.
class FloatMsgCellGetItem final : public FloatMessageCell {
public:
    static void Describe(Engine::Fields<FloatMsgCellGetItem>& fields);

    void SetFloatMsg(const FloatMsg* msg) override;

private:
    Base::Handle<Engine::Image> m_Icon;
    Base::Handle<Engine::Label> m_NumText;
};

// Spaces the toasts at least m_SendOffsetTime apart in real time, newest waiting one first, flies each from the
// start to the end point, fades it and closes itself when none is waiting or flying.
class FloatMessagePanel final : public AbstractPanel {
public:
    static void Describe(Engine::Fields<FloatMessagePanel>& fields);

    int sortIndex() const override { return 20000001; }

    void ShowMsg(std::optional<std::string> msg);
    void ShowGetItem(std::optional<std::string> text, std::string itemId, std::int64_t itemNum);

    int animItemCount() const { return m_AnimItemCount; }
    std::size_t waitingCount() const { return m_MsgList.size(); }

    void OnPageCreate() override { Init(); }
    void OnOpen(ArgSpan) override { m_IsOpen = true; }
    void OnClose() override { m_IsOpen = false; }

private:
    void Init();
    void Show(std::shared_ptr<const FloatMsg> msg, bool check);
    void OnUpdate() override;

    Base::Handle<FloatMessageCell> m_TextTemplate;
    Base::Handle<FloatMsgCellGetItem> m_GetItemTemplate;
    Base::Handle<Engine::Node> m_Root;
    Engine::Vec2 m_StartPos{0};
    Engine::Vec2 m_EndPos{0, 200};
    float m_AnimTime = 1;
    float m_SendOffsetTime = 0.1f;

    std::vector<std::shared_ptr<const FloatMsg>> m_MsgList;
    double m_LastSendTime = 0;
    int m_AnimItemCount = 0;
    bool m_IsOpen = false;
    bool m_IsInit = false;
    Base::Handle<Engine::InstancePool> m_TextPool;
    Base::Handle<Engine::InstancePool> m_ItemPool;
};

} // namespace Brell
