#pragma once

#include "engine/render/Sprite.h"
#include "screens/ScreenDeclarations.h"

#include <memory>

namespace Brell {

class PubModule;
class TDBuildingPub;

// Raises the pub one level: the first recruit price now and at the next level, one row per card quality with its
// chance and pieces, and the level-up button once the level's recruits are made. Opened without arguments.
class PubUpgradePanel final : public AbstractPanel {
public:
    using ObjectID = DruneEngine::ObjectID;

    static void Describe(Engine::Fields<PubUpgradePanel>& fields);

    void OnPageCreate() override;
    void OnOpen(ArgSpan args) override;

    void RefreshAll();

private:
    void OnPubLvChanged(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void RefreshCostRoot();
    void RefreshValueRoot();
    void RefreshBtnState();
    void OnUpgradeBtnEvent();
    // The recruits made within the level and those it needs.
    std::pair<int, int> Progress() const;

    Base::Handle<Engine::Button> m_CloseBtn;
    Base::Handle<Engine::Image> m_BigCostIcon;
    Base::Handle<Engine::Image> m_CostIcon;
    Base::Handle<Engine::Label> m_CusCostValue;
    Base::Handle<Engine::Node> m_CostArrow;
    Base::Handle<Engine::Label> m_NextCostValue;
    Base::Handle<Engine::Node> m_ValueRoot;
    Base::Handle<Engine::Node> m_ValueCell;
    Base::Handle<Engine::Button> m_UpgradeBtn;
    Base::Handle<Engine::Image> m_UpgardeCost;
    Base::Handle<Engine::Label> m_UpgradeCostValue;
    Base::Handle<Engine::Label> m_CannotUpgradeTips;
    Base::Handle<Engine::Node> m_MaxTips;

    BuildingModule* m_BuildingModule = nullptr;
    PubModule* m_PubModule = nullptr;
    DataBaseModule* m_DataBaseModule = nullptr;
    const TDBuildingPub* m_PubData = nullptr;
    const TDBuildingPub* m_NextData = nullptr;
    bool m_ValueIsScale = false;
};

// One card quality of the pub level-up panel: its chance and pieces now and at the next level.
class PubUpgradeCell final : public DruneBehaviour {
public:
    static void Describe(Engine::Fields<PubUpgradeCell>& fields);

    void SetInfo(int quality, bool valueIsSacle);
    void RefreshAll();

private:
    void ShowSprite(Engine::Image* image, std::string_view name);

    std::vector<std::shared_ptr<const Engine::Atlas>> m_Atlas;
    Base::Handle<Engine::Image> m_QualityIcon;
    Base::Handle<Engine::Image> m_RecruitIcon;
    Base::Handle<Engine::Label> m_RecruitCusValue;
    Base::Handle<Engine::Node> m_RecruitArrow;
    Base::Handle<Engine::Label> m_RecruitNextValue;
    Base::Handle<Engine::Image> m_PieceIcon;
    Base::Handle<Engine::Label> m_PieceCusValue;
    Base::Handle<Engine::Node> m_PieceArrow;
    Base::Handle<Engine::Label> m_PieceNextValue;

    PubModule* m_PubModule = nullptr;
    const TDBuildingPub* m_PubData = nullptr;
    int m_CusQuality = 0;
    bool m_ValueIsScale = false;
};

} // namespace Brell
