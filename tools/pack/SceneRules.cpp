/*
 * Checks packed yard scenes against the game's CSV tables and reports each broken rule to the
 * diagnostics. CheckSceneRules reads the tables once and gives each scene that holds a building
 * controller its own Checker. The constructor measures the truck and forklift templates of the
 * whole build, and Run then walks the scene tree through the buildings, the guide tree, the
 * camera, the start, the truck road, the forklift roads and the queue lines. Checks report and go
 * on, giving up early only where a missing node leaves nothing to measure. Nodes are passed about
 * as indices, and a negative index means that a reference leads nowhere.
 */
#include "pack/SceneRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>

#include "base/Format.h"
#include "base/Parse.h"
#include "base/Text.h"
#include "engine/core/Registry.h"
#include "logic/BuildingDefine.h"
#include "pack/PackedTree.h"
#include "pack/tables/Csv.h"
#include "pack/tables/Engineers.h"
#include "world/QueryLayers.h"
#include "world/buildings/CarryInPos.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/vehicles/TruckEntity.h"

namespace Pack {
namespace {

using Engine::Data;
using Engine::Vec3;

// The order matters when a node carries several of these: Controller() returns the first match.
// The list also decides which scenes are checked at all, through HoldsBuildings, so a controller
// class left out here goes unseen by the building checks.
constexpr std::array<std::string_view, 10> ControllerClasses{
    "BuildingController", "CoinsFactoryController", "FactoryBuildingController", "FactoryBuildingController_Normal",
    "HomeBaseController", "HomeController",         "ModelBuildingController",   "ParkingSpaceController",
    "RawStoreController", "TrashCanController"};
// Either class satisfies a table row of the class Factory. ControllerOfScript can name only one of
// them, so CheckBuildings makes an exception for the other.
constexpr std::array<std::string_view, 2> FactoryClasses{"FactoryBuildingController",
                                                         "FactoryBuildingController_Normal"};
// The position counts: CheckFactoryPiles compares input pile 1 with the first entry and input pile
// 2 with the second, so the input records must stay in front and in this order.
constexpr std::array<std::string_view, 3> StoreRecords{
    Brell::BuildingDefine::IN_STORE_REC_1, Brell::BuildingDefine::IN_STORE_REC_2, Brell::BuildingDefine::OUT_STORE_REC};
// The controller that the building table's class of a building needs in the scene.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> ControllerOfScript{{
    {"Store", "RawStoreController"},
    {"Factory", "FactoryBuildingController_Normal"},
    {"ParkingSpace", "ParkingSpaceController"},
    {"ForkliftFactory", "HomeBaseController"},
    {"Deliciousness", "HomeBaseController"},
    {"Home", "HomeController"},
    {"TrashCan", "TrashCanController"},
    {"CoinsFactory", "CoinsFactoryController"},
}};
// The child of a forklift waypoint that carries its traffic zone; CheckNamesakes looks it up by
// this name.
constexpr std::string_view ObstacleChild = "Obstacle";
// What a bay's piles of money, and the coins factory's pile, are found by.
constexpr std::array<std::string_view, 2> BayPiles{"Point001", "Point002"};
constexpr std::string_view CoinsPile = "CurrencyArea";
// The first waiting point counts as a slot, so the last one lies nine spacings behind it: 9 * 5 =
// 45 along z.
constexpr int WaitingSlots = 10;
constexpr float WaitSpacing = 5;
// Carriers queue one metre apart: towards -z from a take-out point, towards +z from a hand-in point.
constexpr Vec3 OutLineStep(0, 0, -1);
constexpr Vec3 PutLineStep(0, 0, 1);
// The slack for comparing coordinates. It also serves as the shortest flat distance that still has
// a direction, and as the slack on the upward axis in CheckLevel.
constexpr float Tolerance = 1e-3f;
// The player stands about this high, and fits under anything higher.
constexpr float PlayerHeight = 2;
// The layers whose solid boxes push porters and engineers out; the traffic layer pushes no one.
constexpr std::array<int, 2> WorkerWalls{0, Brell::QueryLayers::Player};
// How far a worker reaches round the place where it stands, and so how close two workers may stand.
constexpr float WorkerRadius = 0.35f;

// The slack is absolute and does not grow with the values. A NaN is near nothing, so callers that
// test !Near report it.
bool Near(float a, float b)
{
    return std::abs(a - b) <= Tolerance;
}

bool YawIs(const PackedTree::Node& node, float yaw)
{
    const float difference = std::abs(node.yaw() - yaw);
    return difference <= 0.01f || std::abs(difference - 360) <= 0.01f;
}

