/*
 * Runs a set of candidate cards from draw to replacement. Module broadcasts and button taps lead
 * to the refresh methods, which read the pub module and rewrite cards, price and buttons. A draw
 * picks an untaken row by weight, pays and books the result first, and only then plays the
 * highlight; a replacement turns the cards edge-on, swaps the data and turns them back.
 * m_FlipState ties these together: outside Common, card refreshes and new draws return at once, so
 * each animation sets Common before it refreshes. Both animations target the card root, so
 * starting one kills the other.
 */
#include "screens/RecruitPanel.h"

#include "base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Controls.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "foundation/scene/NodeHelper.h"
#include "foundation/text/HelperExtend.h"
#include "foundation/text/LongToShortHelper.h"
#include "foundation/values/ParamReader.h"
#include "kernel/IKernel.h"
#include "kernel/log/Debugger.h"
#include "logic/DataBaseModule.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "screens/RecruitCell.h"
#include "screens/RewardAds.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDConst.h"
#include "tables/game/TDItem.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDRole.h"
#include "ui/FloatMessage.h"
#include "ui/UIHelper.h"
#include "ui/UIModule.h"

#include <algorithm>
#include <numeric>

namespace Brell {

namespace {

// Handed to the table query as its default. The position is the quality less one, so quality 1
// weighs 120 and quality 3 weighs 80.
constexpr std::string_view DefaultRecruitRate = "120;100;80";
constexpr float CountdownSeconds = 0.5f;
constexpr float FinishedSetDelay = 2.0f;
// Counted from the start of the turn. It must not be shorter than m_FadeTime, or the second half
// would start before the cards are edge-on.
constexpr float CardTurnBack = 0.7f;
constexpr float AfterBoomSeconds = 1.0f;
// Highlight steps that every run has, and the last step it may take to land on the drawn card.
constexpr int FixedSteps = 10;
constexpr int LastStep = 12;
constexpr std::int64_t RefreshAtMs = 1000;

using Handle = Base::Handle<RecruitPanel>;

} // namespace

void RecruitPanel::Describe(Engine::Fields<RecruitPanel>& fields)
{
    fields.Inherit<AbstractPanel>()
        .Add("m_CloseBtn", &RecruitPanel::m_CloseBtn)
        .Add("m_PageRoot", &RecruitPanel::m_PageRoot)
        .Add("m_UpgradeTips", &RecruitPanel::m_UpgradeTips)
        .Add("m_UpgradeSlider", &RecruitPanel::m_UpgradeSlider)
        .Add("m_UpgradeSliderLength", &RecruitPanel::m_UpgradeSliderLength)
        .Add("m_UpgradeSliderTxt", &RecruitPanel::m_UpgradeSliderTxt)
        .Add("m_CardRoot", &RecruitPanel::m_CardRoot)
        .Add("m_CardCell", &RecruitPanel::m_CardCell)
        .Add("m_RecuritBtn", &RecruitPanel::m_RecuritBtn)
        .Add("m_CannotRecruitFlag", &RecruitPanel::m_CannotRecruitFlag)
        .Add("m_RecuritCostIcon", &RecruitPanel::m_RecuritCostIcon)
        .Add("m_RecuritCostValue", &RecruitPanel::m_RecuritCostValue)
        .Add("m_CancelBtn", &RecruitPanel::m_CancelBtn)
        .Add("m_ScaleRoot", &RecruitPanel::m_ScaleRoot)
        .Add("m_ScaleOneBtn", &RecruitPanel::m_ScaleOneBtn)
        .Add("m_ScaleTwoBtn", &RecruitPanel::m_ScaleTwoBtn)
        .Add("m_ScaleThreeBtn", &RecruitPanel::m_ScaleThreeBtn)
        .Add("m_RefreshBtn", &RecruitPanel::m_RefreshBtn)
        .Add("m_CanRefreshFlag", &RecruitPanel::m_CanRefreshFlag)
        .Add("m_CannotRefreshFlag", &RecruitPanel::m_CannotRefreshFlag)
        .Add("m_RefreshTimeTips", &RecruitPanel::m_RefreshTimeTips)
        .Add("m_PubUpgradeBtn", &RecruitPanel::m_PubUpgradeBtn)
        .Add("m_CanvasGroup", &RecruitPanel::m_CanvasGroup)
        .Add("m_FadeTime", &RecruitPanel::m_FadeTime)
        .Add("m_RaffleMinInterval", &RecruitPanel::m_RaffleMinInterval);
}

void RecruitPanel::OnPageCreate()
{
    if (DruneEngine::IKernel* const k = kernel()) {
        m_EngineerModule = k->GetModule<EngineerModule>();
        m_DataBaseModule = k->GetModule<DataBaseModule>();
        m_RoleModule = k->GetModule<RoleModule>();
        m_PubModule = k->GetModule<PubModule>();
    }
    const auto bind = [this](const Base::Handle<Engine::Button>& button, void (RecruitPanel::*action)()) {
        if (button)
            button->onClick().Add({this, action});
    };
    bind(m_CloseBtn, &RecruitPanel::CloseSelf);
    bind(m_RecuritBtn, &RecruitPanel::OnRecuritBtnEvent);
    bind(m_CancelBtn, &RecruitPanel::OnCancelBtnEvent);
    bind(m_ScaleOneBtn, &RecruitPanel::OnSacleOneBtnEvent);
    bind(m_ScaleTwoBtn, &RecruitPanel::OnScaleTwoBtnEvent);
    bind(m_ScaleThreeBtn, &RecruitPanel::OnScaleThreeBtnEvent);
    bind(m_RefreshBtn, &RecruitPanel::OnRefreshBtnEvent);
    bind(m_PubUpgradeBtn, &RecruitPanel::OnPubUpgradeBtnEvent);
}

void RecruitPanel::OnOpen(ArgSpan)
{
    // The modules stay null without a kernel. If one of them or the level's row is missing, the
    // panel closes before it subscribes to anything.
    const bool ready = m_PubModule && m_EngineerModule && m_DataBaseModule && m_RoleModule;
    m_PubData = ready ? TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv()) : nullptr;
    if (!m_PubData) {
        Base::Log::Error("[RecruitPanel:OnOpen] no pub row for the current level.");
        CloseSelf();
        return;
    }
    // Subscribed before the first refresh, because that refresh may itself ask for a new
    // countdown, and the answer arrives through these commands.
    AddDynamicCommand(CommandID::OnPubInfoRecLateChaned, {this, &RecruitPanel::OnPubInfoRecChanged});
    AddDynamicCommand(CommandID::OnPubLvChanged, {this, &RecruitPanel::OnPubLvChanged});
    AddDynamicCommand(CommandID::OnPubTotalRecruitCountChanged, {this, &RecruitPanel::OnPubLvChanged});
    AddDynamicCommand(CommandID::OnPubAutoRecruitTimeChanged, {this, &RecruitPanel::OnAutoRecruitTimeChanged});
    AddDynamicCommand(CommandID::OnCurrencyChanged, {this, &RecruitPanel::OnCurrencyChanged});
    AttachPage(UIID::CurrencyPage, m_PageRoot.get());
    RefreshAll();
}

