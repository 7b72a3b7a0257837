/*
 * Checks roles, engineers and the pub together, since they work on the same role data. RoleModule
 * keeps each role's step and pieces, EngineerModule derives ownership, assignments and the global
 * cash bonus from them, and PubModule draws recruits among engineers that can still grow. A test
 * loads its roles first, then calls Start, then adds buildings. The upgrade, special effect and
 * pub tables are the same for all tests.
 */
#include "logic/support/YardWorld.h"

#include "engine/core/Random.h"
#include "kernel/IKernel.h"
#include "logic/EngineerModule.h"
#include "logic/PubModule.h"
#include "logic/RoleModule.h"
#include "shell/KernelExtend.h"
#include "shell/ObjectPropName.h"
#include "support/LogCapture.h"
#include "tables/game/TDBuildingPub.h"
#include "tables/game/TDRole.h"
#include "tables/game/TDRoleSpecialEffect.h"
#include "tables/game/TDRoleUpgrade.h"
#include "tables/support/LoadRows.h"

#include <map>

using namespace Brell;
using namespace DruneEngine;
using Testing::LoadRows;

namespace {

// Roles, engineers and the pub. Engineers of group 2 can grow to level 2; those of group 3 are at their maximum.
class PeopleTest : public Testing::YardWorld {
protected:
    void SetUp() override
    {
        // Props is a list of property and value pairs parted by semicolons. The lone 1003 in row 3
        // has no value on purpose, to show that such a token is passed over.
        LoadRows(TDRoleUpgradeTable::metaData(), {"UID", "GroupID", "Step", "Level", "Props"},
                 {{1, 1, 1, 1, "1004,5;1010,100"},
                  {2, 1, 2, 2, "1004,8"},
                  {3, 2, 1, 1, "1010,250;1003"},
                  {4, 2, 2, 2, "1010,500"},
                  {5, 3, 1, 1, "1010,1"}});
        LoadRows(TDRoleSpecialEffectTable::metaData(), {"SID", "GroupID", "Level", "Props"}, {{1, 9, 1, "1003,2"}});
        // RecruitTimes is the target of a pub level, and the three probabilities are the weights
        // of qualities 2, 3 and 4.
        LoadRows(TDBuildingPubTable::metaData(),
                 {"UID", "PubLv", "RecruitTimes", "Probability1", "Probability2", "Probability3"},
                 {{1, 1, 10, 60, 30, 10}, {2, 2, 30, 60, 30, 10}});
    }

    void LoadRoles(const std::vector<std::vector<Brell::FieldData>>& engineers)
    {
        // The main player's role goes into every table, with upgrade group 1 and so a cash bonus
        // of 100 at its first step.
        std::vector<std::vector<Brell::FieldData>> rows{{"MainPlayer_001", 1, 1, 0, 0, 0}};
        rows.insert(rows.end(), engineers.begin(), engineers.end());
        LoadRows(TDRoleTable::metaData(),
                 {"ConfigID", "Type", "UpgradeGroupId", "ManagerQuality", "ManagerType", "EffectGroupID"}, rows);
    }
    void Start()
    {
        m_Roles = Make<RoleModule>();
        m_Engineers = Make<EngineerModule>();
        m_Pub = Make<PubModule>();
        StartYard({m_Roles, m_Engineers, m_Pub});
    }

