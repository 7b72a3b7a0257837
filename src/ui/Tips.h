#pragma once

#include "base/Event.h"
#include "base/Handle.h"
#include "engine/canvas/EventSystem.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"
#include "shell/diag/EscItem.h"
#include "ui/AbstractPage.h"
#include "ui/DruneBehaviour.h"

#include <map>
#include <optional>
#include <vector>

namespace DruneEngine {
class IVarList;
}

namespace Brell {

// A popup that closes when the player touches outside it and its child popups: the press and the release must both
// be outside, and no message box may be open.
class TipsBehaviour : public EscItem {
public:
    static void Describe(Engine::Fields<TipsBehaviour>& fields);

    // The frame of the last touch that a popup took as outside.
    static std::int64_t lastProcessEmptyAreaFrame();

    void ResetUI();
    void AddWhiteObject(Engine::Node* transform, bool findRaycaster);
    void RemoveWhiteObject(Engine::Node* transform, bool removeRaycaster);
    void AddWhitelistByTag(int tagId, Engine::Node* transform);
    void RemoveWhitelistByTag(int tagId);
    void ClearWhiteObjects();
    // Refuses, with a warning, a child that would make a cycle.
    void AddChild(TipsBehaviour* tips);
    void ClearChildren() { m_Children.clear(); }
    void Close();
    bool CheckAllTouchEmpty();

    Base::Event<>& onClose() { return m_OnClose; }
    bool disableWhenClose() const { return m_DisableWhenClose; }
    void SetDisableWhenClose(bool disable) { m_DisableWhenClose = disable; }
    bool checkTouchEmpty() const { return m_CheckTouchEmpty; }
    void SetCheckTouchEmpty(bool check) { m_CheckTouchEmpty = check; }
    bool isClickDownClose() const { return m_IsClickDownClose; }
    void SetClickDownClose(bool close) { m_IsClickDownClose = close; }
    bool blockOneFrame = false;

    virtual void OnClickEmptyArea();

protected:
    void OnAwake() override { SetUp(); }
    void OnUpdate() override;
    void SetUp();

private:
    void AddRaycaster(Engine::GraphicRaycaster* raycaster);
    bool Contains(const TipsBehaviour& tips) const;
    bool CheckIsTouchInEmptyObject();
    bool IsWhitelisted(const Engine::Node* node);

    std::vector<Base::Handle<Engine::GraphicRaycaster>> m_GraphicRayCasterList;
    std::optional<std::vector<Base::Handle<Engine::Node>>> m_WhiteObjectList;
    std::vector<Base::Handle<TipsBehaviour>> m_Children;
    std::map<int, std::vector<Base::Handle<Engine::Node>>> m_WhitelistTags;
    bool m_HasDown = false;
    Base::Event<> m_OnClose;
    bool m_DisableWhenClose = true;
    bool m_CheckTouchEmpty = true;
    bool m_IsClickDownClose = false;
};

// A popup that is a whole panel: an outside touch closes the panel, though not in the frame it opened.
class TipsPanel final : public TipsBehaviour {
public:
    static void Describe(Engine::Fields<TipsPanel>& fields);

    void OnClickEmptyArea() override;

private:
    void OnAwake() override;
    void OnDestroy() override;
    void OnPanelOpen(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args);

    Base::Handle<AbstractPanel> m_Panel;
    std::int64_t m_LastOpenFrame = -1;
    bool m_Listening = false;
};

// Several popups that close, with their panel, when a touch is outside all of them.
class TipsPanelGroup final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<TipsPanelGroup>& fields);

    void AddMember(TipsBehaviour* tips);
    void RemoveMember(TipsBehaviour* tips);
    bool CheckAllTouchEmpty();
    bool blockOneFrame = false;

private:
    void OnAwake() override;
    void OnUpdate() override;
    void OnPanelOpen(DruneEngine::ObjectID, DruneEngine::ObjectID, const DruneEngine::IVarList& args);
    void Close();

    Base::Handle<AbstractPanel> m_Panel;
    std::int64_t m_LastOpenFrame = -1;
    std::vector<Base::Handle<TipsBehaviour>> m_MemberList;
    std::vector<bool> m_CheckTouchEmptyCache;
    bool m_HasDown = false;
};

// Gives the back key its meaning: it closes or taps the last enabled back-key item that a touch would reach. Not in
// the game's module list.
class EscModule final : public DruneEngine::ILogicModule {
public:
    EscModule() : ILogicModule(DruneEngine::ModuleStep::Update) {}

    bool isQuit() const { return m_IsQuit; }
    void SetQuit(bool quit) { m_IsQuit = quit; }
    void ProcessBackKey();

protected:
    void OnUpdate() override;

private:
    Engine::PointerEvent m_PointerData;
    bool m_IsQuit = false;
};

} // namespace Brell