void RecruitPanel::OnClose()
{
    // The animations and a replacement still waiting for a finished set end with the panel; the next opening
    // replaces a finished set anyway.
    CancelPendingReload();
    Engine::Tweens::Kill(node());
    if (m_CardRoot)
        Engine::Tweens::Kill(*m_CardRoot);
    if (m_CanvasGroup)
        Engine::Tweens::Kill(m_CanvasGroup->node());
}

void RecruitPanel::RefreshAll()
{
    // The card refresh closes the panel when every engineer is at its top; then nothing is left to draw.
    using Step = void (RecruitPanel::*)();
    for (const Step step : {&RecruitPanel::RefreshMultiple, &RecruitPanel::RefreshPubBasicInfo,
                            &RecruitPanel::RefreshTimerRoot, &RecruitPanel::RefreshBtnstate}) {
        if (!hasOpened())
            return;
        (this->*step)();
    }
}

void RecruitPanel::OnPubInfoRecChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    // Returns at once while a draw runs, so the drawn card is not shown as taken before the
    // highlight lands; the buttons follow immediately.
    RefreshCardRoot();
    RefreshBtnstate();
}

void RecruitPanel::OnPubLvChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    const TDBuildingPub* const row = m_PubModule ? TDBuildingPubTable::GetDataByPubLv(m_PubModule->GetLv()) : nullptr;
    if (!row)
        return;
    m_PubData = row;
    RefreshPubBasicInfo();
    // A new level brings new prices and piece counts: the cards and the price follow, at the same multiple.
    RefreshMultipleChange(m_Multiple, true);
    RefreshBtnstate();
}

