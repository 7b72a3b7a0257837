#pragma once

#include "foundation/ItemGroup.h"
#include "tables/core/Indexes.h"
#include "tables/core/Table.h"

#include <algorithm>

namespace Brell {

enum class EngineerQualityType { None, White, Blue, Purple, Golden, Max };

// The weight with which a recruit card has a quality.
struct RecruitProbaData {
    int quality = 0;
    int probability = 0;
};

// One level of the pub. The numbered chances and pieces are those of blue, purple and golden cards.
class TDBuildingPub : public TableRecord {
public:
    Column<int> uID{this, "UID"};
    Column<int> pubLv{this, "PubLv"};
    Column<int> probability1{this, "Probability1"};
    Column<int> pieceNum1{this, "PieceNum1"};
    Column<int> probability2{this, "Probability2"};
    Column<int> pieceNum2{this, "PieceNum2"};
    Column<int> probability3{this, "Probability3"};
    Column<int> pieceNum3{this, "PieceNum3"};
    Column<std::string> recruitCost1{this, "RecruitCost1"};
    Column<std::string> recruitCost2{this, "RecruitCost2"};
    Column<std::string> recruitCost3{this, "RecruitCost3"};
    Column<int> recruitTimes{this, "RecruitTimes"};
    Column<std::string> lvupCost{this, "LvupCost"};

    const ItemGroup& upgradeCostData() const { return m_UpgradeCostData; }
    const std::vector<RecruitProbaData>& probabilityDataList() const { return m_ProbabilityDataList; }
    // The price of a card after that many of its round have been taken.
    ItemGroup GetRecruitCost(int recruitCount) const;
    // Any other quality counts as blue.
    int GetPieceCountByQuality(int quality) const;
    int GetProbabilityByQuality(int quality) const;

    void Reset() override;

private:
    ItemGroup m_UpgradeCostData;
    std::vector<RecruitProbaData> m_ProbabilityDataList;
};

class TDBuildingPubTable : public Table<TDBuildingPubTable, TDBuildingPub, int> {
public:
    static constexpr std::string_view FileName = "building_pub";

    TDBuildingPubTable() : Table("TDBuildingPub", Records::OnFirstLookup) {}

    static const TDBuildingPub* GetDataByPubLv(int pubLv) { return self().m_RowOfLevel.Find<Table>(pubLv); }
    // The highest level that has a row; 0 without rows.
    static int GetMaxPubLv() { return self().m_MaxPubLv; }
    // The recruits made within a level and those that it takes, from the recruits of all levels. Both are 0 for a level
    // without a row.
    static void GetExpByCntAndLv(int pubLv, int totalCount, int& offsetExp, int& totalExp);

private:
    void ClearExtend() override
    {
        m_RowOfLevel.Clear();
        m_MaxPubLv = 0;
    }
    void CompleteRowHead(int key, IDataStreamReader& row) override
    {
        const int level = row.ReadCurRowInt("PubLv");
        m_RowOfLevel.Add(level, key);
        m_MaxPubLv = std::max(m_MaxPubLv, level);
    }

    RowIndex m_RowOfLevel;
    int m_MaxPubLv = 0;
};

} // namespace Brell
