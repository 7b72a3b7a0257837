#pragma once

#include "engine/tween/Tween.h"
#include "foundation/ItemGroup.h"
#include "screens/ScreenDeclarations.h"

#include <functional>
#include <optional>
#include <span>

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace Brell {

class PubModule;
class RecruitCell;
class TDBuildingPub;

// The pub's recruiting: three candidate cards, a multiple of x1 to x3, and a draw that takes one card not yet taken,
// weighted by quality, runs a highlight over the cards and gives the drawn engineer its pieces. A finished set, the
// refresh countdown, a rewarded ad or the free cancel bring new candidates. Opened without arguments.
class RecruitPanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    enum class CardFlipState { Common, Flip, DataChanged };

    struct SlotRateData {
        int slotData = 0;
        int probability = 0;
    };

    static void Describe(Engine::Fields<RecruitPanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;
    void OnClose() override;

    void RefreshAll();
    // Turns the cards and replaces the candidates; drops a replacement still waiting.
    void ReloadEngineerData();
    void RefreshCardRoot();
    void RefreshMultiple();
    void RefreshMultipleChange(int multiple, bool force);
    void RefreshPubBasicInfo();
    void RefreshTimerRoot();
    void RefreshBtnstate();
    int GetQualityProbability(int quality);

    CardFlipState flipState() const { return m_FlipState; }
    int multiple() const { return m_Multiple; }
    bool isReloadPending() const { return m_PendingReload.isActive(); }
    // The last highlight step of the latest draw, -1 before its first.
    int showIndex() const { return m_ShowIndex; }

    // The listed card that a draw takes: by weight, or any of them alike when none weighs anything. None for an empty
    // list.
    static std::optional<std::size_t> PickSlot(std::span<const SlotRateData> slots);

private:
    void OnPubInfoRecChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnPubLvChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnAutoRecruitTimeChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnCurrencyChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnRecruitRefreshTimer(float deltaTime);
    void RefrshScaleBtn();
    void ScheduleReload();
    void CancelPendingReload();
    // The price of the next card of the set, for one unit of the multiple.
    ItemGroup NextCost() const;

    void OnRecuritBtnEvent();
    bool DoRecuritEvent(int solt);
    void ActionRaffle(int result, std::function<void()> done);
    void DoCardFlip();
    void AllCardFlip(bool isFirstHalf, float actionTime);
    void FadeControlsOut(Engine::Sequence& sequence, float atSeconds);
    void FadeControlsIn(Engine::Sequence& sequence);
    void SetControlsInput(bool on);
    void OnCancelBtnEvent();
    void OnSacleOneBtnEvent() { RefreshMultipleChange(1, false); }
    void OnScaleTwoBtnEvent() { RefreshMultipleChange(2, false); }
    void OnScaleThreeBtnEvent() { RefreshMultipleChange(3, false); }
    void OnRefreshBtnEvent();
    void OnPubUpgradeBtnEvent();

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Node> m_PageRoot;
    Base::Handle<Engine::Label> m_UpgradeTips;
    Base::Handle<Engine::RectTransform> m_UpgradeSlider;
    float m_UpgradeSliderLength = 0;
    Base::Handle<Engine::Label> m_UpgradeSliderTxt;
    Base::Handle<Engine::Node> m_CardRoot;
    Base::Handle<Engine::Node> m_CardCell;
    Base::Handle<Engine::Button> m_RecuritBtn;
    Base::Handle<Engine::Node> m_CannotRecruitFlag;
    Base::Handle<Engine::Image> m_RecuritCostIcon;
    Base::Handle<Engine::Label> m_RecuritCostValue;
    Base::Handle<Engine::Button> m_CancelBtn;
    Base::Handle<Engine::Node> m_ScaleRoot;
    Base::Handle<Engine::Button> m_ScaleOneBtn;
    Base::Handle<Engine::Button> m_ScaleTwoBtn;
    Base::Handle<Engine::Button> m_ScaleThreeBtn;
    Base::Handle<Engine::Button> m_RefreshBtn;
    Base::Handle<Engine::Node> m_CanRefreshFlag;
    Base::Handle<Engine::Node> m_CannotRefreshFlag;
    Base::Handle<Engine::Label> m_RefreshTimeTips;
    Base::Handle<Engine::Button> m_PubUpgradeBtn;
    Base::Handle<Engine::CanvasGroup> m_CanvasGroup;
    float m_FadeTime = 0.3f;
    float m_RaffleMinInterval = 0.05f;

    CardFlipState m_FlipState = CardFlipState::Common;
    PubModule* m_PubModule = nullptr;
    EngineerModule* m_EngineerModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
    const TDBuildingPub* m_PubData = nullptr;
    int m_Multiple = 1;
    Base::Handle<Engine::Button> m_SelectScaleFlag;
    std::string m_RecruitRefreshTimer = "RecruitPanel::RefreshTimer";
    std::optional<std::vector<int>> m_ProbabilityList;
    std::vector<SlotRateData> m_SlotRateDataList;
    bool m_IsInit = false;
    std::vector<Base::Handle<RecruitCell>> m_CellList;
    int m_ShowIndex = -1;
    // The replacement of a finished set, waiting for its two seconds.
    Engine::Tween m_PendingReload;
};

} // namespace Brell