void RecruitPanel::OnAutoRecruitTimeChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    ReloadEngineerData();
}

void RecruitPanel::OnCurrencyChanged(ObjectID, ObjectID, const DruneEngine::IVarList&)
{
    RefreshBtnstate();
}

// Multiple

void RecruitPanel::RefreshMultiple()
{
    if (!m_PubModule)
        return;
    m_Multiple = m_PubModule->GetMultiple();
    // Forced, since m_Multiple has just been set to the same value and the call would otherwise
    // return without drawing.
    RefreshMultipleChange(m_Multiple, true);
}

// Unforced calls come from the multiple buttons, where a tap on the current one changes nothing.
// The value is stored before the redraw because cards, buttons and price read m_Multiple.
void RecruitPanel::RefreshMultipleChange(int multiple, bool force)
{
    if (!m_PubModule || (!force && multiple == m_Multiple))
        return;
    m_PubModule->SetMultiple(multiple);
    m_Multiple = multiple;
    RefreshCardRoot();
    RefrshScaleBtn();
    const ItemGroup cost = NextCost();
    SetSprite(m_RecuritCostIcon.get(), TDItemTable::GetItemIcon(cost.itemID));
    if (m_RecuritCostValue)
        m_RecuritCostValue->SetText(LongToShortHelper::Long2ShortStr(cost.count * m_Multiple, true, "",
                                                                     LongToShortHelper::ShortType::ShortLine));
}

void RecruitPanel::RefrshScaleBtn()
{
    const Base::Handle<Engine::Button>& chosen =
        m_Multiple == 3 ? m_ScaleThreeBtn : (m_Multiple == 2 ? m_ScaleTwoBtn : m_ScaleOneBtn);
    // All three, not only the one chosen before: at the first redraw that one is whatever the template marked.
    for (const Base::Handle<Engine::Button>& button : {m_ScaleOneBtn, m_ScaleTwoBtn, m_ScaleThreeBtn}) {
        if (button)
            Helper::SafeSetActive(button->node().Find("Select"), button == chosen);
    }
    m_SelectScaleFlag = chosen;
}

ItemGroup RecruitPanel::NextCost() const
{
    // The price depends on how many cards of the set are taken, so a draw must read it before it
    // books its card.
    return m_PubData && m_PubModule ? m_PubData->GetRecruitCost(m_PubModule->GetRecruitCount()) : ItemGroup();
}

// Cards and buttons

void RecruitPanel::RefreshCardRoot()
{
    // Leaves the cards alone during a draw or a turn. Both set Common and then refresh, which
    // catches up on changes skipped here.
    if (m_FlipState != CardFlipState::Common || !m_PubModule || !m_EngineerModule)
        return;
    if (m_PubModule->GetRecruitCount() >= RecruitDefine::RecruitPeopleCount) {
        // When a draw has just finished the set, this ends its sequence too. The controls then
        // stay faded out until the replacement's turn fades them in.
        if (m_CardRoot)
            Engine::Tweens::Kill(*m_CardRoot);
        // A finished set found at the first refresh has just been opened, not drawn, so it is
        // replaced without the delay.
        if (!m_IsInit) {
            ReloadEngineerData();
            m_IsInit = true;
            return;
        }
        // No return here: the finished set is still drawn below and stays visible for the two
        // seconds.
        ScheduleReload();
    }
    if (m_EngineerModule->IsAllEngineerFull(true)) {
        CloseSelf();
        return;
    }
    m_IsInit = true;
    const int multiple = m_Multiple;
    UIHelper::RefreshCell(m_CardRoot.get(), m_CardCell.get(), RecruitDefine::RecruitPeopleCount,
                          [multiple](Engine::Node& cell, int index) {
                              if (RecruitCell* const card = cell.GetComponent<RecruitCell>())
                                  card->SetInfo(index, multiple);
                          });
}

