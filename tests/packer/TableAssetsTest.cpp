/*
 * Packs a small content folder with known mistakes in its models, clips and icons, then holds a
 * set of tables against the result and compares the faults. The fixture's constructor writes the
 * folder, Pack runs over it, and CheckTableAssets joins m_Build with the CSV files and fills a
 * Diagnostics. One test wants the exact set of faults that point into a table, the other looks
 * through the full list for content that the code loads by name. Models and table rows are written
 * to fit each other, so a change to either can add or remove expected lines.
 */
#include "pack/TableAssets.h"

#include <gmock/gmock.h>

#include "packer/support/ContentFolderTest.h"

namespace Pack {
namespace {

// A small yard of models, with the three tables that name them in a folder of their own, so that the packer's own
// table steps leave them alone.
class TableAssetsTest : public Testing::ContentFolderTest {
protected:
    TableAssetsTest()
    {
        m_Folder.Write("content/palette.yaml", "colors palette: {ink: \"#000000\"}");
        // The folder's one sprite, known to the tables by the symbol's id. Another name, such as
        // ui_none or ui_star, is therefore missing.
        m_Folder.Write("content/ui/heads.svg", R"(<svg><symbol id="ui_head" width="8" height="8"/></svg>)");
        // The two clips differ only in chop's event at 0.5. Anim_Worker passes with chop as its
        // chopWoodClip and fails with idle as its chopRockClip, which has no event to hit on.
        // Anim_Seated leaves out the driveClip that the model Pre_Lift needs.
        m_Folder.Write("content/animation/moves.yaml", R"(
clip idle: {length: 1, bones: {body: {turn: [0, 0, 0]}}}
clip chop: {length: 1, events: [0.5], bones: {body: {turn: [0, 0, 0]}}}
RoleAnimSO Anim_Worker: {idleClip: idle, walkClip: idle, runClip: idle, ridingClip: idle, ridingIdleClip: idle,
                         driveClip: idle, checkClips: [idle], chopWoodClip: chop, chopRockClip: idle}
RoleAnimSO Anim_Seated: {idleClip: idle}
BoneMask Mask_Upper: {bones: [body]}
)");
        // Pre_Hosted takes over Pre_Walker and adds a controller and a collider on layer 0 instead
        // of 7. Pre_Lift has its Animator on the root, ahead of Seat001, and its only BagPosition
        // below that seat. The box of Pre_Lorry reaches from -0.5 to 0.5, so its top merely
        // touches the sensor height 0.5. The points of Pre_Mill stand in order at z -1, 0, 0.5 and
        // 1, but P2 has no turn, so its up does not run along the belt.
        m_Folder.Write("content/prefab/models.yaml", R"(
template Pre_Walker:
  layer: 7
  Animator: {clip: idle}
  CapsuleCollider: {}
  children:
    - {name: BagPosition}
    - {name: body, children: [{name: weapon_r}]}
template Pre_Hosted:
  use: Pre_Walker
  RoleBaseController: {}
  children: [{name: Lamp, layer: 0, SphereCollider: {}}]
template Pre_Lift:
  layer: 7
  BoxCollider: {}
  Animator: {clip: idle}
  XTruckController: {m_BoxCollider: ., m_AnimSO: Anim_Seated}
  children:
    - {name: Seat001, children: [{name: BagPosition}]}
template Pre_Lorry:
  layer: 7
  children: [{name: Body, BoxCollider: {}}]
template Pre_Tools:
  children: [{name: Axe, children: [{name: Blade}]}]
template Pre_Tree:
  TreeController: {m_StandRoot: Stand, m_FallRoot: Log, m_StumpRoot: Stump, m_PsShake: Leaves, m_PsDown: Leaves}
  children:
    - {name: Stump}
    - {name: Stand, CapsuleCollider: {}}
    - {name: Log, children: [{name: Spot}]}
    - {name: Leaves, ParticleEmitter: {}}
template Pre_Log:
  ItemMaterialController: {}
  children: [{box: [1, 0.2, 0.2], color: ink}]
template Pre_Stub:
  ItemMaterialController: {}
  children: [{box: [0.5, 0.2, 0.2], color: ink}]
template Pre_Mill:
  FactoryMachine_Normal: {m_InPos: P1, m_MiddlePos: P2, m_OutPos: P3, m_EndPos: P4}
  children:
    - {name: P1, at: [0, 0, -1]}
    - {name: P2}
    - {name: P3, at: [0, 0, 0.5]}
    - {name: P4, at: [0, 0, 1]}
    - {name: WorkPathRoot}
template Pre_BuildingArea:
  children: [{plane: [2, 1], color: ink}]
template Pre_Sign:
  children:
    - {name: Known, Localizer: {m_Key: UI_Known}}
    - {name: Unknown, Localizer: {m_Key: UI_Unknown}}
template Pre_Stone: {}
template Pre_LockFrame:
  BoxCollider: {size: [2, 1, 1], center: [0, 0.5, 0], isTrigger: true}
  BuildingTrigger: {m_Trigger: .}
)");
        m_Folder.Write("sheets/role.csv", R"(ConfigID,Type,PrefabName,AnimName,MaskName,RoleIcon,RolePic
Chopper,2,Pre_Walker,Anim_Worker,Mask_Upper,ui_head,ui_head
Hosted,3,Pre_Hosted,Anim_Worker,Mask_Upper,ui_head,ui_head
Lift,4,Pre_Lift,,,ui_head,ui_head
Lorry,5,Pre_Lorry,,,ui_head,ui_head
Ghost,7,Pre_Ghost,Anim_Gone,,ui_none,ui_head
)");
        // Axe is a direct child of Pre_Tools and passes; Blade sits one level lower, under Axe,
        // and is refused. Stone and Stub both name no tool, but only Stub, which building 7 takes
        // as InStoreItem1, is held to the rules of a log.
        m_Folder.Write("sheets/item.csv", R"(ConfigID,Icon,PrefabName,NeedTools
Log,ui_head,Pre_Log,Axe
Chip,ui_head,Pre_Log,Blade
Stone,ui_head,Pre_Stone,
Stub,ui_head,Pre_Stub,
)");
        // The three star models of building 4 are judged one by one: Pre_Log has no machine,
        // Pre_Shed does not exist, and Pre_Mill has a machine with faults of its own. UnlockCost
        // is quoted because its commas would otherwise split the cell.
        m_Folder.Write("sheets/building.csv",
                       R"(UID,Script,StarPrefabNames,BuildingIcon,BuildingStarIcon,UnlockCost,InStoreItem1
4,Factory,Pre_Log;Pre_Shed;Pre_Mill,ui_head,ui_head;ui_star,"ItemCash,5;ItemCoins,1",
5,TrashCan,Pre_Stone,ui_head,,,
6,Store,,ui_head,,,Log
7,Store,,ui_head,,,Stub
)");
        m_Folder.Write("sheets/language.csv", "Id,en\nUI_Known,Known\n");
        m_Folder.Write("sheets/prop.csv", R"(ID,PropName,PropIcon,UpgradePropIcon
1001,Prop_Speed,ui_head,ui_up_speed
)");
        m_Folder.Write("sheets/shop_good.csv", R"(ProductID,GoodBg,GoodIcon
bike,ui_bg_shop,ui_head
)");
    }

