/*
 * Checks which buildings HeadUIModule gives a head label and at what moment. The fixture loads
 * three buildings, and the tests send them ready and unlock commands, then compare the labels
 * collected by the outlets. BuildingModule holds the activation state, so a building has to be
 * paid for before its unlock is announced.
 */
#include "kernel/IKernel.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "logic/HeadUIModule.h"
#include "logic/support/LogicWorld.h"
#include "shell/KernelExtend.h"
#include "tables/game/TDBuilding.h"
#include "tables/support/LoadRows.h"

#include <gmock/gmock.h>

namespace Brell {
namespace {

using namespace DruneEngine;
using testing::ElementsAre;

class HeadUITest : public Testing::LogicWorld {
protected:
    void SetUp() override
    {
        Testing::LoadRows(TDBuildingTable::metaData(), {"UID", "Script", "UnlockCost"},
                          {{4, "Home", ""}, {8, "Deliciousness", "ItemCash,5"}, {9, "Factory", "ItemCash,5"}});
        StartLogic({&DataBaseModule::S(), &BuildingModule::S(), &HeadUIModule::S()});
    }

    void Ready(ObjectID building) { KernelExtend::Command(kernel(), building, CommandID::OnStaticObjectReady); }
    void Unlock(int uid)
    {
        // The 5 cash cover the whole cost in the table, so the building already counts as
        // activated when the command below goes out.
        BuildingModule::S().AddUnlockNeedValue(uid, "ItemCash", 5);
        KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock,
                                     VarList{BuildingModule::GetBuildingObject(uid)});
    }
};

TEST_F(HeadUITest, OnlyTheHomeThePubAndTheCoinsFactoryGetALabelOnceActivated)
{
    const ObjectID home = CreateBuilding(4, "Home");
    const ObjectID pub = CreateBuilding(8, "Deliciousness");
    const ObjectID factory = CreateBuilding(9, "Factory");
    for (const ObjectID building : {home, pub, factory})
        Ready(building);
    // All three were reported ready, but the pub and the factory are still locked.
    EXPECT_THAT(m_Outlets.headLabels, ElementsAre(home));

    Unlock(8);
    Unlock(9);
    KernelExtend::CommandDynamic(kernel(), CommandID::OnBuildingUnlock, VarList{ObjectID(3, 77)});
    // The factory is unlocked as well but its script earns no label, and the id 77 belongs to no
    // building created here.
    EXPECT_THAT(m_Outlets.headLabels, ElementsAre(home, pub));
    EXPECT_FALSE(HeadUIModule::S().IsShowHeadName(ObjectID(3, 77)));

    // With the world-label screen closed nothing is shown.
    LogicLinks::Get().worldLabels = nullptr;
    Ready(home);
    EXPECT_EQ(m_Outlets.headLabels.size(), 2u);
}

} // namespace
} // namespace Brell