void RecruitPanel::RefreshBtnstate()
{
    if (!m_PubModule || !m_DataBaseModule)
        return;
    // The first taken card fixes the multiple for the rest of the set: the choice and the refresh
    // button disappear, and cancel takes their place.
    int taken = 0;
    for (int row = 0; row < RecruitDefine::RecruitPeopleCount; ++row)
        taken += m_PubModule->IsGotRecruitRole(row) ? 1 : 0;
    for (const Base::Handle<Engine::Node>& beforeFirst : {m_ScaleRoot, m_CanRefreshFlag})
        Helper::SafeSetActive(beforeFirst, taken == 0);
    Helper::SafeSetActive(m_RefreshBtn, taken == 0);
    Helper::SafeSetActive(m_CannotRefreshFlag, taken > 0);
    Helper::SafeSetActive(m_CancelBtn, taken > 0);
    const ItemGroup cost = NextCost();
    // Exactly enough currency is enough: a price of 100 at x3 sets the flag at 299 and clears it
    // at 300.
    Helper::SafeSetActive(m_CannotRecruitFlag,
                          m_DataBaseModule->GetCurrencyCount(cost.itemID) < cost.count * m_Multiple);
}

void RecruitPanel::RefreshPubBasicInfo()
{
    if (!m_PubData || !m_PubModule)
        return;
    int offset = 0;
    int total = 0;
    // Fills offset with the progress inside the level and total with what the level needs: 30 of
    // 50 leaves 20 for the tip and a bar six tenths full.
    TDBuildingPubTable::GetExpByCntAndLv(m_PubData->pubLv(), m_PubModule->GetValidRecruitCount(), offset, total);
    const bool hasNext = TDBuildingPubTable::GetDataByPubLv(m_PubData->pubLv() + 1) != nullptr;
    if (m_UpgradeTips) {
        if (!hasNext)
            m_UpgradeTips->SetText(HelperExtend::ToLanguage("UI_RecruitPanel_MaxTips"));
        else if (offset >= total)
            m_UpgradeTips->SetText(HelperExtend::ToLanguage("UI_RecruitPanel_CanUpgradeTips"));
        else
            m_UpgradeTips->SetText(HelperExtend::ToLanguageF("UI_RecruitPanel_UpgradeTips", total - offset));
    }
    // A total of zero gives an empty bar instead of a division by zero. Progress past the total,
    // such as 60 of 50, is cut to a full bar below.
    const float fraction =
        hasNext ? (total == 0 ? 0.0f : static_cast<float>(offset) / static_cast<float>(total)) : 1.0f;
    if (m_UpgradeSlider)
        m_UpgradeSlider->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                                   std::clamp(fraction, 0.0f, 1.0f) * m_UpgradeSliderLength);
    Helper::SafeSetActive(m_UpgradeSliderTxt, hasNext);
    if (m_UpgradeSliderTxt)
        m_UpgradeSliderTxt->SetText(HelperExtend::SafeFormat("{0}/{1}", offset, total));
}

// Countdown

void RecruitPanel::RefreshTimerRoot()
{
    // Called once by hand so that the text is right before the first tick. The timer of the same
    // name is removed first, so that two never run side by side.
    OnRecruitRefreshTimer(0);
    RemoveTimer(m_RecruitRefreshTimer);
    AddTimer(m_RecruitRefreshTimer, {this, &RecruitPanel::OnRecruitRefreshTimer}, CountdownSeconds);
}

void RecruitPanel::OnRecruitRefreshTimer(float)
{
    if (!m_PubModule)
        return;
    const std::int64_t left = m_PubModule->GetRecruitRefreshTime() - KernelExtend::GetClientTimeStamp();
    if (left < RefreshAtMs) {
        // The new time comes back as OnPubAutoRecruitTimeChanged, which replaces the candidates.
        m_PubModule->SetRecruitRefrehTimer();
        return;
    }
    // The time is in milliseconds: 125500 left gives 2 minutes and 125 % 60 = 5 seconds, shown as
    // 02:05.
    if (m_RefreshTimeTips)
        m_RefreshTimeTips->SetText(HelperExtend::SafeFormat("{0:00}:{1:00}", left / 60000, left / 1000 % 60));
}