// Leaves the height out, since roads, reaches and spacings are measured on the ground plane.
float FlatDistance(Vec3 a, Vec3 b)
{
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The comparisons are strict, so a point exactly on an edge is outside. Height plays no part;
// callers that care about it, such as CheckStart, test y themselves.
bool FlatInside(const Engine::Bounds& box, Vec3 point)
{
    return point.x > box.min.x && point.x < box.max.x && point.z > box.min.z && point.z < box.max.z;
}

// Boxes that merely share an edge do not overlap: x from 0 to 2 beside x from 2 to 4 passes, so
// zones may be laid edge to edge.
bool FlatOverlap(const Engine::Bounds& a, const Engine::Bounds& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.z < b.max.z && b.min.z < a.max.z;
}

// Whether the segment from `from` to `to` passes through the box.
bool SegmentHits(const Engine::Bounds& box, Vec3 from, Vec3 to)
{
    // The stretch of the segment that is inside the box on the axes seen so far, as fractions of
    // its length. Each axis narrows it. Going from x = 0 to 10 past a box from 4 to 6 leaves 0.4
    // to 0.6; if z then allows only 0.7 to 1, the stretch is empty and the segment misses.
    float enter = 0;
    float leave = 1;
    const Vec3 along = to - from;
    for (int axis = 0; axis < 3; ++axis) {
        // Along this axis the segment hardly moves, so dividing by its length would give huge or
        // undefined fractions. It is inside for its whole length or not at all. A segment of no
        // length takes this branch on each axis and hits when its point lies within the box.
        if (std::abs(along[axis]) < 1e-6f) {
            if (from[axis] <= box.min[axis] || from[axis] >= box.max[axis])
                return false;
            continue;
        }
        float near = (box.min[axis] - from[axis]) / along[axis];
        float far = (box.max[axis] - from[axis]) / along[axis];
        // A segment that runs towards smaller values meets the box's max side first.
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        // Equality counts as a miss, so a segment that only touches an edge or a corner does not
        // hit.
        if (enter >= leave)
            return false;
    }
    return true;
}

// Projects the point onto the segment and clamps the result to its ends. For a segment from (0, 0)
// to (10, 0), the point (13, 4) projects to 1.3, is clamped to the end and lies 5 away.
float FlatSegmentDistance(Vec3 point, Vec3 from, Vec3 to)
{
    const glm::vec2 p(point.x, point.z);
    const glm::vec2 a(from.x, from.z);
    const glm::vec2 b(to.x, to.z);
    const glm::vec2 along = b - a;
    // This is the squared length, which the projection below divides by. When both ends coincide
    // it is 0 and the result is the distance to that one point; the queue lines use this to
    // compare two places.
    const float length = glm::dot(along, along);
    const float t = length > 0 ? std::clamp(glm::dot(p - a, along) / length, 0.0f, 1.0f) : 0;
    return glm::length(p - (a + along * t));
}

// The source tables that the scene is checked against; only the building table is needed.
struct Tables {
    // A Checker dereferences `buildings`, so that one must be present. Without `upgrades` no
    // levels or stars add workers, without `constants` the start is not checked, and `roles`,
    // `steps` and `effects` count only when all three are there.
    std::optional<CsvTable> buildings, upgrades, constants, roles, steps, effects;
};

// A vehicle template's body box in its own space, and what its code needs of it.
struct Vehicle {
    std::string name;
    Engine::Bounds body;
    // How far ahead of its origin a truck senses, from m_SensorLength. Forklifts are stored with
    // 0.
    float sensor = 0;
};

// Checks one scene. It keeps references to the build, the scene, the tables and the diagnostics,
// so all of them must outlive it.
class Checker {
public:
    // Indexes the vehicle templates of all bundles, not just the scene's own, before any check
    // runs, because the road checks measure with m_Trucks and m_Forklifts. A truck template
    // without a body is therefore reported for each scene checked.
    Checker(const Build& build, const PackedAsset& scene, const Tables& tables, Diagnostics& diagnostics)
        : m_Build(build), m_Scene(scene), m_Tree(scene.data), m_Buildings(*tables.buildings),
          m_Upgrades(tables.upgrades), m_Constants(tables.constants), m_Tables(tables), m_Diagnostics(diagnostics)
    {
        for (const auto& [name, bundle] : build.bundles()) {
            for (const PackedAsset& asset : bundle.assets) {
                if (asset.kind == "Template")
                    IndexVehicle(asset);
            }
        }
    }

    // The checks hand each other no results; they share only what the constructor prepared. A
    // fault in one does not stop the next, so a single run reports problems from all areas.
    void Run()
    {
        CheckBuildings();
        CheckGuideTree();
        CheckCamera();
        CheckStart();
        CheckTruckRoad();
        CheckForkliftRoads();
        CheckQueueLines();
    }

private:
    // Reports and returns, so the caller decides whether to go on. A negative node puts the fault
    // on the scene as a whole, for things that are missing and have no node to point at; otherwise
    // the text starts with the node's path.
    void Fault(int node, std::string_view cause)
    {
        m_Diagnostics.Report(m_Scene.where, node < 0 ? Base::Format("{0}: {1}", m_Scene.name, cause)
                                                     : Base::Format("{0}: {1}", m_Tree.PathOf(node), cause));
    }

    // Takes a negative node and answers null, so the result of a Referred or Child lookup can be
    // passed straight in without a test between.
    const Data* Component(int node, std::string_view className) const
    {
        return node < 0 ? nullptr : PackedTree::Component(m_Tree.at(node), className);
    }

    const Data* Controller(int node) const
    {
        for (const std::string_view name : ControllerClasses) {
            if (const Data* found = Component(node, name))
                return found;
        }
        return nullptr;
    }

    // Only a template whose root carries TruckEntity or XTruckController counts as a vehicle. A
    // truck's body is the union of its solid boxes on layer Npc; a forklift's is the one box that
    // its controller names. A forklift whose box cannot be resolved is left out and adds nothing
    // to ForkliftDiagonal.
    void IndexVehicle(const PackedAsset& asset)
    {
        const PackedTree model(asset.data);
        if (model.size() == 0)
            return;
        if (const Data* truck = PackedTree::Component(model.at(0), "TruckEntity")) {
            Vehicle vehicle{asset.name, {}, (*truck)["fields"]["m_SensorLength"].Or(0.0f)};
            bool any = false;
            for (int index = 0; index < model.size(); ++index) {
                const PackedTree::Node& node = model.at(index);
                for (const Data& component : node.components->list()) {
                    // Triggers and boxes on other layers are no part of the body. Counting them
                    // would enlarge the truck and bring false overlaps at the bays.
                    if (component["class"].text() != "BoxCollider" || component["fields"]["isTrigger"].Or(false) ||
                        node.layer != Brell::QueryLayers::Npc)
                        continue;
                    const Engine::Bounds box = model.BoxBounds(index, component);
                    // The first box replaces the default bounds instead of being merged with them,
                    // so that the union holds nothing but real boxes.
                    vehicle.body =
                        any ? Engine::Bounds{glm::min(vehicle.body.min, box.min), glm::max(vehicle.body.max, box.max)}
                            : box;
                    any = true;
                }
            }
            // A truck without a body stays out of m_Trucks: the checks below would otherwise
            // measure with an empty box and pass or fail for no reason.
            if (any)
                m_Trucks.push_back(vehicle);
            else
                Fault(-1, Base::Format("'{0}': a truck's body is a solid BoxCollider on layer Npc, which it has not: "
                                       "barriers and the trucks behind would not stop at it",
                                       asset.name));
        }
        if (const Data* lift = PackedTree::Component(model.at(0), "XTruckController")) {
            const int body = model.Referred(*lift, "m_BoxCollider");
            const Data* box = body >= 0 ? model.ReferredComponent(*lift, "m_BoxCollider") : nullptr;
            if (box)
                m_Forklifts.push_back({asset.name, model.BoxBounds(body, *box), 0});
        }
    }

    // The bounds of a vehicle's body standing at a node, in the scene.
    static Engine::Bounds Placed(const Vehicle& vehicle, const PackedTree::Node& at)
    {
        // Takes only the position and the turn about y from the node; its tilt and scale are
        // ignored, so the body keeps the size it has in its template.
        const Engine::Mat4 pose = Engine::Compose(at.position(), Engine::FromEuler(Vec3(0, at.yaw(), 0)), Vec3(1));
        return vehicle.body.Transformed(pose);
    }

    // The most that a parameter of an upgrade group reaches; 0 without the group or the effect.
    long long MaxParam(long long group, std::string_view effect) const
    {
        // Picks the largest Param among the group's rows of this effect; it does not add them up.
        // Fractions are rounded up, so rows of 1.2 and 2.5 give 3. An unreadable Param counts as
        // 0, and the result is never negative.
        long long most = 0;
        if (!m_Upgrades || group == 0)
            return 0;
        for (const CsvRow& row : m_Upgrades->rows) {
            if (m_Upgrades->Cell(row, "GroupID") == std::to_string(group) &&
                m_Upgrades->Cell(row, "UpgradeType") == effect)
                most = std::max(most, static_cast<long long>(
                                          std::ceil(Base::Parse<double>(m_Upgrades->Cell(row, "Param")).value_or(0))));
        }
        return most;
    }

    // ---- Buildings

    void CheckBuildings()
    {
        // The nodes of each building's controllers by UID, in scene order. The loop over the table
        // rows below needs it complete, both to count the controllers of a building and to compare
        // positions of two buildings.
        std::map<long long, std::vector<int>> placed;
        for (int index = 0; index < m_Tree.size(); ++index) {
            const Data* controller = Controller(index);
            if (!controller)
                continue;
            const long long uid = (*controller)["fields"]["m_UID"].Or<long long>(0);
            placed[uid].push_back(index);
            // `row` may be null from here on. The fault is reported once, and the checks that need
            // the table are skipped while those on the node itself still run.
            const CsvRow* row = m_Buildings.FindRow(std::to_string(uid));
            if (!row)
                Fault(index, Base::Format("building {0} has no row in {1}", uid, m_Buildings.file));
            if (!Near(m_Tree.at(index).position().y, 0))
                Fault(index, "a building stands on the ground, at y = 0");
            // The reference must lead to a direct child of that name, since CheckMoneyPile looks
            // for its piles by name right below this node. A wrong but existing node is still used
            // by the checks that follow.
            const int active = m_Tree.Referred(*controller, "m_ActiveRoot");
            if (active < 0 || m_Tree.at(active).name != "ActiveRoot" || m_Tree.at(active).parent != index)
                Fault(index, "the building's m_ActiveRoot is its child \"ActiveRoot\"");
            if (m_Tree.Referred(*controller, "m_LockRoot") < 0)
                Fault(index, "the building needs its m_LockRoot, shown while it is locked");
            // The condition is written as a negated "greater than zero", so that a NaN size is
            // reported as well.
            if (const Engine::Rect area = (*controller)["fields"]["m_LockArea"].Or(Engine::Rect{});
                !(area.width > 0 && area.height > 0))
                Fault(index, "the building's m_LockArea needs a width and a depth: the lock's frame is laid over it");
            if (active >= 0)
                CheckUnderActiveRoot(*controller, active);
            // Stays empty without a row, which matches no entry of ControllerOfScript and leaves
            // CheckPatrol with a building that takes no engineers.
            const std::string_view script = row ? m_Buildings.Cell(*row, "Script") : std::string_view();
            // The projection compares only the first half of each pair. A class that is not in the
            // list asks for no particular controller.
            const auto wanted =
                std::ranges::find(ControllerOfScript, script, &std::pair<std::string_view, std::string_view>::first);
            if (wanted != ControllerOfScript.end() && !Component(index, wanted->second) &&
                !(script == "Factory" && Component(index, "FactoryBuildingController")))
                Fault(index, Base::Format("a building of the class {0} needs a {1}", script, wanted->second));
            const bool factory =
                std::ranges::any_of(FactoryClasses, [&](std::string_view name) { return Component(index, name); });
            for (const std::string_view field :
                 {"m_MainTrigger", "m_InTrigger", "m_OutTrigger", "m_EnterPoint", "m_ExitPoint"}) {
                // m_MainTrigger is asked of a controller only if its registered type declares that
                // field. The other four are asked of factories, and the triggers of raw stores: a
                // raw store thus needs m_InTrigger and m_OutTrigger but not m_EnterPoint or
                // m_ExitPoint.
                const Engine::ComponentType* type = m_Build.registry().components.Find((*controller)["class"].text());
                const bool needed = (field == "m_MainTrigger" && type && type->fields.Find(field)) ||
                                    (factory && field != "m_MainTrigger") ||
                                    (Component(index, "RawStoreController") && field.ends_with("Trigger"));
                if (needed && m_Tree.Referred(*controller, field) < 0)
                    Fault(index, Base::Format("the building needs its {0}", field));
            }
            if (Component(index, "HomeController")) {
                // The car trigger may be neither the building's root nor the node of its main
                // trigger. If m_MainTrigger is missing, its index is negative and cannot equal the
                // car trigger found.
                const int car = m_Tree.Referred(*controller, "m_CarTrigger");
                if (car < 0 || car == index || (active >= 0 && car == m_Tree.Referred(*controller, "m_MainTrigger")))
                    Fault(index, "the home needs its car trigger, m_CarTrigger, on a node of its own");
            }
            CheckPatrol(index, script);
            if (Component(index, "RawStoreController"))
                CheckRawStore(index, *controller, row);
            for (const std::string_view factory : FactoryClasses) {
                if (Component(index, factory))
                    CheckFactoryPiles(index, *controller, row);
            }
            if (const Data* space = Component(index, "ParkingSpaceController")) {
                for (const std::string_view pile : BayPiles)
                    CheckMoneyPile(index, active, pile);
                if (m_Tree.Referred(*space, "m_Area") < 0)
                    Fault(index, "a parking space needs its marker, m_Area, laid over its lock area");
            }
            if (Component(index, "CoinsFactoryController"))
                CheckMoneyPile(index, active, CoinsPile);
        }
        // Goes over each StoreMono of the scene, so that a pile with a mistyped record is found
        // even if no controller refers to it.
        for (const int index : m_Tree.NodesWith("StoreMono")) {
            const std::string_view record = (*Component(index, "StoreMono"))["fields"]["m_StoreRecName"].text();
            if (std::ranges::find(StoreRecords, record) == StoreRecords.end())
                Fault(index, Base::Format("\"{0}\" is no store record: In_Store_Rec_1, In_Store_Rec_2, Out_Store_Rec",
                                          record));
        }
        // Each building is unlocked in one pass over the scene: it comes after the building it needs.
        for (const CsvRow& row : m_Buildings.rows) {
            // The UID is the row's first cell. The building needs exactly one controller: none and
            // two are both reported, and the order check is then skipped, as there is no single
            // position to compare.
            const long long uid = Base::Parse<long long>(row.cells.front()).value_or(0);
            const auto at = placed.find(uid);
            if (at == placed.end() || at->second.size() != 1) {
                Fault(-1, Base::Format("building {0} of {1} needs one placed controller, not {2}", uid,
                                       m_Buildings.file, at == placed.end() ? 0 : at->second.size()));
                continue;
            }
            // Compares node indices, that is, scene order. A building at node 120 whose
            // pre-building is at node 300 is reported. A pre-building that is not placed is passed
            // over here; its own row, if it has one, reports it.
            const long long pre = Base::Parse<long long>(m_Buildings.Cell(row, "PreBuildingUID")).value_or(0);
            const auto before = placed.find(pre);
            if (pre > 0 && before != placed.end() && before->second.front() > at->second.front())
                Fault(at->second.front(), Base::Format("building {0} stands before its pre-building {1}", uid, pre));
        }
    }

    // Whether a building is open from the start: free, behind buildings that are all free.
    bool IsFreeAtStart(long long uid) const
    {
        // Follows PreBuildingUID from row to row until it reaches a building without one. The
        // number of passes is bounded by the number of rows, so pre-buildings that refer to each
        // other in a circle end in false instead of looping for ever. Free means an empty
        // UnlockCost cell: a written 0 counts as a cost. A UID without a row is not open.
        for (std::size_t depth = 0; depth <= m_Buildings.rows.size(); ++depth) {
            const CsvRow* row = m_Buildings.FindRow(std::to_string(uid));
            if (!row || !m_Buildings.Cell(*row, "UnlockCost").empty())
                return false;
            uid = Base::Parse<long long>(m_Buildings.Cell(*row, "PreBuildingUID")).value_or(0);
            if (uid <= 0)
                return true;
        }
        return false;
    }

    // The first task points the player at "GuideTree": one of the trees that a grove plants, rows and columns from its
    // root, in a store that is open from the start.
    void CheckGuideTree()
    {
        // An inactive node is treated like a missing one.
        const int guide = m_Tree.Find("GuideTree");
        if (guide < 0 || !m_Tree.IsActive(guide)) {
            Fault(-1, "the first task points at an active node \"GuideTree\", which is missing");
            return;
        }
        const Vec3 at = m_Tree.at(guide).position();
        for (const int grove : m_Tree.NodesWith("MineableGroupMgr")) {
            const Data& fields = (*Component(grove, "MineableGroupMgr"))["fields"];
            const float interval = fields["m_Interval"].Or(0.0f);
            // Allows for a tree shifted by up to m_PosOffset along x and z at once, which is
            // sqrt(2) times the offset, plus half a metre. An offset of 1 gives a reach of about
            // 1.91.
            const float reach = fields["m_PosOffset"].Or(0.0f) * std::numbers::sqrt2_v<float> + 0.5f;
            // Climbs from the grove to the raw store around it. If there is none, `store` ends
            // negative and the UID becomes 0.
            int store = grove;
            while (store >= 0 && !Component(store, "RawStoreController"))
                store = m_Tree.at(store).parent;
            const long long uid =
                store < 0 ? 0 : (*Component(store, "RawStoreController"))["fields"]["m_UID"].Or<long long>(0);
            for (int i = 0; i < fields["m_Row"].Or(0); ++i) {
                for (int j = 0; j < fields["m_Col"].Or(0); ++j) {
                    // Rows run along the grove's own x and columns along its own z, and the world
                    // matrix brings in its turn and scale. With an interval of 2, row 3 and column
                    // 1 stand at (6, 0, 2) before that.
                    const Vec3 tree(m_Tree.at(grove).world * Engine::Vec4(interval * static_cast<float>(i), 0,
                                                                          interval * static_cast<float>(j), 1));
                    // One matching tree of one open grove is enough, so the search ends without a
                    // fault.
                    if (FlatDistance(tree, at) <= reach && IsFreeAtStart(uid))
                        return;
                }
            }
        }
        Fault(guide, "the first task points at \"GuideTree\", which stands at no tree of a grove open from the start");
    }

    // An engineer walks between the points of the "WorkPathRoot" under its building, and arrives in three dimensions.
    // Stores, factories and the forklift factory take engineers, who need somewhere to walk.
    void CheckPatrol(int building, std::string_view script)
    {
        const bool staffed = script == "Store" || script == "Factory" || script == "ForkliftFactory";
        bool walkable = false;
        // A node's descendants follow it directly in the tree's order, so the loop ends at the
        // first node that is not under the building. A tree order without this property would make
        // it miss paths.
        for (int index = building + 1; index < m_Tree.size() && m_Tree.IsUnder(index, building); ++index) {
            if (m_Tree.at(index).name != Brell::GOCEngineerController::WorkPathRoot)
                continue;
            // One path with a point is enough, even if the building has several. The points'
            // height is checked for buildings that take no engineers too.
            walkable = walkable || !m_Tree.Children(index).empty();
            for (const int point : m_Tree.Children(index)) {
                if (!Near(m_Tree.at(point).position().y, 0))
                    Fault(point, "an engineer's patrol point lies on the ground, at y = 0");
            }
        }
        if (staffed && !walkable)
            Fault(building, Base::Format("a building of the class {0} needs a \"{1}\" with at least one point: its "
                                         "engineers walk there",
                                         script, Brell::GOCEngineerController::WorkPathRoot));
    }

    // "ActiveRoot" is hidden while the building is locked, and the piles and triggers with it: one elsewhere would
    // take goods or show a bubble for a building that is not bought. The home's car trigger stands apart.
    void CheckUnderActiveRoot(const Data& controller, int active)
    {
        // Collects what the controller refers to, whatever its class. Fields that lead nowhere are
        // negative and skipped below: this check is about where a part lies, not about whether it
        // is required.
        std::vector<int> parts = m_Tree.ReferredList(controller, "m_InStores");
        for (const std::string_view field :
             {"m_StoreMono", "m_OutStore", "m_MainTrigger", "m_InTrigger", "m_OutTrigger", "m_StoreTrigger"})
            parts.push_back(m_Tree.Referred(controller, field));
        for (const int part : parts) {
            if (part >= 0 && !m_Tree.IsUnder(part, active))
                Fault(part, "a building's piles and triggers lie under its \"ActiveRoot\", which is hidden while it is "
                            "locked");
        }
    }

    // `row` may be null for a building without a table row; the comparison of the trees with the
    // store's item is then left out.
    void CheckRawStore(int index, const Data& controller, const CsvRow* row)
    {
        for (const std::string_view field : {"m_InTrigger", "m_OutTrigger", "m_MainTrigger", "m_StoreTrigger"}) {
            if (m_Tree.Referred(controller, field) < 0)
                Fault(index, Base::Format("a raw store needs its {0}", field));
        }
        const int store = m_Tree.Referred(controller, "m_StoreMono");
        if (store >= 0) {
            const std::string_view record = (*Component(store, "StoreMono"))["fields"]["m_StoreRecName"].text();
            if (record != Brell::BuildingDefine::IN_STORE_REC_1)
                Fault(store, Base::Format("a raw store's pile shows {0}", Brell::BuildingDefine::IN_STORE_REC_1));
        } else {
            Fault(index, "a raw store needs its pile, m_StoreMono");
        }
        const int grove = m_Tree.Referred(controller, "m_MineableGroupMgr");
        if (grove < 0) {
            // Everything below reads the grove, so the check ends here.
            Fault(index, "a raw store needs its grove, m_MineableGroupMgr");
            return;
        }
        if (!m_Tree.Children(grove).empty())
            Fault(grove, "the grove plants its trees under its root, which has no children of its own");
        const std::string_view log = row ? m_Buildings.Cell(*row, "InStoreItem1") : std::string_view();
        const Data& trees = (*Component(grove, "MineableGroupMgr"))["fields"]["m_TreePrefabs"];
        if (trees.list().empty())
            Fault(grove, "the grove names no tree templates in m_TreePrefabs: nothing grows there");
        for (const Data& name : trees.list()) {
            // A template name that is not in the build gives an empty model. No TreeController is
            // found in it, and the tree then counts as giving nothing, which the comparison with
            // the store's item reports.
            const PackedAsset* tree = m_Build.FindPacked(name.text());
            const PackedTree model = tree ? PackedTree(tree->data) : PackedTree(Data());
            const Data* controllerOfTree =
                model.size() > 0 ? PackedTree::Component(model.at(0), "TreeController") : nullptr;
            const std::string_view gives =
                controllerOfTree ? (*controllerOfTree)["fields"]["m_OutputItemID"].text() : std::string_view();
            if (row && gives != log)
                Fault(grove, Base::Format("the tree '{0}' gives \"{1}\", but the store takes {2} (InStoreItem1): its "
                                          "hand-in queue would block",
                                          name.text(), gives, log));
        }
    }

    void CheckFactoryPiles(int index, const Data& controller, const CsvRow* row)
    {
        // The list keeps its places: an entry that leads nowhere stays in it as a negative index,
        // so the numbers of the piles remain those of m_InStores.
        const std::vector<int> inputs = m_Tree.ReferredList(controller, "m_InStores");
        if (inputs.empty() || inputs.size() > 2)
            Fault(index, "a factory has one or two input piles");
        // The factory makes something only once every input pile holds its share.
        const std::size_t wanted = row && m_Buildings.Cell(*row, "InStoreItem2").empty() ? 1 : 2;
        // Compares the counts only when the list holds one or two piles, since other sizes have
        // been reported above. `wanted` also comes out as 2 without a row, but the test of `row`
        // in front keeps that value from being used.
        if (row && !inputs.empty() && inputs.size() <= 2 && inputs.size() != wanted)
            Fault(index, Base::Format("its row in {0} names {1} input(s), so m_InStores names {1} pile(s), not {2}: "
                                      "a pile never filled stops the factory",
                                      m_Buildings.file, wanted, inputs.size()));
        for (std::size_t at = 0; at < inputs.size(); ++at) {
            // A pile that leads nowhere has no record, so it is reported as a mismatch, on the
            // building because there is no pile node to name.
            const std::string_view record =
                inputs[at] < 0
                    ? std::string_view()
                    : std::string_view((*Component(inputs[at], "StoreMono"))["fields"]["m_StoreRecName"].text());
            if (record != StoreRecords[at])
                Fault(inputs[at] < 0 ? index : inputs[at],
                      Base::Format("input pile {0} of a factory shows {1}", at + 1, StoreRecords[at]));
        }
        // A missing output pile and one with the wrong record give the same fault; only the node
        // it is reported on differs.
        const int out = m_Tree.Referred(controller, "m_OutStore");
        if (out < 0 ||
            (*Component(out, "StoreMono"))["fields"]["m_StoreRecName"].text() != Brell::BuildingDefine::OUT_STORE_REC)
            Fault(out < 0 ? index : out,
                  Base::Format("a factory's output pile shows {0}", Brell::BuildingDefine::OUT_STORE_REC));
    }

    // The code finds a money pile by its path and needs the pile, the trigger's listener and the trigger on one node.
    void CheckMoneyPile(int building, int active, std::string_view name)
    {
        // Looks only among the direct children of the active root. The test for a negative index
        // comes first because the collider count reads the node itself.
        const int pile = active < 0 ? -1 : m_Tree.Child(active, name);
        if (pile < 0 || !Component(pile, "ItemStackArea") || !Component(pile, "BuildingTrigger") ||
            PackedTree::Colliders(m_Tree.at(pile), true) < 1)
            Fault(building, Base::Format("\"ActiveRoot/{0}\" needs an ItemStackArea, a BuildingTrigger and a trigger "
                                         "collider on one node",
                                         name));
    }

    // The camera follows the player through its rig, and the task pointer moves its aim; riding areas are triggers.
    void CheckCamera()
    {
        // Only the first CameraFollowTarget of the scene is examined. A scene without one is
        // reported on the scene as a whole.
        const std::vector<int> targets = m_Tree.NodesWith("CameraFollowTarget");
        const Data* target = targets.empty() ? nullptr : Component(targets.front(), "CameraFollowTarget");
        if (!target || !m_Tree.ReferredComponent(*target, "m_CVC") || m_Tree.Referred(*target, "m_CustomAim") < 0)
            Fault(targets.empty() ? -1 : targets.front(),
                  "the yard needs a CameraFollowTarget with its rig, m_CVC, and its aim, m_CustomAim");
        if (m_Tree.NodesWith("FollowDriver").empty())
            Fault(-1, "the yard's camera needs a FollowDriver that follows the rig");
        for (const int area : m_Tree.NodesWith("ProhibitedRidingArea")) {
            if (PackedTree::Colliders(m_Tree.at(area), true) < 1)
                Fault(area, "a riding area needs a trigger collider on its node");
        }
    }

    // Where a new game puts the player: "x, y, z, turn" of the constant, among the buildings and in no solid box.
    void CheckStart()
    {
        // Without the table or the constant there is no position to judge, and the check is
        // skipped.
        const CsvRow* row = m_Constants ? m_Constants->FindRow("MainPlayerInitPos") : nullptr;
        if (!row)
            return;
        const std::string_view value = m_Constants->Cell(*row, "Value");
        const std::vector<std::string_view> parts = Base::Split(value, ',');
        // All four parts must be there, but only x and z must be readable: y falls back to 0, and
        // the turn is not parsed. "3, 0, 5" has three parts and is reported.
        const std::optional<float> x = parts.size() == 4 ? Base::Parse<float>(parts[0]) : std::nullopt;
        const float y = parts.size() == 4 ? Base::Parse<float>(parts[1]).value_or(0) : 0;
        const std::optional<float> z = parts.size() == 4 ? Base::Parse<float>(parts[2]) : std::nullopt;
        if (!x || !z) {
            Fault(-1, Base::Format("the constant MainPlayerInitPos \"{0}\" is not x, y, z and a turn", value));
            return;
        }
        const Vec3 start(*x, 0, *z);
        // Spans the positions of the building controllers, not their outlines. It starts out empty
        // so that the first position sets both corners; starting from a default box could pull its
        // corners into the yard.
        std::optional<Engine::Bounds> yard;
        for (int index = 0; index < m_Tree.size(); ++index) {
            if (!Controller(index))
                continue;
            const Vec3 at = m_Tree.at(index).position();
            if (yard)
                yard->Include(at);
            else
                yard = Engine::Bounds{at, at};
        }
        // How far beyond the outermost controllers the player may start. With controllers from x =
        // -20 to 30, a start between -30 and 40 passes.
        constexpr float Margin = 10;
        if (yard && !FlatInside({yard->min - Vec3(Margin), yard->max + Vec3(Margin)}, start))
            Fault(-1, Base::Format("MainPlayerInitPos puts the player at ({0}, {1}), away from the yard's buildings",
                                   *x, *z));
        for (int index = 0; index < m_Tree.size(); ++index) {
            for (const Data& component : m_Tree.at(index).components->list()) {
                if (component["class"].text() != "BoxCollider" || component["fields"]["isTrigger"].Or(false))
                    continue;
                // A box over the player's head, such as a roof or a sign, leaves the start free.
                const Engine::Bounds box = m_Tree.BoxBounds(index, component);
                // The player fills the height from y to y + 2. Starting at y = 0, a box from 0 to
                // 1 blocks, a roof from 2.5 up does not, and a floor whose top is at 0 does not
                // either.
                if (FlatInside(box, start) && box.min.y < y + PlayerHeight && box.max.y > y)
                    Fault(index,
                          Base::Format("MainPlayerInitPos puts the player at ({0}, {1}), inside this box", *x, *z));
            }
        }
    }

    // ---- The truck road

    void CheckTruckRoad()
    {
        // Only the first TruckPathMgr is used. A scene with neither a manager nor parking spaces
        // has no truck traffic and passes in silence.
        const std::vector<int> managers = m_Tree.NodesWith("TruckPathMgr");
        const std::vector<int> spaces = m_Tree.NodesWith("ParkingSpaceController");
        if (managers.empty()) {
            if (!spaces.empty())
                Fault(-1, "the parking spaces need a TruckPathMgr, or no truck comes");
            return;
        }
        const int road = managers.front();
        const Data& manager = *Component(road, "TruckPathMgr");
        // Checks that each parking space of the scene is in the manager's list. TruckLanes follows
        // this same list, so a space that is left out has no lane checked either.
        std::vector<int> listed = m_Tree.ReferredList(manager, "m_ParkingSpaces");
        for (const int space : spaces) {
            if (std::ranges::find(listed, space) == listed.end())
                Fault(road,
                      Base::Format("m_ParkingSpaces does not list {0}: no truck would go there", m_Tree.PathOf(space)));
        }
        const int wait = m_Tree.Referred(manager, "m_WaitPoint");
        const int enter = m_Tree.Referred(manager, "m_EnterPoint");
        if (wait < 0 || enter < 0 || m_Tree.Referred(manager, "m_LeavePoint") < 0 ||
            m_Tree.Referred(manager, "m_LeavePath") < 0) {
            Fault(road, "the truck road needs its entry, waiting, leave and exit points");
            return;
        }
        // An absent m_WaitOffset counts as the required value and passes.
        const Vec3 offset = manager["fields"]["m_WaitOffset"].Or(Vec3(0, 0, -WaitSpacing));
        if (!Near(offset.x, 0) || !Near(offset.y, 0) || !Near(offset.z, -WaitSpacing))
            Fault(road, Base::Format("the waiting slots lie {0} apart towards -z: m_WaitOffset is [0, 0, -{0}]",
                                     WaitSpacing));
        const Vec3 slot0 = m_Tree.at(wait).position();
        // With the first slot at z = 0 and an offset of -5, the last slot is at z = -45, and the
        // entry point must lie below that.
        const Vec3 last = slot0 + offset * static_cast<float>(WaitingSlots - 1);
        if (!(m_Tree.at(enter).position().z < last.z))
            Fault(enter,
                  Base::Format("the entry point lies behind the last waiting slot ({0}), or new trucks appear in "
                               "the line",
                               last.z));
        // A waiting truck's sensor would otherwise reach the tail of the one ahead, and it would never reach its slot.
        for (const Vehicle& truck : m_Trucks) {
            // How far the body reaches behind the truck's origin. The sensor is measured from the
            // origin too, so the two add up to what must fit between slots: a sensor of 1.5 and an
            // overhang of 3 pass with slots 5 apart, while 2 and 3 just reach and are reported.
            const float overhang = -truck.body.min.z;
            if (!(truck.sensor + overhang < std::abs(offset.z)))
                Fault(road,
                      Base::Format("'{0}': m_SensorLength {1} plus its rear overhang {2} reaches the truck ahead, "
                                   "{3} away",
                                   truck.name, truck.sensor, overhang, std::abs(offset.z)));
        }
        for (const int space : spaces)
            CheckBay(space);
        for (const int barrier : m_Tree.NodesWith("AutomaticBrake"))
            CheckBarrier(barrier, slot0);
        // Comes last because it needs the lanes; the returns above have ruled out a road without
        // its points, for which TruckLanes gives nothing.
        CheckLanesClear();
    }

    // A truck drives past its bay to the back point, reverses on a quarter ellipse to the back-end point and backs up
    // to the stop point; the ellipse meets both points only when the back-end point lies at larger x and smaller z.
    void CheckBay(int space)
    {
        const Data& controller = *Component(space, "ParkingSpaceController");
        const int bayNode = m_Tree.Referred(controller, "m_TruckPath");
        const Data* bay = Component(bayNode, "TruckPath");
        if (!bay || m_Tree.Referred(controller, "m_XTruckPoint") < 0) {
            Fault(space, "a parking space needs its m_TruckPath and m_XTruckPoint");
            return;
        }
        // All five references are needed before anything is measured, since the positions below
        // are read without further tests.
        const int stop = m_Tree.Referred(*bay, "m_StopPoint");
        const int back = m_Tree.Referred(*bay, "m_BackPoint");
        const int begin = m_Tree.Referred(*bay, "m_BackBeginPoint");
        const int end = m_Tree.Referred(*bay, "m_BackEndPoint");
        const int box = m_Tree.Referred(*bay, "m_BackObstacle");
        if (stop < 0 || back < 0 || begin < 0 || end < 0 || box < 0) {
            Fault(bayNode, "a bay needs its stop, back, back-begin and back-end points and its m_BackObstacle");
            return;
        }
        // A layout that passes, as (x, z): back point (0, 0), back-begin point (0, -4), back-end
        // point (3, -3) and stop point (8, -3). The back-end point lies on the +x and -z side of
        // the back point, and the stop point further along +x at the same z.
        const Vec3 s = m_Tree.at(stop).position();
        const Vec3 b = m_Tree.at(back).position();
        const Vec3 g = m_Tree.at(begin).position();
        const Vec3 e = m_Tree.at(end).position();
        if (!Near(g.x, b.x) || !(g.z < b.z))
            Fault(begin, "the back-begin point lies straight before the back point, at its x and smaller z");
        if (!(e.x > b.x) || !(e.z < b.z))
            Fault(end, "the back-end point lies at larger x and smaller z than the back point");
        if (!(s.x > e.x) || !Near(s.z, e.z))
            Fault(stop, "the stop point lies further +x than the back-end point, at its z");
        // The truck stands along +z at the back point and, having reversed towards +x, at 270
        // degrees at the other two. The turn of the back-begin point is not checked here, although
        // the overlap test below places the truck with it.
        for (const auto& [point, yaw] : {std::pair{back, 0.0f}, std::pair{end, 270.0f}, std::pair{stop, 270.0f}}) {
            if (!YawIs(m_Tree.at(point), yaw))
                Fault(point, Base::Format("the point is turned {0} about y; it needs {1}",
                                          std::round(m_Tree.at(point).yaw() * 100) / 100, yaw));
        }
        const Data* collider = m_Tree.ReferredComponent(*bay, "m_BackObstacle");
        // The box has to be a solid one on the traffic layer before its bounds are taken;
        // otherwise the check ends here.
        if (!collider || (*collider)["class"].text() != "BoxCollider" || (*collider)["fields"]["isTrigger"].Or(false) ||
            m_Tree.at(box).layer != Brell::QueryLayers::TrafficObstacle) {
            Fault(box, Base::Format("the bay's box is a solid BoxCollider on layer {0}",
                                    Brell::QueryLayers::TrafficObstacle));
            return;
        }
        const Engine::Bounds clearance = m_Tree.BoxBounds(box, *collider);
        const int home = m_Tree.Referred(controller, "m_XTruckPoint");
        // Tries each truck template, because their bodies differ in size. Both the parked pose and
        // the wait at the back-begin point must stay out of the box.
        for (const Vehicle& truck : m_Trucks) {
            if (FlatOverlap(clearance, Placed(truck, m_Tree.at(stop))) ||
                FlatOverlap(clearance, Placed(truck, m_Tree.at(begin))))
                Fault(box, Base::Format("the bay's box touches '{0}' parked or waiting at the back-begin point: the "
                                        "truck would wait for itself",
                                        truck.name));
        }
        for (const Vehicle& forklift : m_Forklifts) {
            if (FlatOverlap(clearance, Placed(forklift, m_Tree.at(home))))
                Fault(box, Base::Format("the bay's box touches '{0}' at its home", forklift.name));
        }
    }

    // A barrier's block stops the trucks' rays while it is closed; it opens for a truck inside its detection box.
    void CheckBarrier(int barrier, Vec3 slot0)
    {
        const Data& brake = *Component(barrier, "AutomaticBrake");
        const int block = m_Tree.Referred(brake, "m_Obstacle");
        // A missing m_Obstacle gives a negative node, for which Component answers null, so one
        // test covers a missing node, a missing box, a trigger and the wrong layer.
        const Data* solid = Component(block, "BoxCollider");
        if (!solid || (*solid)["fields"]["isTrigger"].Or(false) ||
            m_Tree.at(block).layer != Brell::QueryLayers::TrafficObstacle) {
            Fault(block < 0 ? barrier : block, Base::Format("a barrier's m_Obstacle is a solid box on layer {0}",
                                                            Brell::QueryLayers::TrafficObstacle));
            return;
        }
        const Engine::Bounds blocked = m_Tree.BoxBounds(block, *solid);
        // The rays run at one fixed height. A block that ends below it or begins above it would
        // let trucks drive through the closed barrier.
        if (!(blocked.min.y < Brell::TruckEntity::SensorHeight && blocked.max.y > Brell::TruckEntity::SensorHeight))
            Fault(block, Base::Format("a barrier's block crosses the trucks' rays, at height {0}",
                                      Brell::TruckEntity::SensorHeight));
        const int detectNode = m_Tree.Referred(brake, "m_TriggerCollider");
        const Data* detect = m_Tree.ReferredComponent(brake, "m_TriggerCollider");
        if (!detect) {
            Fault(barrier, "a barrier needs its detection box, m_TriggerCollider");
            return;
        }
        const Engine::Bounds area = m_Tree.BoxBounds(detectNode, *detect);
        // Trucks drive along the lane towards +z, so the ray meets the block's -z face.
        const Vec3 lane = m_Tree.at(barrier).position();
        for (const Vehicle& truck : m_Trucks) {
            // A truck halts with its origin one sensor length before the block. With the block's
            // face at z = 20 and a sensor of 3 it halts at z = 17, and that point must be inside
            // the detection box. It is tested for each truck, as their sensors differ.
            const Vec3 stopped(lane.x, 0, blocked.min.z - truck.sensor);
            if (!FlatInside(area, stopped))
                Fault(detectNode, Base::Format("the detection box misses where the barrier stops '{0}' (z = {1}): it "
                                               "would never open",
                                               truck.name, stopped.z));
        }
        // Only for the barrier marked m_IsEnter: the truck in the first waiting slot has to be
        // inside its box as well.
        if (brake["fields"]["m_IsEnter"].Or(false) && !FlatInside(area, slot0))
            Fault(detectNode, "the entry barrier's detection box holds the first waiting slot");
    }

    // ---- The forklift roads

    struct Roads {
        // The nodes of the two roads, whose children are the waypoints in driving order, and of
        // the trash point. The methods that take a Roads read these without testing them;
        // CheckForkliftRoads returns before calling them if one is negative.
        int enter = -1;
        int leave = -1;
        int trash = -1;
        std::vector<int> homes;
        // The loading points of all factories: the grandchildren of the node that m_Factories
        // names.
        std::vector<int> loading;
    };

    // Gathers the forklifts' homes, trash point and loading points, makes sure that their names
    // are unique, and only then runs the checks that look waypoints up by name. A name used twice
    // would let those compare the wrong nodes.
    void CheckForkliftRoads()
    {
        const std::vector<int> managers = m_Tree.NodesWith("XTruckPathMgr");
        if (managers.empty()) {
            if (!m_Tree.NodesWith("ParkingSpaceController").empty())
                Fault(-1, "the parking spaces need an XTruckPathMgr, or no forklift loads a truck");
            return;
        }
        const int at = managers.front();
        const Data& manager = *Component(at, "XTruckPathMgr");
        Roads roads{m_Tree.Referred(manager, "m_EnterPath"),
                    m_Tree.Referred(manager, "m_LeavePath"),
                    m_Tree.Referred(manager, "m_TrashPoint"),
                    {},
                    {}};
        const int factories = m_Tree.Referred(manager, "m_Factories");
        if (roads.enter < 0 || roads.leave < 0 || roads.trash < 0 || factories < 0) {
            Fault(at, "the forklift roads need m_EnterPath, m_LeavePath, m_Factories and m_TrashPoint");
            return;
        }
        for (const int space : m_Tree.NodesWith("ParkingSpaceController")) {
            if (const int home = m_Tree.Referred(*Component(space, "ParkingSpaceController"), "m_XTruckPoint");
                home >= 0)
                roads.homes.push_back(home);
        }
        // One group of loading points per factory; the factory's m_XTruckIndex is the position of
        // its group among these children.
        const std::vector<int> groups = m_Tree.Children(factories);
        for (const int group : groups) {
            for (const int point : m_Tree.Children(group))
                roads.loading.push_back(point);
        }
        std::map<long long, int> slotOwners;
        for (const std::string_view factory : FactoryClasses) {
            for (const int index : m_Tree.NodesWith(factory)) {
                const long long slot = (*Component(index, factory))["fields"]["m_XTruckIndex"].Or<long long>(-1);
                // The range is tested before the group is read. A factory without m_XTruckIndex
                // gets -1 and is reported here.
                if (slot < 0 || slot >= std::ssize(groups) || m_Tree.Children(groups[slot]).empty())
                    Fault(index,
                          Base::Format("child {0} of m_Factories holds no loading point for this factory", slot));
                // emplace keeps the first entry, so `owner` is the factory that took the index
                // first and the fault falls on the later one.
                if (const auto [owner, fresh] = slotOwners.emplace(slot, index); !fresh)
                    Fault(index, Base::Format("m_XTruckIndex {0} is taken by {1}: both factories would share their "
                                              "loading points",
                                              slot, m_Tree.PathOf(owner->second)));
            }
        }
        // Homes, trash point and loading points share one set of names, because Namesake searches
        // a road by name alone. The views in the set point at the names held by m_Tree, which
        // outlives them.
        std::vector<int> points = roads.homes;
        points.push_back(roads.trash);
        points.insert(points.end(), roads.loading.begin(), roads.loading.end());
        std::set<std::string_view> names;
        for (const int point : points) {
            if (!names.insert(m_Tree.at(point).name).second)
                Fault(point, "another forklift point has this name: routes are found by name");
        }
        // Names must be unique within each road only. The same name on both roads is expected, as
        // homes and loading points need a waypoint on each.
        for (const int road : {roads.enter, roads.leave}) {
            std::set<std::string_view> onRoad;
            for (const int waypoint : m_Tree.Children(road)) {
                if (!onRoad.insert(m_Tree.at(waypoint).name).second)
                    Fault(waypoint, "another waypoint of this road has this name");
            }
        }
        CheckNamesakes(roads);
        CheckLevel(roads, points);
        CheckSpacing(roads, points);
        CheckRoom(roads);
        CheckZones();
    }

    // Every forklift may be on one road at once, as when all head for the same factory or all drive home: each road
    // is long enough for all of them in a row, a forklift's diagonal each.
    void CheckRoom(const Roads& roads)
    {
        // Adds up the flat distances between neighbouring waypoints. Three forklifts with a
        // diagonal of 2.5 need a road of at least 7.5. The number of forklifts is taken from the
        // homes, one each, and a road with fewer than two waypoints has length 0.
        const float diagonal = ForkliftDiagonal();
        const auto forklifts = static_cast<float>(roads.homes.size());
        for (const int road : {roads.enter, roads.leave}) {
            const std::vector<int> waypoints = m_Tree.Children(road);
            float length = 0;
            // Written as i + 1 < size because size - 1 would wrap round to a huge number for an
            // empty road.
            for (std::size_t i = 0; i + 1 < waypoints.size(); ++i)
                length += FlatDistance(m_Tree.at(waypoints[i]).position(), m_Tree.at(waypoints[i + 1]).position());
            if (length < forklifts * diagonal)
                Fault(road, Base::Format("the road is {0} long, too short for the {1} forklifts in a row ({2} each)",
                                         length, roads.homes.size(), diagonal));
        }
    }

    // The waypoint of a road that has the same name as a point, or a negative index if there is
    // none. This shared name is the link between a point and the road.
    int Namesake(int road, int point) const { return m_Tree.Child(road, m_Tree.at(point).name); }

    // The place of the point's waypoint along the road, counted from 0. Without a namesake the
    // result is the number of waypoints, beyond any real place, so callers comparing homes and
    // loading points test Namesake first.
    int Order(int road, int point) const
    {
        const int namesake = Namesake(road, point);
        const std::vector<int> children = m_Tree.Children(road);
        return static_cast<int>(std::ranges::find(children, namesake) - children.begin());
    }

    void CheckNamesakes(const Roads& roads)
    {
        // Finds the waypoint of a point and checks its traffic zone. Only a missing waypoint gives
        // -1: one with a faulty zone is still returned, so its direction can be checked in the
        // same run.
        const auto need = [&](int road, int point) {
            const int namesake = Namesake(road, point);
            if (namesake < 0) {
                Fault(point, Base::Format("{0} has no waypoint of this name", m_Tree.at(road).name));
                return -1;
            }
            const int zone = m_Tree.Child(namesake, ObstacleChild);
            const Data* obstacle = Component(zone, "TrafficObstacle");
            const Data* box = obstacle ? m_Tree.ReferredComponent(*obstacle, "m_BoxCollider") : nullptr;
            // The order of the tests matters: once `box` is known to be there, `obstacle` and
            // `zone` are too, and the later tests may read them. The collider must be on the
            // zone's own node, not somewhere else that the component points to.
            if (!box || m_Tree.Referred(*obstacle, "m_BoxCollider") != zone ||
                (*box)["fields"]["isTrigger"].Or(false) ||
                m_Tree.at(zone).layer != Brell::QueryLayers::TrafficObstacle || !m_Tree.IsUnitScale(zone))
                Fault(namesake, Base::Format("the waypoint needs a child \"{0}\": a TrafficObstacle with its solid box "
                                             "on layer {1}, at scale 1",
                                             ObstacleChild, Brell::QueryLayers::TrafficObstacle));
            return namesake;
        };
        // A forklift backs out of a home or a loading point onto the road, and drives forward to the next.
        const auto faces = [&](int from, Vec3 to) {
            // True when the target lies less than 45 degrees to either side of straight ahead,
            // seen from above. At 30 degrees the cosine is 0.87, above the limit of 0.71; at 60
            // degrees it is 0.5 and fails. A target at the same spot has no direction and counts
            // as not faced.
            const Vec3 way = to - m_Tree.at(from).position();
            const float length = glm::length(glm::vec2(way.x, way.z));
            const Vec3 ahead = m_Tree.at(from).forward();
            return length > Tolerance && (ahead.x * way.x + ahead.z * way.z) / length > std::cos(glm::radians(45.0f));
        };
        for (const int home : roads.homes) {
            const int enter = need(roads.enter, home);
            need(roads.leave, home);
            if (enter < 0)
                continue;
            // Facing is the fault here, the opposite of the waypoint tests: a forklift that looks
            // at the road from its home could not reverse onto it.
            if (faces(home, m_Tree.at(enter).position()))
                Fault(home, "a forklift's home faces away from the road: forklifts reverse out of it");
            const std::vector<int> road = m_Tree.Children(roads.enter);
            // `enter` was found among this road's children, so adding one stays within the range
            // or reaches its end. The last waypoint has no next one and so no direction to check.
            const auto next = std::ranges::find(road, enter) + 1;
            if (next != road.end() && !faces(enter, m_Tree.at(*next).position()))
                Fault(enter, "a home's waypoint on the enter road faces along the road");
        }
        need(roads.enter, roads.trash);
        // Each loading point is tested against both roads. Its waypoint must look at it, so the
        // forklift can drive in, while the point itself must look away from the waypoint.
        for (const int point : roads.loading) {
            for (const int road : {roads.enter, roads.leave}) {
                const int namesake = need(road, point);
                if (namesake >= 0 && !faces(namesake, m_Tree.at(point).position()))
                    Fault(namesake, "both waypoints of a loading point face it");
                if (namesake >= 0 && faces(point, m_Tree.at(namesake).position()))
                    Fault(point, "a loading point faces away from the road: forklifts reverse out of it");
            }
        }
        // Routes are cut out of a road from one name to the next: homes, trash, loading points on the way in, loading
        // points and homes on the way out.
        const int trash = Order(roads.enter, roads.trash);
        // An enter road that passes runs home 1, home 2, trash, loading 1, loading 2; a leave road
        // runs loading 1, loading 2, home 1, home 2. Points without a waypoint are skipped, as
        // `need` has reported them.
        for (const int home : roads.homes) {
            if (Namesake(roads.enter, home) >= 0 && Order(roads.enter, home) > trash)
                Fault(Namesake(roads.enter, home), "the enter road leads from the homes to the trash point");
            for (const int point : roads.loading) {
                if (Namesake(roads.leave, home) >= 0 && Namesake(roads.leave, point) >= 0 &&
                    Order(roads.leave, point) > Order(roads.leave, home))
                    Fault(Namesake(roads.leave, point), "the leave road leads from the loading points to the homes");
            }
        }
        for (const int point : roads.loading) {
            if (Namesake(roads.enter, point) >= 0 && Order(roads.enter, point) < trash)
                Fault(Namesake(roads.enter, point), "the enter road leads from the trash point to the loading points");
        }
    }

    // A forklift turns until it is level with its next point: points at other heights or tilted never end the turn.
    void CheckLevel(const Roads& roads, std::vector<int> points)
    {
        // The waypoints are added to this method's own copy of the list, so the caller's `points`
        // stays as it was for CheckSpacing.
        for (const int road : {roads.enter, roads.leave}) {
            for (const int waypoint : m_Tree.Children(road))
                points.push_back(waypoint);
        }
        // The first point sets the height for all others. The list is never empty, because it
        // holds the trash point at least.
        const float height = m_Tree.at(points.front()).position().y;
        for (const int point : points) {
            // The second column of the world matrix is the node's own up axis; normalizing takes
            // out its scale. The limit of 0.999 allows a tilt of roughly 2.5 degrees.
            const Vec3 up = glm::normalize(Vec3(m_Tree.at(point).world[1]));
            if (!Near(m_Tree.at(point).position().y, height) || up.y < 1 - Tolerance)
                Fault(point, Base::Format("the forklift points lie level at one height, y = {0}", height));
        }
    }

    // Forklifts at neighbouring points would touch, and hold each other up, if these lay closer than a forklift's
    // diagonal.
    void CheckSpacing(const Roads& roads, std::vector<int> points)
    {
        // Compares each pair once, across homes, trash, loading points and the waypoints of both
        // roads, so two roads that run too close are found too. The fault goes to the later point
        // of the pair. A distance equal to the diagonal already counts as too close.
        const float diagonal = ForkliftDiagonal();
        for (const int road : {roads.enter, roads.leave}) {
            for (const int waypoint : m_Tree.Children(road))
                points.push_back(waypoint);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                const float apart = FlatDistance(m_Tree.at(points[i]).position(), m_Tree.at(points[j]).position());
                if (apart <= diagonal)
                    Fault(points[j], Base::Format("lies {0} from {1}, within a forklift's diagonal ({2})", apart,
                                                  m_Tree.PathOf(points[i]), diagonal));
            }
        }
    }

    // The path of a truck's rays, from the entry past the waiting line into each bay and out along the leave path.
    std::vector<std::pair<Vec3, Vec3>> TruckLanes() const
    {
        // Gives no lanes at all if the manager or one of its four points is missing;
        // CheckTruckRoad reports that. The points are lifted to the height of the sensors, so
        // boxes wholly below or above the rays do not count as hit.
        std::vector<std::pair<Vec3, Vec3>> lanes;
        const std::vector<int> managers = m_Tree.NodesWith("TruckPathMgr");
        if (managers.empty())
            return lanes;
        const Data& manager = *Component(managers.front(), "TruckPathMgr");
        const auto at = [&](int node) {
            return m_Tree.at(node).position() + Vec3(0, Brell::TruckEntity::SensorHeight, 0);
        };
        const int enter = m_Tree.Referred(manager, "m_EnterPoint");
        const int wait = m_Tree.Referred(manager, "m_WaitPoint");
        const int leave = m_Tree.Referred(manager, "m_LeavePath");
        const int exit = m_Tree.Referred(manager, "m_LeavePoint");
        if (enter < 0 || wait < 0 || leave < 0 || exit < 0)
            return lanes;
        lanes.emplace_back(at(enter), at(wait));
        std::vector<int> out = m_Tree.Children(leave);
        // The exit point closes the leave path: waypoints A and B with the exit give the stretches
        // A to B and B to the exit.
        out.push_back(exit);
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            lanes.emplace_back(at(out[i]), at(out[i + 1]));
        for (const int space : m_Tree.ReferredList(manager, "m_ParkingSpaces")) {
            const Data* bay =
                space < 0 ? nullptr
                          : Component(m_Tree.Referred(*Component(space, "ParkingSpaceController"), "m_TruckPath"),
                                      "TruckPath");
            if (!bay)
                continue;
            const int begin = m_Tree.Referred(*bay, "m_BackBeginPoint");
            const int back = m_Tree.Referred(*bay, "m_BackPoint");
            if (begin < 0 || back < 0)
                continue;
            // Three stretches per bay: waiting point to back-begin, on to the back point, and from
            // there to the start of the leave path. The reversing curve to the stop point is not
            // among them.
            lanes.emplace_back(at(wait), at(begin));
            lanes.emplace_back(at(begin), at(back));
            if (!out.empty())
                lanes.emplace_back(at(back), at(out.front()));
        }
        return lanes;
    }

    void CheckZones()
    {
        // Each zone as the node of its TrafficObstacle with the bounds of the box that it names.
        // All zones of the scene are taken, whether or not they belong to a waypoint.
        std::vector<std::pair<int, Engine::Bounds>> zones;
        for (const int index : m_Tree.NodesWith("TrafficObstacle")) {
            const Data* box = m_Tree.ReferredComponent(*Component(index, "TrafficObstacle"), "m_BoxCollider");
            if (box)
                zones.emplace_back(
                    index,
                    m_Tree.BoxBounds(m_Tree.Referred(*Component(index, "TrafficObstacle"), "m_BoxCollider"), *box));
        }
        for (std::size_t i = 0; i < zones.size(); ++i) {
            for (std::size_t j = i + 1; j < zones.size(); ++j) {
                if (FlatOverlap(zones[i].second, zones[j].second))
                    Fault(zones[j].first, Base::Format("the zone overlaps {0}: two forklifts would hold it at once",
                                                       m_Tree.PathOf(zones[i].first)));
            }
        }
        // A parked truck holds a zone for good, and a forklift cannot pass one that stands within half a forklift of
        // its road.
        const float margin = ForkliftDiagonal() / 2;
        const std::vector<std::tuple<int, Vec3, Vec3>> stretches = RoadStretches();
        for (const int space : m_Tree.NodesWith("ParkingSpaceController")) {
            const Data* bay =
                Component(m_Tree.Referred(*Component(space, "ParkingSpaceController"), "m_TruckPath"), "TruckPath");
            const int stop = bay ? m_Tree.Referred(*bay, "m_StopPoint") : -1;
            for (const Vehicle& truck : m_Trucks) {
                if (stop < 0)
                    continue;
                const Engine::Bounds body = Placed(truck, m_Tree.at(stop));
                for (const auto& [index, bounds] : zones) {
                    if (FlatOverlap(bounds, body))
                        Fault(index,
                              Base::Format("the zone lies under '{0}' parked at {1}", truck.name, m_Tree.PathOf(stop)));
                }
                // Growing the body by half a diagonal lets a plain segment test tell whether a
                // forklift driving along the road would touch it. The large growth in y takes
                // height out of the question.
                const Engine::Bounds reach{body.min - Vec3(margin, 1e3f, margin),
                                           body.max + Vec3(margin, 1e3f, margin)};
                // The first stretch that is hit is enough; each truck template gives at most one
                // such fault per bay.
                const auto road = std::ranges::find_if(stretches, [&](const auto& stretch) {
                    return SegmentHits(reach, std::get<1>(stretch), std::get<2>(stretch));
                });
                if (road != stretches.end())
                    Fault(stop, Base::Format("'{0}' parked here lies on the forklift road {1}", truck.name,
                                             m_Tree.PathOf(std::get<0>(*road))));
            }
        }
        const std::vector<std::pair<Vec3, Vec3>> lanes = TruckLanes();
        for (const auto& zone : zones) {
            if (std::ranges::any_of(
                    lanes, [&](const auto& lane) { return SegmentHits(zone.second, lane.first, lane.second); }))
                Fault(zone.first, "the zone lies on a truck's way: the trucks' rays would stop at it");
        }
    }

    // A truck drives straight from the first waiting slot to each back-begin point, and from each back point to the
    // leave path, and stops for any solid box on the layers its rays see; only the barriers' blocks, which open for
    // it, may lie there. The zones are checked with the forklift roads.
    void CheckLanesClear()
    {
        // The nodes of the barriers' blocks. A barrier without one adds a negative index, which
        // equals no node.
        std::set<int> barriers;
        for (const int barrier : m_Tree.NodesWith("AutomaticBrake"))
            barriers.insert(m_Tree.Referred(*Component(barrier, "AutomaticBrake"), "m_Obstacle"));
        const std::vector<std::pair<Vec3, Vec3>> lanes = TruckLanes();
        for (int index = 0; index < m_Tree.size(); ++index) {
            // Boxes on other layers are not seen by the trucks' rays and may stand on the lane.
            const int layer = m_Tree.at(index).layer;
            if (barriers.contains(index) || Component(index, "TrafficObstacle") ||
                (layer != Brell::QueryLayers::TrafficObstacle && layer != Brell::QueryLayers::Npc &&
                 layer != Brell::QueryLayers::Player))
                continue;
            for (const Data& component : m_Tree.at(index).components->list()) {
                if (component["class"].text() != "BoxCollider" || component["fields"]["isTrigger"].Or(false))
                    continue;
                const Engine::Bounds box = m_Tree.BoxBounds(index, component);
                if (std::ranges::any_of(lanes,
                                        [&](const auto& lane) { return SegmentHits(box, lane.first, lane.second); }))
                    Fault(index, Base::Format("the box on layer {0} lies on a truck's way: the trucks' rays would stop "
                                              "at it for good",
                                              layer));
            }
        }
    }

    // ---- Queue lines

    // The stretches between the waypoints of each forklift road, with the road.
    std::vector<std::tuple<int, Vec3, Vec3>> RoadStretches() const
    {
        // A road of n waypoints gives n - 1 stretches, and one with fewer than two gives none.
        // Unlike the road checks, which use the first manager, this goes over all of them.
        std::vector<std::tuple<int, Vec3, Vec3>> stretches;
        for (const int manager : m_Tree.NodesWith("XTruckPathMgr")) {
            for (const std::string_view field : {"m_EnterPath", "m_LeavePath"}) {
                const int road = m_Tree.Referred(*Component(manager, "XTruckPathMgr"), field);
                const std::vector<int> waypoints = road < 0 ? std::vector<int>() : m_Tree.Children(road);
                for (std::size_t i = 0; i + 1 < waypoints.size(); ++i)
                    stretches.emplace_back(road, m_Tree.at(waypoints[i]).position(),
                                           m_Tree.at(waypoints[i + 1]).position());
            }
        }
        return stretches;
    }

    float ForkliftDiagonal() const
    {
        // The largest diagonal of all forklift templates on the ground plane, so that distances
        // fit the biggest one however it is turned. A body of 1.5 by 2 gives 2.5. Without
        // forklifts it is 0, and the checks built on it then ask for no room.
        float diagonal = 0;
        for (const Vehicle& forklift : m_Forklifts)
            diagonal = std::max(diagonal, glm::length(glm::vec2(forklift.body.size().x, forklift.body.size().z)));
        return diagonal;
    }

    // The most workers that a building may have: from its levels, its stars and the best engineer of its type.
    long long MostWorkers(const CsvRow& row) const
    {
        // The result is the worst case, as it sets how long the queues can grow: the best level,
        // the best star and the best engineer add up, so 2, 1 and 1 give 4 workers. Cells that
        // hold no number count as 0, and MaxParam gives 0 for group 0.
        const auto number = [&](std::string_view column) {
            return Base::Parse<long long>(m_Buildings.Cell(row, column)).value_or(0);
        };
        const long long engineer = m_Tables.roles && m_Tables.steps && m_Tables.effects
                                       ? MostFromEngineer(*m_Tables.roles, *m_Tables.steps, *m_Tables.effects,
                                                          number("UID"), number("LimitEngineerTyps"), 1003)
                                       : 0;
        return MaxParam(number("LvUpgradeID"), "1003") + MaxParam(number("StarUpgradeID"), "1003") + engineer;
    }

    // Adds up the workers of all factories in the table that use the item, since each may send its
    // whole staff to the same line. A factory that takes the item as both inputs is counted once.
    long long TakersOf(std::string_view item) const
    {
        long long takers = 0;
        for (const CsvRow& row : m_Buildings.rows) {
            if (m_Buildings.Cell(row, "Script") == "Factory" &&
                (m_Buildings.Cell(row, "InStoreItem1") == item || m_Buildings.Cell(row, "InStoreItem2") == item))
                takers += MostWorkers(row);
        }
        return takers;
    }

    // A porter walks straight from the take-out spot of the building that gives its factory an input to its factory's
    // hand-in spot, and back.
    void CheckPorterWalks(const std::function<std::optional<int>(Vec3, Vec3)>& wallOnWay)
    {
        // The take-out spot of each building in the scene, by what it gives.
        std::multimap<std::string, int, std::less<>> givers;
        // This first pass must finish before the second, because a factory may stand in the scene
        // before the building that supplies it. The map's transparent comparison allows lookups by
        // string_view without building a string.
        for (int index = 0; index < m_Tree.size(); ++index) {
            const Data* controller = Controller(index);
            const CsvRow* row =
                controller ? m_Buildings.FindRow(std::to_string((*controller)["fields"]["m_UID"].Or<long long>(0)))
                           : nullptr;
            if (!row)
                continue;
            // A raw store hands out the same item that it takes in, hence InStoreItem1, at its
            // m_OutTrigger; a factory hands out its OutStoreItem at its m_ExitPoint.
            if (Component(index, "RawStoreController"))
                givers.emplace(m_Buildings.Cell(*row, "InStoreItem1"), m_Tree.Referred(*controller, "m_OutTrigger"));
            else if (IsFactory(index))
                givers.emplace(m_Buildings.Cell(*row, "OutStoreItem"), m_Tree.Referred(*controller, "m_ExitPoint"));
        }
        for (int index = 0; index < m_Tree.size(); ++index) {
            const Data* controller = IsFactory(index) ? Controller(index) : nullptr;
            const CsvRow* row =
                controller ? m_Buildings.FindRow(std::to_string((*controller)["fields"]["m_UID"].Or<long long>(0)))
                           : nullptr;
            const int home = controller ? m_Tree.Referred(*controller, "m_EnterPoint") : -1;
            if (!row || home < 0)
                continue;
            for (const std::string_view column : {"InStoreItem1", "InStoreItem2"}) {
                // If several buildings give the item, the way from each of them is checked. Those
                // without a take-out spot were stored as negative and are skipped.
                const auto [first, last] = givers.equal_range(m_Buildings.Cell(*row, column));
                for (auto giver = first; giver != last; ++giver) {
                    if (giver->second < 0)
                        continue;
                    if (const std::optional<int> wall =
                            wallOnWay(m_Tree.at(giver->second).position(), m_Tree.at(home).position()))
                        Fault(home, Base::Format("a porter walks straight from {0} to here through {1}",
                                                 m_Tree.PathOf(giver->second), m_Tree.PathOf(*wall)));
                }
            }
        }
    }

    bool IsFactory(int node) const
    {
        return std::ranges::any_of(FactoryClasses, [&](std::string_view name) { return Component(node, name); });
    }

    // Workers walk straight to their place in the line, and engineers from point to point: no solid box, such as a
    // traffic zone, and no forklift road may lie there.
    void CheckQueueLines()
    {
        // Solid boxes that a worker would stand in, such as a traffic zone; a box over a worker's head leaves the spot
        // free. Of them, porters and engineers are pushed out of those on the layers that push workers.
        std::vector<std::pair<int, Engine::Bounds>> blocks;
        // A subset of `blocks`: the boxes that stop a worker on the move, while `blocks` holds all
        // that a worker must not stand in.
        std::vector<std::pair<int, Engine::Bounds>> walls;
        for (int index = 0; index < m_Tree.size(); ++index) {
            for (const Data& component : m_Tree.at(index).components->list()) {
                if (component["class"].text() != "BoxCollider" || component["fields"]["isTrigger"].Or(false))
                    continue;
                const Engine::Bounds box = m_Tree.BoxBounds(index, component);
                // Keeps only boxes that reach into the height between 0 and 2, where a worker's
                // body is.
                if (box.min.y >= PlayerHeight || box.max.y <= 0)
                    continue;
                blocks.emplace_back(index, box);
                if (std::ranges::find(WorkerWalls, m_Tree.at(index).layer) != WorkerWalls.end())
                    walls.emplace_back(index, box);
            }
        }
        // The wall that a worker walking straight from one place to another would run into.
        const auto wallOnWay = [&](Vec3 from, Vec3 to) -> std::optional<int> {
            // Each wall is stretched to y from -1 to 1 and the walk laid at y = 0, so that only
            // the ground plan decides. The worker is taken as a point here, without its radius, so
            // a way that passes close beside a wall is accepted.
            for (const auto& [index, box] : walls) {
                const Engine::Bounds column{Vec3(box.min.x, -1, box.min.z), Vec3(box.max.x, 1, box.max.z)};
                if (SegmentHits(column, Vec3(from.x, 0, from.z), Vec3(to.x, 0, to.z)))
                    return index;
            }
            return std::nullopt;
        };
        // What a worker there would be in the way of: a solid box that its body reaches into (or, for a worker who
        // only sets off from there, that holds the place itself), or a forklift road where it stands.
        const auto inTheWay = [&](Vec3 place, bool stands) -> std::optional<std::string> {
            // Someone who stands needs the radius on each side, so the boxes are grown by it. For
            // someone who only sets off the growth is 0, and the road test below is left out as
            // well.
            const Vec3 reach(stands ? WorkerRadius : 0, 0, stands ? WorkerRadius : 0);
            for (const auto& [index, box] : blocks) {
                if (FlatInside({box.min - reach, box.max + reach}, place))
                    return m_Tree.PathOf(index);
            }
            for (const auto& [road, from, to] : RoadStretches()) {
                if (stands && FlatSegmentDistance(place, from, to) < ForkliftDiagonal() / 2)
                    return Base::Format("the forklift road {0}", m_Tree.PathOf(road));
            }
            return std::nullopt;
        };
        // Every place of every line at its longest, to keep the lines apart.
        std::vector<std::pair<int, Vec3>> places;
        // Checks a straight queue from its head outwards, first against boxes and roads, then
        // against the lines laid earlier. The first obstacle ends the check, and that line is not
        // added to `places`, so later lines are not compared with it.
        const auto line = [&](int head, Vec3 step, long long length, std::string_view what) {
            if (head < 0)
                return;
            for (long long spot = 0; spot < length; ++spot) {
                // Spot 0 is the head itself. With the head at z = 10 and a step of -1, spot 3 lies
                // at z = 7 and is reported as place 4.
                const Vec3 place = m_Tree.at(head).position() + step * static_cast<float>(spot);
                if (const std::optional<std::string> blocked = inTheWay(place, true)) {
                    Fault(head, Base::Format("place {0} of the {1} line lies in {2}", spot + 1, what, *blocked));
                    return;
                }
                for (const auto& [other, at] : places) {
                    // Two workers of radius 0.35 touch when they are less than 0.7 apart. Lines
                    // that start at the same node are not compared with each other.
                    if (other != head && FlatSegmentDistance(place, at, at) < 2 * WorkerRadius) {
                        Fault(head, Base::Format("place {0} of the {1} line lies in the line of {2}", spot + 1, what,
                                                 m_Tree.PathOf(other)));
                        return;
                    }
                }
            }
            // The places are added only once the whole line has passed. Each pair of lines is thus
            // compared once, when the later of the two is laid.
            for (long long spot = 0; spot < length; ++spot)
                places.emplace_back(head, m_Tree.at(head).position() + step * static_cast<float>(spot));
        };
        // Workers numbered from 1 hand in, or start, side by side: the first two at the spot, then a pair a metre
        // further out along x on either side. Lumberjacks stand there to hand in; porters only set off from there.
        const auto sideBySide = [&](int head, long long workers, bool stand) {
            if (head < 0)
                return;
            // PairedCarryInPos is called with numbers from 1, as the workers are counted. Only the
            // first blocked spot is reported, since those further out along x often fail for the
            // same reason.
            for (int worker = 1; worker <= workers; ++worker) {
                const Vec3 place = Brell::PairedCarryInPos(m_Tree.at(head).position(), worker);
                if (const std::optional<std::string> blocked = inTheWay(place, stand)) {
                    Fault(head, Base::Format("the hand-in spot of worker {0}, at x = {1}, lies in {2}: the workers "
                                             "stand side by side along x",
                                             worker, place.x, *blocked));
                    return;
                }
            }
        };
        for (int index = 0; index < m_Tree.size(); ++index) {
            if (m_Tree.at(index).name != Brell::GOCEngineerController::WorkPathRoot)
                continue;
            const std::vector<int> points = m_Tree.Children(index);
            for (std::size_t at = 0; at < points.size(); ++at) {
                const int point = points[at];
                if (const std::optional<std::string> blocked = inTheWay(m_Tree.at(point).position(), true))
                    Fault(point, Base::Format("an engineer's patrol point lies in {0}", *blocked));
                // The engineer walks round the points in their order.
                const int next = points[(at + 1) % points.size()];
                // The last point leads back to the first: three points give the walks 1 to 2, 2 to
                // 3 and 3 to 1. A single point is its own next one, and no walk is tested.
                if (const std::optional<int> wall =
                        next == point ? std::nullopt
                                      : wallOnWay(m_Tree.at(point).position(), m_Tree.at(next).position()))
                    Fault(point, Base::Format("an engineer walks straight from here to {0} through {1}",
                                              m_Tree.at(next).name, m_Tree.PathOf(*wall)));
            }
        }
        CheckPorterWalks(wallOnWay);
        for (int index = 0; index < m_Tree.size(); ++index) {
            const Data* controller = Controller(index);
            const CsvRow* row =
                controller ? m_Buildings.FindRow(std::to_string((*controller)["fields"]["m_UID"].Or<long long>(0)))
                           : nullptr;
            if (!row)
                continue;
            // The take-out line is as long as all factories that use the store's item can make it,
            // whereas the hand-in spots are counted by the store's own workers.
            if (const Data* store = Component(index, "RawStoreController")) {
                line(m_Tree.Referred(*store, "m_OutTrigger"), OutLineStep,
                     TakersOf(m_Buildings.Cell(*row, "InStoreItem1")), "take-out");
                sideBySide(m_Tree.Referred(*store, "m_InTrigger"), MostWorkers(*row), true);
            }
            for (const std::string_view factory : FactoryClasses) {
                // Both lines of a factory go through `line`, so they are also kept apart from the
                // lines of other buildings. The same workers set off side by side from
                // m_EnterPoint, which is tested without their radius.
                if (const Data* found = Component(index, factory)) {
                    // The forklift that loads there takes a place in the line too, though it waits on its road.
                    const bool loaded = (*found)["fields"]["m_XTruckIndex"].Or<long long>(-1) >= 0;
                    line(m_Tree.Referred(*found, "m_ExitPoint"), OutLineStep,
                         TakersOf(m_Buildings.Cell(*row, "OutStoreItem")) + (loaded ? 1 : 0), "take-out");
                    line(m_Tree.Referred(*found, "m_EnterPoint"), PutLineStep, MostWorkers(*row), "hand-in");
                    sideBySide(m_Tree.Referred(*found, "m_EnterPoint"), MostWorkers(*row), false);
                }
            }
        }
    }

    const Build& m_Build;
    const PackedAsset& m_Scene;
    // Built from the scene's data once; all node indices in this class refer to it.
    const PackedTree m_Tree;
    const CsvTable& m_Buildings;
    // This and m_Constants refer to members of the Tables behind m_Tables, and each may hold no
    // table.
    const std::optional<CsvTable>& m_Upgrades;
    const std::optional<CsvTable>& m_Constants;
    const Tables& m_Tables;
    Diagnostics& m_Diagnostics;
    // Both lists are filled by the constructor and only read afterwards. If they are empty, the
    // checks that go through the vehicles have nothing to compare and pass.
    std::vector<Vehicle> m_Trucks;
    std::vector<Vehicle> m_Forklifts;
};