    RoleModule* m_Roles = nullptr;
    EngineerModule* m_Engineers = nullptr;
    PubModule* m_Pub = nullptr;
};

TEST_F(PeopleTest, AnUnsetStepReadsAsTheFirstAndPiecesCountAsTheScreensExpect)
{
    LoadRoles({{"Eng_A", 7, 2, 2, 1, 9}});
    Start();
    EXPECT_EQ(m_Roles->GetStep("MainPlayer_001"), 0);
    // The stored step is 0, yet level and properties are read from the row of step 1.
    EXPECT_EQ(m_Roles->GetLevel("MainPlayer_001"), 1);
    EXPECT_FLOAT_EQ(m_Roles->GetPropInfo("MainPlayer_001", PropType::BagCapacity, false), 5);
    EXPECT_FLOAT_EQ(m_Roles->GetPropInfo("Nobody", PropType::BagCapacity, false), 0);

    Heard& changed = Listen(CommandID::OnRoleLevelChanged);
    EXPECT_TRUE(m_Roles->SetStep("MainPlayer_001", 2));
    // The command carries the old step and then the new one, and the old one is the stored 0
    // rather than 1.
    EXPECT_EQ(changed.last.GetInt32(1), 0);
    EXPECT_EQ(changed.last.GetInt32(2), 2);
    EXPECT_FALSE(m_Roles->SetStep("", 2));

    Heard& pieces = Listen(CommandID::OnEngineerPieceCountChanged);
    // The first pieces of an engineer return false and later ones true. Both are added, which
    // gives 6.
    EXPECT_FALSE(m_Roles->AddChipNum("Eng_A", 4));
    EXPECT_TRUE(m_Roles->AddChipNum("Eng_A", 2));
    EXPECT_TRUE(m_Roles->UseChipNum("Eng_A", 0));
    // Using 0 pieces succeeds but sends nothing, so only the two additions are counted.
    EXPECT_EQ(pieces.count, 2);
    EXPECT_FALSE(m_Roles->UseChipNum("Eng_A", 7));
    EXPECT_TRUE(m_Roles->UseChipNum("Eng_A", 6));
    int usable = -1;
    int total = -1;
    m_Roles->GetCanUseChipNum("Eng_A", usable, total);
    EXPECT_EQ(usable, 0);
    // Spending lowers the usable count only. The total stays at 6, and the engineer remains owned
    // with no usable pieces left.
    EXPECT_EQ(total, 6);
    EXPECT_TRUE(m_Engineers->HasOwnEngineer("Eng_A"));

    // The pair list ignores an odd token; the special effect joins only when asked.
    EXPECT_FLOAT_EQ(m_Roles->GetPropInfo("Eng_A", PropType::AllMoneyOutputBouns, false), 250);
    EXPECT_FLOAT_EQ(m_Roles->GetPropInfo("Eng_A", PropType::WorkerNum, false), 0);
    // The 2 comes from the special effect of group 9, which this role names in its last column.
    EXPECT_FLOAT_EQ(m_Roles->GetPropInfo("Eng_A", PropType::WorkerNum, true), 2);
}

TEST_F(PeopleTest, AnAssignedEngineerWalksAtItsBuildingUntilRecalled)
{
    LoadRoles({{"Eng_A", 7, 2, 2, 1, 0}, {"Eng_B", 7, 2, 3, 1, 0}});
    Start();
    AddBuilding(5, "Store", true, {6, 0, 8});
    Heard& changed = Listen(CommandID::EngineerWorkBuildingChanged);
    // The character's id is the building's uid paired with 10000, so whoever works there appears
    // under the same id.
    const ObjectID character(5, 10000);

    m_Engineers->AssignEngineerToBuilding(5, "Eng_A");
    ASSERT_TRUE(kernel().Exists(character));
    EXPECT_TRUE(Testing::IsNear(KernelExtend::GetPosition(kernel(), character), {6, 0.05f, 8}));
    EXPECT_EQ(kernel().GetObjectID(character, "Owner"), BuildingObjectOf(5));
    EXPECT_FLOAT_EQ(kernel().GetFloat(character, ObjectPropName::MoveSpeed), 1);
    // A mark set by the test itself: it survives while the object is kept and reads 0 once the
    // object has been created anew.
    kernel().SetInt(character, "Marker", 1);

    m_Engineers->AssignEngineerToBuilding(5, "Eng_A");
    // Assigning the same engineer again still sends the command, with equal old and new names, but
    // the character is left alone.
    EXPECT_EQ(changed.last.GetString(1), "Eng_A");
    EXPECT_EQ(changed.last.GetString(2), "Eng_A");
    EXPECT_EQ(kernel().GetInt(character, "Marker"), 1);
    EXPECT_EQ(m_Engineers->GetEngineerWorkingBuilding("Eng_A"), 5);

    m_Engineers->AssignEngineerToBuilding(5, "Eng_B");
    EXPECT_EQ(kernel().GetString(character, ObjectPropName::ConfigID), "Eng_B");
    // Another engineer replaces the character, so the id is the same but the mark is gone.
    EXPECT_EQ(kernel().GetInt(character, "Marker"), 0);

    m_Engineers->AssignEngineerToBuilding(5, "");
    // The recall removes the character and leaves the building without an engineer.
    EXPECT_FALSE(kernel().Exists(character));
    EXPECT_EQ(m_Engineers->GetBuildingWorkEngineer(5), "");
}

TEST_F(PeopleTest, TheGlobalBonusCountsEveryEngineerWithPiecesAndFullnessNeedsEveryOneAtItsTop)
{
    LoadRoles({{"Eng_A", 7, 2, 2, 1, 0}, {"Eng_Top", 7, 3, 4, 1, 0}});
    Start();
    AddMainPlayer();
    m_Roles->AddChipNum("Eng_A", 1);
    m_Roles->AddChipNum("Eng_Top", 1);
    // The main player's 100 counts as well, next to 250 for Eng_A and 1 for Eng_Top.
    EXPECT_FLOAT_EQ(m_Engineers->GetAllMoneyOutputBouns(), 100 + 250 + 1);

    // Eng_Top's group has a single step, so it is already at its top; Eng_A still has step 2
    // ahead. This failing call shows no message, which is why just one is found below.
    EXPECT_FALSE(m_Engineers->IsAllEngineerFull(true));
    m_Roles->SetStep("Eng_A", 2);
    EXPECT_TRUE(m_Engineers->IsAllEngineerFull(true));
    EXPECT_EQ(m_Outlets.messages, std::vector<std::string>{"MSG_EngineerIsAllFull"});
}

TEST_F(PeopleTest, TheEngineerListsSortByQualityTypeLevelAndId)
{
    LoadRoles({{"b", 7, 2, 4, 2, 0}, {"a", 7, 2, 4, 2, 0}, {"c", 7, 2, 2, 1, 0}, {"d", 7, 2, 4, 1, 0}});
    Start();
    m_Roles->SetStep("c", 2);
    std::vector<std::string> list{"b", "a", "c", "zz", "d", "yy"};
    EngineerHelper::CommonSort(list, *m_Roles);
    // Ids without a role come first. Then quality decides from high to low, then type from low to
    // high, then the id. Quality outranks level: c was raised to step 2 and still ends last.
    EXPECT_EQ(list, (std::vector<std::string>{"yy", "zz", "d", "a", "b", "c"}));

    EXPECT_EQ(EngineerHelper::GetEngineerTypeIcon(0), "");
    EXPECT_EQ(EngineerHelper::GetEngineerTypeIcon(4), "");
    EXPECT_EQ(EngineerHelper::GetEngineerQualityIcon(1), "ui_role_bg_frame_white");
    const Engine::Color white = EngineerHelper::ParseHtmlColor("");
    EXPECT_EQ(white.ToPacked(), Engine::Color::White.ToPacked());
    EXPECT_EQ(EngineerHelper::GetQualityColor(4).ToPacked(), Engine::Color::FromBytes(0xff, 0xac, 0x29).ToPacked());
}

TEST_F(PeopleTest, TheRecruitDrawFollowsTheWeightsOfTheQualitiesThatHaveCandidates)
{
    struct Case {
        bool purpleOffered;
        std::map<int, double> expected;
    };
    // When purple has no candidate its weight drops out, and 60 and 10 are shared over 70 instead
    // of 100: 6/7 and 1/7. The two blue candidates do not raise the share of blue, as the quality
    // is drawn by weight.
    for (const Case& c : {Case{true, {{2, 0.6}, {3, 0.3}, {4, 0.1}}}, Case{false, {{2, 6 / 7.0}, {4, 1 / 7.0}}}}) {
        SCOPED_TRACE(c.purpleOffered);
        LoadRoles({{"Blue_1", 7, 2, 2, 1, 0},
                   {"Blue_2", 7, 2, 2, 1, 0},
                   {"Purple_1", 7, c.purpleOffered ? 2 : 3, 3, 1, 0},
                   {"Gold_1", 7, 2, 4, 1, 0}});
        Start();
        AddBuilding(20, "Deliciousness");
        // A fixed seed repeats the same draws in every run, so the tolerance of 0.025 gives the
        // same verdict each time.
        Engine::Random::Seed(7);
        std::map<int, int> drawn;
        constexpr int Draws = 4000;
        m_Pub->CreateRecruitRec();
        for (int i = 0; i < Draws; ++i) {
            m_Pub->ReloadEngineerData();
            ++drawn[TDRoleTable::GetData(m_Pub->GetRecruitRoleData(0))->managerQuality()];
        }
        for (const auto& [quality, share] : c.expected)
            EXPECT_NEAR(drawn[quality] / double(Draws), share, 0.025) << quality;
        EXPECT_EQ(drawn[3] > 0, c.purpleOffered);
        // The world is stopped so that the next case can load other roles and start again within
        // the same test.
        StopWorld();
    }
}

TEST_F(PeopleTest, OnceThePoolsRunDryTheLastCandidateRepeats)
{
    LoadRoles({{"Blue_1", 7, 2, 2, 1, 0}, {"Gold_1", 7, 3, 4, 1, 0}});
    Start();
    AddBuilding(20, "Deliciousness");
    // Gold_1 is at its maximum, which leaves Blue_1 as the only candidate, and both slots read
    // here show it.
    EXPECT_EQ(m_Pub->GetRecruitRoleData(2), "Blue_1");
    EXPECT_EQ(m_Pub->GetRecruitRoleData(0), "Blue_1");
    EXPECT_FALSE(m_Pub->IsGotRecruitRole(1));
    m_Pub->SetGetRecruitRole(1);
    EXPECT_TRUE(m_Pub->IsGotRecruitRole(1));
    EXPECT_EQ(m_Pub->GetRecruitCount(), 1);

    m_Roles->SetStep("Blue_1", 2);
    m_Pub->ReloadEngineerData();
    // Step 2 is the last of Blue_1's group, so the redraw finds no candidate and the slot is
    // empty.
    EXPECT_EQ(m_Pub->GetRecruitRoleData(0), "");
}

TEST_F(PeopleTest, RecruitsCountTowardTheLevelOnlyUpToItsTarget)
{
    LoadRoles({});
    Start();
    const ObjectID pub = AddBuilding(20, "Deliciousness");
    Heard& total = Listen(CommandID::OnPubTotalRecruitCountChanged);
    EXPECT_EQ(m_Pub->GetLv(), 1);
    kernel().SetInt(pub, ObjectPropName::PubValidRecruitCount, 8);
    m_Pub->SetMultiple(3);

    m_Pub->AddRecruitCount();
    // The multiple of 3 would take 8 to 11, but level 1 has a target of 10. The total has no such
    // limit and counts all 3.
    EXPECT_EQ(m_Pub->GetValidRecruitCount(), 10);
    EXPECT_EQ(m_Pub->GetTotalRecruitCount(), 3);
    EXPECT_EQ(total.last.GetInt32(0), 3);

    m_Pub->AddLv();
    EXPECT_EQ(kernel().GetInt(pub, ObjectPropName::StarLevel), 2);
    // This takes the pub to a level the table does not have, so there is no target to count
    // toward; only the total grows, from 3 to 6.
    m_Pub->AddLv();
    m_Pub->AddRecruitCount();
    EXPECT_EQ(m_Pub->GetValidRecruitCount(), 10) << "a level without a row leaves the valid count alone";
    EXPECT_EQ(m_Pub->GetTotalRecruitCount(), 6);
}

TEST_F(PeopleTest, ALoadedPubLevelBeyondItsTableIsItsHighest)
{
    // The table has levels 1 and 2.
    LoadRoles({});
    Start();
    // The capture must be open before the pub is added, because the message is logged while its
    // saved level is taken up.
    Testing::LogCapture log;
    const ObjectID pub = AddBuilding(20, "Deliciousness", true, Engine::Vec3(0), "StarLevel,2,1000000000");
    EXPECT_EQ(m_Pub->GetLv(), 2);
    // The property itself is corrected too, not just the value the module returns.
    EXPECT_EQ(kernel().GetInt(pub, ObjectPropName::StarLevel), 2);
    EXPECT_EQ(log.Count("[PubModule:Load]the pub was saved at level 1000000000"), 1);
}

TEST_F(PeopleTest, APubThatIsHiddenAtItsCreationIsSetUpOnceItIsReady)
{
    LoadRoles({});
    Start();
    const ObjectID pub = AddBuilding(20, "Deliciousness", false);
    Heard& valid = Listen(CommandID::OnPubValidRecruitCountChanged);
    Heard& refresh = Listen(CommandID::OnPubAutoRecruitTimeChanged);
    // While the pub is hidden no refresh time is set.
    EXPECT_EQ(m_Pub->GetRecruitRefreshTime(), 0);

    m_Yard->activated.insert(pub);
    KernelExtend::Command(kernel(), pub, CommandID::OnStaticObjectReady);
    KernelExtend::Command(kernel(), pub, CommandID::OnBuildingUnlock);
    // The next refresh lies 300'000 ms, or 5 minutes, after the current client time.
    EXPECT_EQ(m_Pub->GetRecruitRefreshTime(), clientNow() + 300'000);

    m_Pub->AddRecruitCount();
    m_Pub->SetRecruitRefrehTimer();
    // Frames move the clock on, so the call below gives a later refresh time and is announced; the
    // call above repeats the time already set.
    RunFrames();
    m_Pub->SetRecruitRefrehTimer();
    EXPECT_EQ(valid.count, 1);
    EXPECT_EQ(refresh.count, 2) << "the first time and the later one";
}

} // namespace