// Replacing the candidates

void RecruitPanel::ScheduleReload()
{
    if (m_PendingReload.isActive())
        return;
    const Handle self(this);
    // Tied to the panel's node and not to the card root, whose tweens are killed by draws and
    // turns; the replacement would be lost with them.
    m_PendingReload = Engine::Tweens::DelayedCall(FinishedSetDelay, [self] {
                          if (self)
                              self->ReloadEngineerData();
                      }).SetTarget(node());
}

void RecruitPanel::CancelPendingReload()
{
    m_PendingReload.Kill();
    m_PendingReload = {};
}

void RecruitPanel::ReloadEngineerData()
{
    if (!m_PubModule)
        return;
    // Dropped first, so that a cancel or an expired countdown during the wait does not replace the
    // candidates twice. The turn starts before the module is written because it leaves Common: a
    // refresh set off by the write then keeps the old cards until they are edge-on.
    CancelPendingReload();
    DoCardFlip();
    m_PubModule->ReloadEngineerData();
}

// With a fade of 0.3 seconds, the controls fade and the cards turn edge-on from 0 to 0.3, the new
// data and the second half come at 0.7, and the controls return from 0.7 to 1.0.
void RecruitPanel::DoCardFlip()
{
    m_FlipState = CardFlipState::DataChanged;
    if (!m_CardRoot)
        return;
    Engine::Tweens::Kill(*m_CardRoot);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(*m_CardRoot);
    FadeControlsOut(sequence, 0);
    const Handle self(this);
    sequence.InsertCallback(0, [self] {
        if (self)
            self->AllCardFlip(true, self->m_FadeTime);
    });
    sequence.InsertCallback(CardTurnBack, [self] {
        if (!self)
            return;
        // Common has to come first, or RefreshCardRoot would return and the old candidates would
        // turn back into view. A new set starts at x1.
        self->m_FlipState = CardFlipState::Common;
        self->RefreshMultipleChange(1, true);
        self->OnRecruitRefreshTimer(0);
        // Tested again because the refresh above closes the panel when every engineer is at its
        // top.
        if (self)
            self->AllCardFlip(false, self->m_FadeTime);
    });
    FadeControlsIn(sequence);
}

void RecruitPanel::AllCardFlip(bool isFirstHalf, float actionTime)
{
    if (!m_CardRoot)
        return;
    for (RecruitCell* card : m_CardRoot->GetComponentsInChildren<RecruitCell>())
        card->ActionRaffAnima(isFirstHalf, actionTime);
}

void RecruitPanel::SetControlsInput(bool on)
{
    if (!m_CanvasGroup)
        return;
    m_CanvasGroup->SetInteractable(on);
    m_CanvasGroup->SetBlocksRaycasts(on);
}

// atSeconds delays only the fade; the input goes off in the call itself. FadeControlsIn has to
// follow, in this sequence or a later one, or the controls stay dead.
void RecruitPanel::FadeControlsOut(Engine::Sequence& sequence, float atSeconds)
{
    if (!m_CanvasGroup)
        return;
    // Input stops at once, so that a second tap in the same frame finds the controls off.
    SetControlsInput(false);
    sequence.Insert(atSeconds, Engine::Tweens::Fade(*m_CanvasGroup, 0, m_FadeTime));
}

void RecruitPanel::FadeControlsIn(Engine::Sequence& sequence)
{
    if (!m_CanvasGroup)
        return;
    // Appended, so it starts after everything already in the sequence and has to be added last.
    sequence.Append(Engine::Tweens::Fade(*m_CanvasGroup, 1, m_FadeTime));
    const Handle self(this);
    sequence.AppendCallback([self] {
        if (self)
            self->SetControlsInput(true);
    });
}

// The draw

int RecruitPanel::GetQualityProbability(int quality)
{
    if (!m_ProbabilityList) {
        m_ProbabilityList.emplace();
        ParamReader reader(TDConstTable::QueryString(ConstType::PubRecruitRate, DefaultRecruitRate));
        while (reader.HasData())
            m_ProbabilityList->push_back(reader.ReadInt());
    }
    // Qualities count from 1: with the default list, quality 2 is index 1 and weighs 100. A
    // quality outside the list weighs 0.
    const int index = quality - 1;
    return index >= 0 && index < static_cast<int>(m_ProbabilityList->size())
               ? (*m_ProbabilityList)[static_cast<std::size_t>(index)]
               : 0;
}

