/*
 * Checks the rules that the packer applies to a whole scene. The tests pack a copy of the shipped
 * content in a temporary folder, mostly after changing a line or two of its text, and look for the
 * fault that names the broken node. Reset writes a fresh copy, Edit changes the files on disk, and
 * SceneFaults loads and packs them and keeps the faults of the scene file. Edits add up until the
 * next Reset, and the disk alone carries them from one step to the next.
 */
#include "pack/SceneRules.h"

#include <gmock/gmock.h>

#include "base/Format.h"
#include "base/Text.h"
#include "packer/support/ContentFolderTest.h"
#include "support/Paths.h"

namespace Pack {
namespace {

using testing::HasSubstr;

// Also the prefix that SceneFaults filters by: a broken rule is seen here only when it is reported
// against this path, even if the changed line stands in another file.
constexpr std::string_view SceneFile = "scene/world2.yaml";

// The yard's scene with the models and the tables it is checked against, copied so that a case can change a line of
// them. The other tables and the fonts are left out but for the font that the models' labels name, which keeps each
// pack short.
class SceneRulesTest : public Testing::ContentFolderTest {
protected:
    SceneRulesTest() { Reset(); }

    // It changes files and no member, so it can be const. A rule that reads a further table or
    // folder needs that one added here, or the copy lacks it and even the unchanged yard may
    // report faults.
    void Reset() const
    {
        const std::filesystem::path content = m_Folder.path() / "content";
        // The copies below are made without an option to overwrite, and copying onto an existing
        // file throws, so the old tree has to go first. This also takes away the edits that an
        // earlier case left.
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content);
        // For a folder, copy without options takes the files that lie directly in it and leaves
        // out subfolders. A source file in a deeper folder would be missing from the copy.
        for (const std::string_view part : {"scene", "prefab", "character", "animation", "parts"})
            std::filesystem::copy(Testing::SourcePath("content/" + std::string(part)), content / part);
        std::filesystem::create_directories(content / "tables");
        for (const std::string_view table : {"building.csv", "building_upgrade.csv", "const.csv", "role.csv",
                                             "role_upgrade.csv", "role_special_effect.csv"})
            std::filesystem::copy(Testing::SourcePath("content/tables/" + std::string(table)),
                                  content / "tables" / table);
        std::filesystem::copy(Testing::SourcePath("content/palette.yaml"), content / "palette.yaml");
        m_Folder.Write("content/font/fonts.yaml",
                       "font Quicksand: {package: fonts-quicksand, file: Quicksand-Bold.ttf}");
        // One small symbol takes the place of the UI drawings, which are not copied. Content that
        // names another sprite would report it as missing here until it is added to this line.
        m_Folder.Write("content/ui/items.svg", R"(<svg><symbol id="ui_icon_cash" width="8" height="8"/></svg>)");
    }

    // Replaces the text in one file of the copy; whether it was there.
    bool Edit(std::string_view file, std::string_view from, std::string_view to) const
    {
        const std::string relative = "content/" + std::string(file);
        const std::string text = m_Folder.Read(relative);
        // When the content has moved on and the text is gone, nothing must pass for an edit, or a
        // test would judge the unchanged scene. The callers assert on the result for this reason.
        if (text.find(from) == std::string::npos)
            return false;
        // Changes each place where the text stands, not just the first. A short text such as the
        // turn of a bay's Stop reaches a part that several bays share; a text meant for one node
        // needs its name or uid in it.
        m_Folder.Write(relative, Base::ReplaceAll(text, from, to));
        return true;
    }