// Keeps the rules away from scenes without buildings, such as a menu: there each row of the
// building table would be reported as not placed.
bool HoldsBuildings(const PackedAsset& scene)
{
    const PackedTree tree(scene.data);
    return std::ranges::any_of(ControllerClasses, [&](std::string_view name) { return tree.FindComponent(name); });
}

} // namespace

// Does nothing, and reports nothing, when there is no table directory or no building table, so a
// build without the source tables still goes through. Each scene gets a fresh Checker, while the
// tables are read once and shared.
void CheckSceneRules(const Build& build, const std::filesystem::path& tables, Diagnostics& diagnostics)
{
    if (tables.empty() || !std::filesystem::is_directory(tables))
        return;
    // The tables fill the members of Tables in the order of their declaration. All six have the
    // same type, so a swapped pair would still build and check the scene against the wrong table.
    const Tables read{ReadCsvTable(tables, "building"),     ReadCsvTable(tables, "building_upgrade"),
                      ReadCsvTable(tables, "const"),        ReadCsvTable(tables, "role"),
                      ReadCsvTable(tables, "role_upgrade"), ReadCsvTable(tables, "role_special_effect")};
    // The Checker's constructor dereferences this table, so it must not be reached without it. The
    // other five may be missing.
    if (!read.buildings)
        return;
    for (const auto& [name, bundle] : build.bundles()) {
        for (const PackedAsset& asset : bundle.assets) {
            if (asset.kind == "Scene" && HoldsBuildings(asset))
                Checker(build, asset, read, diagnostics).Run();
        }
    }
}

} // namespace Pack