std::optional<std::size_t> RecruitPanel::PickSlot(std::span<const SlotRateData> slots)
{
    if (slots.empty())
        return std::nullopt;
    if (slots.size() == 1)
        return 0;
    // Negative weights count as 0 here and in the loop below. Both must agree, or the rolls would
    // no longer match the running sum.
    const int sum = std::accumulate(slots.begin(), slots.end(), 0, [](int total, const SlotRateData& slot) {
        return total + std::max(slot.probability, 0);
    });
    // Weights that add up to nothing would take no card at all: then every listed card is as likely.
    if (sum <= 0)
        return static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(slots.size())));
    // The upper bound is exclusive. Weights 120, 100 and 80 add up to 300: rolls 0 to 119 take the
    // first, 120 to 219 the second, 220 to 299 the third. A weight of 0 among others is never
    // taken.
    const int roll = Engine::Random::Range(0, sum);
    int running = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        running += std::max(slots[i].probability, 0);
        if (roll < running)
            return i;
    }
    return slots.size() - 1;
}

void RecruitPanel::OnRecuritBtnEvent()
{
    // One draw at a time: a second tap before the controls have faded is ignored.
    if (m_FlipState != CardFlipState::Common || !m_PubModule || !m_DataBaseModule || !m_CardRoot)
        return;
    // The two lists run in parallel, one position standing for the same card in both. With row 1
    // taken they hold rows 0 and 2, so position 1 means row 2.
    m_SlotRateDataList.clear();
    m_CellList.clear();
    for (int row = 0; row < RecruitDefine::RecruitPeopleCount; ++row) {
        if (m_PubModule->IsGotRecruitRole(row))
            continue;
        const std::string roleID = m_PubModule->GetRecruitRoleData(row);
        const TDRole* const role = roleID.empty() ? nullptr : TDRoleTable::GetData(roleID, false);
        if (!role)
            return;
        m_SlotRateDataList.push_back({row, GetQualityProbability(role->managerQuality())});
        // Relies on the card nodes standing in row order under the root. A missing card is still
        // added, as null, to keep the positions aligned.
        RecruitCell* const card =
            row < m_CardRoot->childCount() ? m_CardRoot->child(row).GetComponent<RecruitCell>() : nullptr;
        m_CellList.emplace_back(card);
    }
    if (m_SlotRateDataList.empty())
        return;
    const ItemGroup cost = NextCost();
    if (m_DataBaseModule->GetCurrencyCount(cost.itemID) < cost.count * m_Multiple) {
        FloatMessage::S().ShowMsg(HelperExtend::ToLanguage("MSG_RecruitPanel_NotEnoughToRecruit"));
        return;
    }
    const std::size_t picked = PickSlot(m_SlotRateDataList).value_or(0);
    const int result = m_SlotRateDataList[picked].slotData;
    // Set before the booking, whose writes broadcast at once: RefreshCardRoot then returns and
    // does not give the result away before the highlight. A refused payment puts it back.
    m_FlipState = CardFlipState::Flip;
    if (!DoRecuritEvent(result)) {
        m_FlipState = CardFlipState::Common;
        return;
    }
    DruneEngine::Debugger::LogInfoF("The {0} result obtained is {1}.", "RecruitPanel", result);
    const Handle self(this);
    // Takes the list position, while the booking above took the row. The result is already paid
    // and credited, so closing the panel during the highlight does not undo it.
    ActionRaffle(static_cast<int>(picked), [self] {
        if (!self)
            return;
        self->m_FlipState = CardFlipState::Common;
        self->RefreshMultiple();
    });
}