    // Keeps only the faults that point into a table, since the folder also lacks much that the
    // code loads by name. The faults say "tables/" although the files are read from the folder
    // sheets.
    std::vector<std::string> TableFaults()
    {
        EXPECT_EQ(Pack(), "");
        Diagnostics found;
        CheckTableAssets(*m_Build, m_Folder.path() / "sheets", found);
        std::vector<std::string> faults;
        for (const std::string& line : found.lines()) {
            if (line.starts_with("tables/"))
                faults.push_back(line);
        }
        return faults;
    }
};

TEST_F(TableAssetsTest, EachNameOfTheTablesAndWhatTheCodeNeedsOfEachRolesModelAreChecked)
{
    EXPECT_THAT(
        TableFaults(),
        testing::UnorderedElementsAre(
            "tables/role.csv:2: AnimName: Anim_Worker needs a looping chopRockClip with a hit event",
            "tables/role.csv:3: AnimName: Anim_Worker needs a looping chopRockClip with a hit event",
            "tables/role.csv:3: PrefabName: Pre_Hosted must not carry a RoleBaseController: its action host drives it",
            "tables/role.csv:3: PrefabName: Pre_Hosted needs its colliders on layer 7",
            "tables/role.csv:4: PrefabName: Pre_Lift needs \"BagPosition\" before \"Seat001\", or the driver's own is "
            "found first",
            "tables/role.csv:4: PrefabName: Pre_Lift must have no Animator before \"Seat001\": the driver's is its "
            "animation",
            "tables/role.csv:5: PrefabName: Pre_Lorry needs a TruckEntity with its goods pile and head point on the "
            "root",
            "tables/role.csv:5: PrefabName: Pre_Lorry needs the sphere trigger of its hand-in on the root",
            "tables/role.csv:5: PrefabName: Pre_Lorry needs its solid body across the trucks' sensor height 0.5, not "
            "from -0.5 to 0.5: trucks would run into it",
            "tables/role.csv:4: PrefabName: Pre_Lift: m_AnimSO 'Anim_Seated' is no clip set with a driveClip",
            "tables/role.csv:4: PrefabName: Pre_Lift: m_UpperMask '' is no bone mask",
            "tables/building.csv:2: StarPrefabNames: Pre_Mill holds a \"WorkPathRoot\": an engineer's walk belongs "
            "in the scene, where it stays when the star model changes",
            "tables/role.csv:6: PrefabName: there is no template named 'Pre_Ghost'",
            "tables/role.csv:6: AnimName: there is no RoleAnimSO named 'Anim_Gone'",
            "tables/role.csv:6: RoleIcon: there is no sprite named 'ui_none'",
            "tables/role.csv:6: AnimName: a walking role needs a clip set and a mask",
            "tables/item.csv:3: NeedTools: 'Blade' is no child of Pre_Tools",
            "tables/item.csv:4: PrefabName: an item model needs an ItemMaterialController on its root",
            "tables/building.csv:2: StarPrefabNames: there is no template named 'Pre_Shed'",
            "tables/building.csv:2: StarPrefabNames: Pre_Log needs a machine with its four points, or nothing is made",
            "tables/building.csv:3: StarPrefabNames: Pre_Stone needs a TrashCanEntity with its lid, or forklifts wait "
            "for ever",
            "tables/building.csv:2: BuildingStarIcon: there is no sprite named 'ui_star'",
            "tables/building.csv:2: StarPrefabNames: Pre_Mill: a machine's belt runs along z from its first point to "
            "its last, and its middle point's up runs along the belt, as the goods on it face",
            "tables/building.csv:2: StarPrefabNames: Pre_Mill: a machine names its moving parts, its belt and its "
            "effects, or it works unseen",
            "tables/item.csv:5: PrefabName: a log lies along x, about 1 by 0.2 by 0.2; Pre_Stub measures 0.5 by 0.2 "
            "by 0.2",
            "tables/item.csv:5: NeedTools: a log names the tool that chops it, a child of Pre_Tools",
            "tables/prop.csv:2: UpgradePropIcon: there is no sprite named 'ui_up_speed'",
            "tables/shop_good.csv:2: GoodBg: there is no sprite named 'ui_bg_shop'"));
}

TEST_F(TableAssetsTest, WhatTheCodeLoadsByNameMustBePackedAndEveryTreeMustBeChoppable)
{
    EXPECT_EQ(Pack(), "");
    Diagnostics found;
    // Reads the whole list, because TableFaults would drop the lines that this test is about.
    // Contains lets other faults stand beside the ones named here.
    CheckTableAssets(*m_Build, m_Folder.path() / "sheets", found);
    EXPECT_THAT(found.lines(),
                testing::Contains("content: the game loads the template 'Pre_UnlockNeedItems', which is missing"));
    EXPECT_THAT(found.lines(), testing::Contains(testing::EndsWith("'Pre_LockFrame' needs its trigger 1 by 1 about its "
                                                                   "pivot, which the lock area scales; it measures 2 "
                                                                   "by 1")));
    EXPECT_THAT(found.lines(), testing::Contains("content: the game loads the sound 'schop_wood', which is missing"));
    EXPECT_THAT(found.lines(),
                testing::Contains("content: the game loads the sprite 'ui_role_bg_frame_golden', which is missing"));
    // The quotes matter: the fault about Blade also names Pre_Tools, but without quotes, and it is
    // in this list. Only a fault against the template itself would match.
    EXPECT_THAT(found.lines(), testing::Not(testing::Contains(testing::HasSubstr("'Pre_Tools'"))));
    EXPECT_THAT(found.lines(), testing::Contains(testing::EndsWith(
                                   "'Pre_Tree' needs a solid collider on its standing part and on its log")));
    EXPECT_THAT(found.lines(), testing::Contains(testing::EndsWith(
                                   "'Pre_Sign': Pre_Sign/Unknown names the language key 'UI_Unknown', which "
                                   "tables/language.csv lacks")));
    EXPECT_THAT(found.lines(), testing::Not(testing::Contains(testing::HasSubstr("'UI_Known'"))));
    EXPECT_THAT(found.lines(), testing::Contains(testing::EndsWith(
                                   "'Pre_BuildingArea' is flat, 1 by 1, about its pivot; it measures 2 by 0 by 1")));
}

} // namespace
} // namespace Pack