    // The faults that the scene's rules report.
    std::string SceneFaults()
    {
        std::string faults;
        // The content is read anew from disk in each call, so edits made since the last call count
        // and nothing of an earlier pack is left over.
        Diagnostics loading;
        Content content;
        content.Load(m_Folder.path() / "content", loading);
        Build build(content, m_Registry);
        Pack::Run(StandardPipeline(), build);
        std::string all;
        for (const auto& lines : {loading.lines(), build.diagnostics().lines()}) {
            for (const std::string& line : lines)
                all += line + "\n";
        }
        for (const std::string_view line : Base::Split(all, '\n')) {
            // Drops faults reported against other files, such as might come from what the copy
            // leaves out. An empty result therefore means that the scene file has no fault, not
            // that the whole content packs.
            if (line.starts_with(SceneFile))
                faults += std::string(line) + "\n";
        }
        return faults;
    }
};

TEST_F(SceneRulesTest, TheShippedYardKeepsEveryRule)
{
    // The tests below start from this state; a fault in the shipped yard would also break their
    // own checks for an empty result.
    EXPECT_EQ(SceneFaults(), "");
}

// A box high over the start point, such as a sign, does not hold the player.
TEST_F(SceneRulesTest, TheStartPointMayLieUnderABoxOverhead)
{
    // The sign stands at x = -1 and z = 25, right at the start point from tables/const.csv, so its
    // height alone decides. The new line goes in front of the GuideTree entry with the same
    // indentation, which makes it a sibling in the YAML list, and the start of that entry is
    // written back after it.
    ASSERT_TRUE(Edit(SceneFile, "        - {name: GuideTree,",
                     "        - {name: Sign, at: [-1, 3, 25], BoxCollider: {size: [2, 0.5, 2]}}\n"
                     "        - {name: GuideTree,"));
    EXPECT_EQ(SceneFaults(), "");
    // Finds the sign that the first edit put in, as there is no Reset between. At y = 1 the box,
    // 0.5 high, hangs at the player's body instead of overhead.
    ASSERT_TRUE(Edit(SceneFile, "{name: Sign, at: [-1, 3, 25]", "{name: Sign, at: [-1, 1, 25]"));
    EXPECT_THAT(SceneFaults(), HasSubstr("Yard/Sign: MainPlayerInitPos puts the player at (-1, 25), inside this box"));
}

// A store's lumberjacks hand in side by side along x, as many as its levels and the best engineer of stores give it
// (5 and 2 of the oak store's, its hand-in spot at x = 6.4); nobody queues behind the spot, where the grove grows.
// Porters and engineers are pushed out of solid boxes on the default layer, and walk straight: a box across their way
// holds them there. A box on the traffic layer pushes no one, and one overhead leaves a worker's place in a line free.
TEST_F(SceneRulesTest, WorkersAreHeldOnlyByBoxesInTheirWay)
{
    // The text before which new nodes are put. It must go back in after them, as GuideTree is
    // itself a node that a rule asks for.
    constexpr std::string_view Anchor = "        - {name: GuideTree,";
    // Seen from above, both boxes stand in a worker's way. The wall is let off by its layer and
    // the sign by its height, so no fault is due yet.
    ASSERT_TRUE(Edit(SceneFile, Anchor,
                     "        - {name: Wall, at: [6.1, 0, 18], layer: 8, BoxCollider: {size: [1, 1, 1]}}\n"
                     "        - {name: Sign, at: [6.4, 3, 28.2], BoxCollider: {size: [1, 0.5, 1]}}\n" +
                         std::string(Anchor)));
    EXPECT_EQ(SceneFaults(), "");
    // Without the layer the wall falls back to the default one, where it holds the porter. Nothing
    // else about it changes, so the fault comes from the layer.
    ASSERT_TRUE(Edit(SceneFile, "{name: Wall, at: [6.1, 0, 18], layer: 8,", "{name: Wall, at: [6.1, 0, 18],"));
    ASSERT_TRUE(Edit(SceneFile, "{name: Sign, at: [6.4, 3, 28.2]", "{name: Sign, at: [6.4, 1, 28.2]"));
    const std::string faults = SceneFaults();
    EXPECT_THAT(faults, HasSubstr("Yard/Factory_30/ActiveRoot/EnterPoint: a porter walks straight from "
                                  "Yard/Store_20/ActiveRoot/OutTrigger to here through Yard/Wall"));
    EXPECT_THAT(faults,
                HasSubstr("Yard/Store_20/ActiveRoot/OutTrigger: place 3 of the take-out line lies in Yard/Sign"));
}

// The lumberjacks stand in a row along x with nobody behind them along z, so the same crate is
// tried in both directions: first behind the hand-in spot, then in the row.
TEST_F(SceneRulesTest, TheLumberjacksHandInSideBySide)
{
    constexpr std::string_view Anchor = "        - {name: GuideTree,";
    ASSERT_TRUE(Edit(SceneFile, Anchor,
                     "        - {name: Crate, at: [6.4, 0, 36.1], BoxCollider: {size: [0.6, 1, 0.6]}}\n" +
                         std::string(Anchor)));
    EXPECT_EQ(SceneFaults(), "");
    // Now in the row: x = 9.4 is 3 beyond the spot at 6.4, which is where worker 6 stands. The
    // crate is 0.6 wide and covers that place.
    ASSERT_TRUE(Edit(SceneFile, "{name: Crate, at: [6.4, 0, 36.1]", "{name: Crate, at: [9.4, 0, 34.1]"));
    EXPECT_THAT(SceneFaults(),
                HasSubstr("Yard/Store_20/ActiveRoot/InTrigger: the hand-in spot of worker 6, at x = 9.4, "
                          "lies in Yard/Crate: the workers stand side by side along x"));
}

// Each case takes a fresh copy, makes one or two edits, packs, and looks for its fault. Other
// faults may come with it, as a single edit can break several rules, or the same rule at several
// nodes.
TEST_F(SceneRulesTest, EachBrokenRuleNamesTheNodeAndTheRule)
{
    struct Case {
        // The text in from must match the file to the letter, line breaks and indentation
        // included; it is not read as a pattern. The text in fault is a part of the expected
        // output and often carries the node's path, so that the same message at another node does
        // not pass.
        std::string_view file, from, to, fault;
        // A second change, where one cannot break the rule.
        std::string_view alsoFrom = {}, alsoTo = {};
    };
    // Some cases lie just past a limit. The super truck's sensor of 2.65 and its overhang of 2.3
    // make 4.95, less than the 5 between waiting slots; with 2.8 they make 5.1 and reach the truck
    // ahead. ForkliftHome51 moves from 4.5 to 1.5 away from ForkliftHome50 (z = -5.5 against -7),
    // less than the diagonal of a forklift 1.2 by 2.0, about 2.3. Four forklifts of 40 in a row
    // need 160, but the road has 134.2.
    const Case cases[] = {
        // Buildings
        {SceneFile, "tree: Pre_GroveOak, at: [3, 0, 32]", "tree: Pre_GrovePine, at: [3, 0, 32]",
         "Yard/Store_20/ActiveRoot/Grove: the tree 'Pre_GrovePine' gives \"ItemWood_02\", but the store takes "
         "ItemWood_01"},
        {SceneFile, "uid: 30, index: 0, at: [2, 0, 9]",
         "uid: 30, index: 0, mixed: true, inputs: [ActiveRoot/InPile1, ActiveRoot/InPile2], at: [2, 0, 9]",
         "Yard/Factory_30: its row in tables/building.csv names 1 input(s), so m_InStores names 1 pile(s), not 2"},
        {"scene/yard_sites.yaml", "        - {name: WorkPathRoot, use: WorkPath, spots: $patrol}\n", "",
         "Yard/Factory_30: a building of the class Factory needs a \"WorkPathRoot\" with at least one point"},
        {"scene/yard_sites.yaml", "MineableGroupMgr: {m_TreePrefabs: [$tree]", "MineableGroupMgr: {m_TreePrefabs: []",
         "Store_20/ActiveRoot/Grove: the grove names no tree templates in m_TreePrefabs"},
        {"prefab/vehicles.yaml", "BoxCollider: {size: [2.0, 2.2, $length], center: [0, 1.1, 0]}",
         "BoxCollider: {size: [2.0, 2.2, $length], center: [0, 1.1, 0], isTrigger: true}",
         "'Pre_Truck': a truck's body is a solid BoxCollider on layer Npc"},
        {SceneFile, "{name: GuideTree,", "{name: GuidingTree,", "an active node \"GuideTree\", which is missing"},
        // Between two trees of the oak grove, and at a tree of the pine grove, whose store costs.
        {SceneFile, "{name: GuideTree, at: [3.4, 0, 43.2]}", "{name: GuideTree, at: [4.5, 0, 43.2]}",
         "Yard/GuideTree: the first task points at \"GuideTree\", which stands at no tree of a grove open from the "
         "start"},
        {SceneFile, "{name: GuideTree, at: [3.4, 0, 43.2]}", "{name: GuideTree, at: [29.4, 0, 43.2]}",
         "Yard/GuideTree: the first task points at \"GuideTree\", which stands at no tree"},
        {"scene/yard_sites.yaml", "spots: [[-2.6, -3.3], [2.8, -3.3], [3.6, 1.8]]}",
         "spots: [[-2.6, -3.3], [2.8, -3.3], [3.6, 1.8]], at: [0, 0.3, 0]}",
         "ForkliftFactory_40/ActiveRoot/WorkPathRoot/Point001: an engineer's patrol point lies on the ground"},
        {"scene/yard_sites.yaml", "m_StoreTrigger: ActiveRoot/StoreTrigger, ", "",
         "Yard/Store_20: a raw store needs its m_StoreTrigger"},
        {"scene/yard_sites.yaml", "        - name: Grove\n          at: [-1.8, 0, 4.6]\n",
         "        - name: Grove\n          at: [-1.8, 0, 4.6]\n          children: [{name: Sapling}]\n",
         "Store_20/ActiveRoot/Grove: the grove plants its trees under its root"},
        {"scene/yard_roads.yaml", "{name: Point002, use: MoneyPile", "{name: Point003, use: MoneyPile",
         "Yard/ParkingSpace_50: \"ActiveRoot/Point002\" needs an ItemStackArea, a BuildingTrigger and a trigger"},
        {"scene/yard_sites.yaml", "          use: TriggerArea\n          size: [1.4, 1, 1.4]\n          ItemStackArea",
         "          ItemStackArea", "Yard/CoinsFactory_70: \"ActiveRoot/CurrencyArea\" needs"},
        {"scene/yard_sites.yaml", "record: Out_Store_Rec,", "record: Out_Store_Record,",
         "\"Out_Store_Record\" is no store record"},
        {SceneFile, "uid: 70, at: [46, 0, 4]", "uid: 71, at: [46, 0, 4]",
         "building 70 of tables/building.csv needs one placed controller, not 0"},
        {SceneFile, "uid: 30, index: 0", "uid: 31, index: 0", "building 31 stands before its pre-building 30",
         "uid: 31, index: 1", "uid: 30, index: 1"},
        {SceneFile, "uid: 10, at: [-8, 0, 27]", "uid: 10, at: [-8, 0.5, 27]",
         "Yard/Home_10: a building stands on the ground"},
        {"scene/yard_sites.yaml", "m_LockArea: [0, 0, 2.4, 2.4]", "m_LockArea: [0, 0, 0, 2.4]",
         "Yard/TrashCan_11: the building's m_LockArea needs a width and a depth"},
        {"scene/yard_sites.yaml", "m_MainTrigger: ActiveRoot/MainTrigger}\n  children:\n    - {name: LockRoot}\n",
         "m_MainTrigger: MainTrigger}\n  children:\n    - {name: LockRoot}\n    - {name: MainTrigger, use: "
         "TriggerArea}\n",
         "Yard/TrashCan_11/MainTrigger: a building's piles and triggers lie under its \"ActiveRoot\""},
        {"scene/yard_roads.yaml", "m_Area: ActiveRoot/Marker, ", "",
         "Yard/ParkingSpace_50: a parking space needs its marker, m_Area"},
        {"scene/yard_sites.yaml", "        - name: Grove\n",
         "        - {name: Crate, at: [3.4, 0, -4], BoxCollider: {size: [1, 1, 1]}}\n        - name: Grove\n",
         "Store_20/ActiveRoot/OutTrigger: place 3 of the take-out line lies in Yard/Store_20/ActiveRoot/Crate"},
        {SceneFile, "{name: TrashCan_12, use: TrashCanSite, uid: 12,",
         "{name: TrashCan_12, use: TrashCanSite, uid: 60,",
         "Yard/TrashCan_12: a building of the class Deliciousness needs a HomeBaseController",
         "{name: Pub_60, use: HomeBaseSite, uid: 60,", "{name: Pub_60, use: HomeBaseSite, uid: 12,"},
        {"scene/yard_sites.yaml", "m_CarTrigger: CarSpot", "m_CarTrigger: ActiveRoot/MainTrigger",
         "Yard/Home_10: the home needs its car trigger, m_CarTrigger, on a node of its own"},
        {"scene/yard_sites.yaml", "    m_ExitPoint: ActiveRoot/ExitPoint\n", "",
         "Yard/Factory_30: the building needs its m_ExitPoint"},
        {SceneFile, "        - {name: GuideTree,",
         "        - {name: Post, at: [7.1, 0, 0.6], BoxCollider: {size: [0.4, 1, 0.4]}}\n        - {name: GuideTree,",
         "Factory_37/ActiveRoot/WorkPathRoot/Point001: an engineer walks straight from here to Point002 through "
         "Yard/Post"},
        {"scene/yard_sites.yaml", "[2.8, -3.3], [3.6, 1.8]]}", "[2.8, -3.3], [8, 0]]}",
         "ForkliftFactory_40/ActiveRoot/WorkPathRoot/Point003: an engineer's patrol point lies in the forklift road "
         "Yard/ForkliftRoads/ForkliftEnterRoad"},
        {"scene/yard_roads.yaml", "{name: ForkliftHome50, use: RoadStop, at: [-2, 0, -7], turn: 270}",
         "{name: ForkliftHome50, use: RoadStop, at: [-13, 0, -7], turn: 270}",
         "ForkliftLeaveRoad/ForkliftHome50/Obstacle: the zone lies under 'Pre_Truck' parked at "
         "Yard/ParkingSpace_50/Bay/Stop"},
        {SceneFile, "m_CustomAim: CameraAim}", "}", "a CameraFollowTarget with its rig, m_CVC, and its aim"},
        {SceneFile, "BoxCollider: {size: [9, 2, 19.5], center: [0, 1, 0], isTrigger: true}",
         "BoxCollider: {size: [9, 2, 19.5], center: [0, 1, 0]}",
         "Yard/NoRiding: a riding area needs a trigger collider on its node"},
        {"tables/const.csv", "\"-1,0.05,25,180\"", "\"87,0.05,290,180\"",
         "MainPlayerInitPos puts the player at (87, 290), away from the yard's buildings"},
        {"tables/const.csv", "\"-1,0.05,25,180\"", "\"-27.5,0.05,12,180\"",
         "Bounds/West: MainPlayerInitPos puts the player at (-27.5, 12), inside this box"},
        // The truck road
        {SceneFile, "ParkingSpace_52, ParkingSpace_53]", "ParkingSpace_52]",
         "m_ParkingSpaces does not list Yard/ParkingSpace_53"},
        {"scene/yard_roads.yaml", "{name: Stop, turn: 270}", "{name: Stop, turn: 260}",
         "ParkingSpace_50/Bay/Stop: the point is turned 260 about y; it needs 270"},
        {"scene/yard_roads.yaml", "{name: Back, at: [-8, 0, 5]}", "{name: Back, at: [-8, 0, 5], turn: 90}",
         "Bay/Back: the point is turned 90 about y; it needs 0"},
        {"scene/yard_roads.yaml", "{name: BackEnd, at: [-3, 0, 0]", "{name: BackEnd, at: [-9, 0, 0]",
         "Bay/BackEnd: the back-end point lies at larger x and smaller z"},
        {"scene/yard_roads.yaml", "m_WaitOffset: [0, 0, -5]", "m_WaitOffset: [0, 0, -4]",
         "the waiting slots lie 5 apart towards -z"},
        {"scene/yard_roads.yaml", "{name: TruckEntry, at: [-21, 0, -70]}", "{name: TruckEntry, at: [-21, 0, -50]}",
         "TruckRoad/TruckEntry: the entry point lies behind the last waiting slot"},
        {"prefab/vehicles.yaml", "sensor: 2.65", "sensor: 2.8",
         "'Pre_SuperTruck': m_SensorLength 2.8 plus its rear overhang 2.3 reaches the truck ahead"},
        {"scene/yard_roads.yaml", "{name: Block, layer: 8,", "{name: Block, layer: 0,",
         "EntryBarrier/Block: a barrier's m_Obstacle is a solid box on layer 8"},
        {"scene/yard_roads.yaml", "size: [4.4, 1, 0.3], center: [0, 0.5, 0]",
         "size: [4.4, 1, 0.3], center: [0, 1.5, 0]",
         "EntryBarrier/Block: a barrier's block crosses the trucks' rays, at height 0.5"},
        {"scene/yard_roads.yaml", "detect: [-3.5, 7.5]", "detect: [-8, 3]",
         "EntryBarrier/Detect: the detection box misses where the barrier stops 'Pre_Truck'"},
        {"scene/yard_roads.yaml", "detect: [-3.5, 7.5]", "detect: [-1.2, 3.4]",
         "EntryBarrier/Detect: the entry barrier's detection box holds the first waiting slot"},
        {"scene/yard_roads.yaml", "          layer: 8\n          BoxCollider: {size: [3.2",
         "          BoxCollider: {size: [3.2", "Bay/Clearance: the bay's box is a solid BoxCollider on layer 8"},
        {"scene/yard_roads.yaml", "center: [-4.8, 0.5, 0.5]", "center: [-2, 0.5, 0.5]",
         "Bay/Clearance: the bay's box touches 'Pre_Truck' parked"},
        {"scene/yard_roads.yaml", "BoxCollider: {size: [3.2, 1, 4], center: [-4.8, 0.5, 0.5]}",
         "BoxCollider: {size: [12, 1, 4], center: [0, 0.5, 0.5]}",
         "Bay/Clearance: the bay's box touches 'Pre_Forklift' at its home"},
        // A bay's box stretched out over the lane, where the trucks drive past to the other bays.
        {"scene/yard_roads.yaml", "BoxCollider: {size: [3.2, 1, 4], center: [-4.8, 0.5, 0.5]}",
         "BoxCollider: {size: [8, 1, 4], center: [-7.2, 0.5, 0.5]}",
         "ParkingSpace_50/Bay/Clearance: the box on layer 8 lies on a truck's way"},
        // The forklift roads
        {"scene/yard_roads.yaml", "{name: TrashPoint, at: [-8.3, 0, 10.5]", "{name: TrashPoint, at: [-8.3, 0.2, 10.5]",
         "Points/TrashPoint: the forklift points lie level at one height, y = 0"},
        {"scene/yard_roads.yaml", "{name: Load31, at: [11.5, 0, 13]", "{name: Load30, at: [11.5, 0, 13]",
         "Loading/Factory1/Load30: another forklift point has this name"},
        {"scene/yard_roads.yaml", "      layer: 8\n      BoxCollider: {size: [2.8", "      BoxCollider: {size: [2.8",
         "ForkliftEnterRoad/ForkliftHome50: the waypoint needs a child \"Obstacle\": a TrafficObstacle with its solid "
         "box on layer 8"},
        {"scene/yard_roads.yaml", "{name: ForkliftHome51, use: RoadStop, at: [-5, 0, -2.5]}",
         "{name: ForkliftHome51, use: RoadStop, at: [-5, 0, -5.5]}",
         "ForkliftEnterRoad/ForkliftHome51: lies 1.5 from Yard/ForkliftRoads/ForkliftEnterRoad/ForkliftHome50, within "
         "a forklift's diagonal"},
        {"scene/yard_roads.yaml", "BoxCollider: {size: [2.8, 1.2, 2.8]", "BoxCollider: {size: [4.8, 1.2, 4.8]",
         "two forklifts would hold it at once"},
        {"scene/yard_roads.yaml", "{name: Stop, turn: 270}", "{name: Stop, at: [6, 0, 0], turn: 270}",
         "ParkingSpace_50/Bay/Stop: 'Pre_Truck' parked here lies on the forklift road "
         "Yard/ForkliftRoads/ForkliftEnterRoad"},
        // Forklifts 40 m long: the roads of about 130 m hold three of them.
        {"prefab/vehicles.yaml", "BoxCollider: {size: [1.2, 1.6, 2.0], center: [0, 0.8, 0.1]}",
         "BoxCollider: {size: [1.2, 1.6, 40], center: [0, 0.8, 0.1]}",
         "Yard/ForkliftRoads/ForkliftEnterRoad: the road is 134.2 long, too short for the 4 forklifts in a row"},
        {"scene/yard_roads.yaml", "{name: ForkliftHome50, use: RoadStop, at: [-2, 0, -7], turn: 270}",
         "{name: ForkliftHome50, use: RoadStop, at: [-21, 0, -30], turn: 270}",
         "ForkliftLeaveRoad/ForkliftHome50/Obstacle: the zone lies on a truck's way"},
        {"scene/yard_roads.yaml", "{name: Load30, at: [4, 0, 13], turn: 180}", "{name: Load30, at: [4, 0, 13]}",
         "Factory0/Load30: a loading point faces away from the road"},
        {"scene/yard_roads.yaml", "{name: Load30, use: RoadStop, at: [4, 0, 19], turn: 180}",
         "{name: Load30, use: RoadStop, at: [4, 0, 19]}",
         "ForkliftEnterRoad/Load30: both waypoints of a loading point face it"},
        {"scene/yard_roads.yaml", "{name: ForkliftHome$uid, at: [5, 0, 0], turn: 270}",
         "{name: ForkliftHome$uid, at: [5, 0, 0], turn: 90}",
         "ParkingSpace_50/ForkliftHome50: a forklift's home faces away from the road"},
        {"scene/yard_roads.yaml", "        - {name: TrashPoint, use: RoadStop, at: [-5, 0, 10.5]}\n", "",
         "ForkliftEnterRoad/ForkliftHome50: the enter road leads from the homes to the trash point",
         "        - {name: ForkliftHome50, use: RoadStop, at: [-5, 0, -7]}\n",
         "        - {name: TrashPoint, use: RoadStop, at: [-5, 0, -11.5]}\n"
         "        - {name: ForkliftHome50, use: RoadStop, at: [-5, 0, -7]}\n"},
        // The leave road starting at a home.
        {"scene/yard_roads.yaml", "        - {name: ForkliftHome50, use: RoadStop, at: [-2, 0, -7], turn: 270}\n", "",
         "ForkliftLeaveRoad/Load37: the leave road leads from the loading points to the homes",
         "        - {name: Load37, use: RoadStop, at: [9.8, 0, -11]}\n",
         "        - {name: ForkliftHome50, use: RoadStop, at: [-2, 0, -7], turn: 270}\n"
         "        - {name: Load37, use: RoadStop, at: [9.8, 0, -11]}\n"},
        {SceneFile, "uid: 30, index: 0", "uid: 30, index: 9", "Factory_30: child 9 of m_Factories holds no loading"},
        {SceneFile, "uid: 31, index: 1", "uid: 31, index: 0",
         "Yard/Factory_31: m_XTruckIndex 0 is taken by Yard/Factory_30"},
        {"scene/yard_roads.yaml",
         "  XTruckPathMgr: {m_EnterPath: ForkliftEnterRoad, m_LeavePath: ForkliftLeaveRoad, m_Factories: "
         "Points/Loading,\n"
         "                  m_TrashPoint: Points/TrashPoint}\n",
         "", "World2: the parking spaces need an XTruckPathMgr, or no forklift loads a truck"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Base::Format("{0}: \"{1}\" -> \"{2}\"", test.file, test.from, test.to));
        // Undoes the edits of the case before, so the cases do not depend on their order.
        Reset();
        // A failed assertion ends the whole test: when a text is gone from the content, the cases
        // after it are not run either.
        ASSERT_TRUE(Edit(test.file, test.from, test.to));
        // The second edit works on the result of the first, in the same file. Where two uids
        // change places, each text therefore also holds a name or an index: once uid 30 at index 0
        // has become 31, the second text asks for 31 at index 1 and does not catch it. Where a
        // road point moves, the first edit takes its line out and the second writes it in at its
        // new place.
        if (!test.alsoFrom.empty()) {
            ASSERT_TRUE(Edit(test.file, test.alsoFrom, test.alsoTo));
        }
        const std::string faults = SceneFaults();
        // An expectation and not an assertion, so a case that fails here does not stop the ones
        // after it.
        EXPECT_THAT(faults, HasSubstr(test.fault));
    }
}

} // namespace
} // namespace Pack