bool RecruitPanel::DoRecuritEvent(int solt)
{
    const ItemGroup cost = NextCost();
    const std::int64_t price = cost.count * m_Multiple;
    // Payment comes first and is the only step that can refuse; false means that nothing was
    // booked.
    if (m_DataBaseModule->GetCurrencyCount(cost.itemID) < price ||
        !m_DataBaseModule->UseCurrency(cost.itemID, price, "Normal"))
        return false;
    // Each write below broadcasts at once; what they need is copied first.
    PubModule* const pub = m_PubModule;
    RoleModule* const roles = m_RoleModule;
    const int multiple = m_Multiple;
    // A broadcast can replace m_PubData with the next level's row, and the pieces must still
    // follow this one.
    const TDBuildingPub* const level = m_PubData;
    const std::string roleID = pub->GetRecruitRoleData(solt);
    pub->SetGetRecruitRole(solt);
    const TDRole* const role = roleID.empty() ? nullptr : TDRoleTable::GetData(roleID, false);
    if (role && level && roles) {
        roles->AddChipNum(roleID, level->GetPieceCountByQuality(role->managerQuality()) * multiple);
        pub->AddRecruitCount();
    }
    return true;
}

void RecruitPanel::ActionRaffle(int result, std::function<void()> done)
{
    if (!m_CardRoot)
        return;
    Engine::Tweens::Kill(*m_CardRoot);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(*m_CardRoot);
    FadeControlsOut(sequence, 0);
    const std::vector<Base::Handle<RecruitCell>> cells = m_CellList;
    const int n = static_cast<int>(cells.size());
    // Steps run past the end and wrap: with three cards, step 10 is card 1.
    const auto cardAt = [cells, n](int step) -> RecruitCell* {
        return n == 0 ? nullptr : cells[static_cast<std::size_t>(((step % n) + n) % n)].get();
    };
    // A single card gets no run: switching off the previous step would switch off the card just
    // lit. No fade-in is added, since this draw finishes the set and the replacement's turn brings
    // the controls back.
    if (n == 1) {
        if (RecruitCell* const card = cardAt(0))
            card->ShowBoomEffect();
        sequence.InsertCallback(m_FadeTime, [done] { done(); });
        return;
    }
    // The shortest run ends at step 9 and is lengthened until it lands on the result. For three
    // cards and result 1, 9 % 3 is 0 and 10 % 3 is 1, so last becomes 10. The caller returns on an
    // empty list, so n is not 0 here.
    int last = FixedSteps - 1;
    while (last < LastStep && last % n != result)
        ++last;
    m_ShowIndex = -1;
    const Handle self(this);
    for (int step = 0; step <= last; ++step) {
        sequence.InsertCallback(static_cast<float>(step) * m_RaffleMinInterval, [self, cardAt, step] {
            if (!self)
                return;
            self->m_ShowIndex = step;
            if (RecruitCell* const card = cardAt(step))
                card->ShowSelectEffect(true);
            if (step > 0) {
                if (RecruitCell* const previous = cardAt(step - 1))
                    previous->ShowSelectEffect(false);
            }
        });
    }
    // With last at 10, an interval of 0.05 and a fade of 0.3, the highlight ends at 0.55, done
    // runs at 1.55 and the controls are back at 1.85.
    const float landed = static_cast<float>(last + 1) * m_RaffleMinInterval;
    sequence.InsertCallback(landed, [cardAt, last] {
        if (RecruitCell* const card = cardAt(last)) {
            card->ShowSelectEffect(false);
            card->ShowBoomEffect();
        }
    });
    sequence.InsertCallback(landed + AfterBoomSeconds, [done] { done(); });
    FadeControlsIn(sequence);
}

// Buttons

void RecruitPanel::OnCancelBtnEvent()
{
    // Ignored during a draw or a turn, which the reload would otherwise cut off halfway.
    if (m_FlipState == CardFlipState::Common)
        ReloadEngineerData();
}

void RecruitPanel::OnRefreshBtnEvent()
{
    // Copied to a local so that the callback captures the module and not the panel.
    PubModule* const pub = m_PubModule;
    if (!pub)
        return;
    // The grant may come after the panel has closed: it restarts the countdown, which replaces the candidates.
    RewardAds::Play("RecruitManualRefresh", [pub](bool) { pub->SetRecruitRefrehTimer(); });
}

void RecruitPanel::OnPubUpgradeBtnEvent()
{
    if (UIModule* const ui = uiModule())
        ui->OpenPanel(UIID::PubUpgradePanel);
}

} // namespace Brell
