/*
 * Checks that the packed assets fit what the game's code and its tables expect of them, and
 * reports what does not fit without changing the build. CheckTableAssets starts one Checker, whose
 * Run first tests the names and models that the code uses, then reads the tables and tests the
 * assets their rows name. Existence and shape are tested apart: IsAsset finds a missing name,
 * while the checks that open a model through Load pass over one that is not there, so that one
 * cause is not reported twice. The checks go on after a fault, so one run can list many.
 */
#include "pack/TableAssets.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/Format.h"
#include "base/Text.h"
#include "engine/assets/Asset.h"
#include "engine/render/Mesh.h"
#include "logic/AvatarModule.h"
#include "logic/EngineerModule.h"
#include "pack/PackedTree.h"
#include "pack/tables/Csv.h"
#include "shell/audio/AudioModule.h"
#include "world/buildings/BuildingController.h"
#include "world/roles/GOCMainPlayerController.h"
#include "world/roles/GOCRoleChopTrigger.h"
#include "world/vehicles/TruckEntity.h"

namespace Pack {
namespace {

using Engine::Data;

// Role types of the role table.
enum RoleType { MainPlayer = 1, Lumberjack, Porter, Forklift, Truck, SuperTruck, Engineer };

// Compared with the `layer` of model nodes: the main player's colliders belong on the first, those
// of the other walking roles, the forklift's root and the trucks' bodies on the second.
constexpr int PlayerLayer = 3;
constexpr int NpcLayer = 7;

// Walking roles are driven by their action host; these model-side hosts would drive them twice.
constexpr std::array<std::string_view, 3> ModelHosts{"RoleBaseController", "RoleWorkerController", "XTruckController"};

// What the code loads by name, beside what the tables name.
struct Named {
    std::string_view name;
    std::string_view kind;
};
// The size must match the list: a larger one would leave empty entries at the end, which Run would
// look up as assets. Names taken from the game's headers follow a change there; those written out
// here must be changed by hand.
constexpr std::array<Named, 14> CodeAssets{{
    {Brell::GOCRoleTools::ToolsPrefab, "Template"},
    {Brell::AvatarModule::RideModel, "Template"},
    {"Pre_LockFrame", "Template"},
    {"Pre_UnlockNeedItems", "Template"},
    {"Pre_BuildingArea", "Template"},
    {"Pre_MoneyBag001", "Template"},
    {Brell::AudioID::AUDIO_PRIZE, "AudioClip"},
    {Brell::AudioID::AUDIO_MACHINE1, "AudioClip"},
    {Brell::AudioID::AUDIO_CHOP, "AudioClip"},
    {Brell::AudioID::AUDIO_TREE_FALL, "AudioClip"},
    {Brell::AudioID::BGM, "AudioClip"},
    {Brell::AudioID::BTN, "AudioClip"},
    {Brell::HomeController::TrialIcon, "Sprite"},
    {Brell::HomeController::TrialTitleImage, "Sprite"},
}};

// Meshes read nothing else when they load.
class NoAssets final : public Engine::AssetSource {
public:
    // Only a reference is kept, so the registry must outlive this object. ModelBounds makes one
    // for the length of a call.
    explicit NoAssets(const Engine::Registry& registry) : m_Registry(registry) {}
    const Engine::Registry& registry() const override { return m_Registry; }
    std::shared_ptr<Engine::Asset> Find(std::string_view) override { return nullptr; }

private:
    const Engine::Registry& m_Registry;
};

// How a fault names an asset class.
std::string_view Word(std::string_view kind)
{
    // A kind without a word of its own, such as "BoneMask", is returned as it came, so the result
    // must not outlive the argument's text.
    return kind == "AudioClip" ? "sound" : kind == "Template" ? "template" : kind == "Sprite" ? "sprite" : kind;
}

bool HasCollider(const PackedTree::Node& node)
{
    // The flag chooses what is counted: false for solid colliders, true for triggers. Both count
    // here, so a model that "must have no collider" may not hold a trigger either.
    return PackedTree::Colliders(node, false) + PackedTree::Colliders(node, true) > 0;
}

// Keeps references to the build and the diagnostics for one Run and holds no other state, so the
// checks don't depend on each other's results. Templates are opened again by each check that needs
// them.
class Checker {
public:
    Checker(const Build& build, Diagnostics& diagnostics) : m_Build(build), m_Diagnostics(diagnostics) {}

    void Run(const std::filesystem::path& tables)
    {
        for (const Named& named : CodeAssets) {
            if (!IsAsset(named.name, named.kind))
                m_Diagnostics.Report({"content", 0}, Base::Format("the game loads the {0} '{1}', which is missing",
                                                                  Word(named.kind), named.name));
        }
        // The engineers' type badges and quality frames.
        for (int kind = 1; kind <= 4; ++kind) {
            // There are three type badges but four quality frames: for 4 the type name is left
            // empty, and the test below passes over empty names.
            for (const std::string_view sprite :
                 {kind <= 3 ? Brell::EngineerHelper::GetEngineerTypeIcon(kind) : std::string_view(),
                  Brell::EngineerHelper::GetEngineerQualityIcon(kind)}) {
                if (!sprite.empty() && !IsAsset(sprite, "Sprite"))
                    m_Diagnostics.Report({"content", 0},
                                         Base::Format("the game loads the sprite '{0}', which is missing", sprite));
            }
        }
        CheckRideModel();
        CheckBuildingArea();
        CheckCodeModels();
        CheckTrees();
        if (const std::optional<CsvTable> items = ReadCsvTable(tables, "item"))
            CheckItems(*items);
        if (const std::optional<CsvTable> roles = ReadCsvTable(tables, "role"))
            CheckRoles(*roles);
        // The log check needs two tables at once: the building rows tell which items the stores
        // hold, and the item rows name their models. Without either table it is left out.
        if (const std::optional<CsvTable> buildings = ReadCsvTable(tables, "building")) {
            CheckBuildings(*buildings);
            if (const std::optional<CsvTable> items = ReadCsvTable(tables, "item"))
                CheckLogs(*items, *buildings);
        }
        if (const std::optional<CsvTable> language = ReadCsvTable(tables, "language"))
            CheckScreenKeys(*language);
        // The icons of the effects and of the shop's goods.
        for (const auto& [name, columns] :
             {std::pair<std::string_view, std::array<std::string_view, 2>>{"prop", {"PropIcon", "UpgradePropIcon"}},
              {"shop_good", {"GoodBg", "GoodIcon"}}}) {
            // A table that could not be read gives an empty list of rows, so `*table` below is
            // reached only when there is a table.
            const std::optional<CsvTable> table = ReadCsvTable(tables, name);
            for (const CsvRow& row : table ? table->rows : std::vector<CsvRow>()) {
                for (const std::string_view column : columns)
                    NeedAsset(*table, row, column, "Sprite");
            }
        }
    }

private:
    // Both name and kind must match: a template's name in a sprite column counts as missing.
    bool IsAsset(std::string_view name, std::string_view kind) const
    {
        const AssetEntry* entry = m_Build.FindAsset(name);
        return entry && entry->kind == kind;
    }

    // Gives nothing for an unknown name and also for an asset that is not a template. Callers
    // treat both as "nothing to check", so the name itself has to be tested elsewhere.
    std::optional<PackedTree> Load(std::string_view name) const
    {
        const PackedAsset* asset = m_Build.FindPacked(name);
        if (!asset || asset->kind != "Template")
            return std::nullopt;
        return PackedTree(asset->data);
    }

    // For faults that a table's author can mend: it points to the row and begins with the column.
    // Faults of a template itself go through Report.
    void Fault(const CsvTable& table, const CsvRow& row, std::string_view column, std::string_view cause)
    {
        m_Diagnostics.Report({table.file, row.row}, Base::Format("{0}: {1}", column, cause));
    }

    // A cell that names an asset of that kind, or nothing when `optional`.
    void NeedAsset(const CsvTable& table, const CsvRow& row, std::string_view column, std::string_view kind,
                   bool optional = false)
    {
        // `optional` forgives only an empty cell; a name that is filled in must still exist and be
        // of the right kind.
        const std::string_view name = table.Cell(row, column);
        if ((!optional || !name.empty()) && !IsAsset(name, kind))
            Fault(table, row, column, Base::Format("there is no {0} named '{1}'", Word(kind), name));
    }

    // The keys that the templates' labels look up; the table's rules check that each has every language.
    void CheckScreenKeys(const CsvTable& language)
    {
        // Goes through all bundles, since labels may sit in any template or scene; the other kinds
        // are skipped before their data is opened as a tree.
        for (const auto& [bundleName, bundle] : m_Build.bundles()) {
            for (const PackedAsset& asset : bundle.assets) {
                if (asset.kind != "Template" && asset.kind != "Scene")
                    continue;
                const PackedTree tree(asset.data);
                // NodesWith gives only nodes that carry a Localizer, which is why the component is
                // used below without a null test.
                for (const int node : tree.NodesWith("Localizer")) {
                    const std::string_view key =
                        (*PackedTree::Component(tree.at(node), "Localizer"))["fields"]["m_Key"].text();
                    // An empty key is no fault. The fault is placed at the template or scene and
                    // not in the language table, because the label names the key.
                    if (!key.empty() && !language.FindRow(key))
                        m_Diagnostics.Report(asset.where,
                                             Base::Format("'{0}': {1} names the language key '{2}', which {3} lacks",
                                                          asset.name, tree.PathOf(node), key, language.file));
                }
            }
        }
    }

    // The box around a template's meshes, in its own space; nothing when it draws none.
    std::optional<Engine::Bounds> ModelBounds(std::string_view name) const
    {
        const std::optional<PackedTree> model = Load(name);
        std::optional<Engine::Bounds> bounds;
        NoAssets source(m_Build.registry());
        // Testing `model` in the loop's condition makes a missing template end with no bounds, the
        // same answer as for a template without meshes.
        for (int index = 0; model && index < model->size(); ++index) {
            const Data* renderer = PackedTree::Component(model->at(index), "MeshRenderer");
            // Only meshes found in this build are measured; a renderer whose mesh name leads to no
            // packed Mesh adds nothing to the box.
            const PackedAsset* mesh = renderer ? m_Build.FindPacked((*renderer)["fields"]["mesh"].text()) : nullptr;
            if (!mesh || mesh->kind != "Mesh")
                continue;
            Engine::Mesh loaded;
            loaded.FromData(mesh->data, source);
            // The mesh's box is in the mesh's own space, so it is moved by its node before it
            // joins the others. A shift or scale on a node therefore counts in the measured size.
            const Engine::Bounds placed = loaded.bounds().Transformed(model->at(index).world);
            if (bounds)
                bounds->Include(placed);
            else
                bounds = placed;
        }
        return bounds;
    }

    // The frame laid over a building's lock area is scaled to it from a flat unit square about its pivot.
    void CheckBuildingArea()
    {
        const std::optional<Engine::Bounds> area = ModelBounds("Pre_BuildingArea");
        if (!area)
            return;
        const Engine::Vec3 size = area->size();
        const Engine::Vec3 centre = area->center();
        // Width and depth may differ from 1 by 0.02: 1.01 passes and 1.03 does not. The centre may
        // be off by as much along x and z, while its height is not tested.
        if (std::abs(size.x - 1) > 0.02f || std::abs(size.z - 1) > 0.02f || size.y > 0.05f ||
            std::abs(centre.x) > 0.02f || std::abs(centre.z) > 0.02f)
            Report("Pre_BuildingArea", Base::Format("is flat, 1 by 1, about its pivot; it measures {0} by {1} by {2}",
                                                    size.x, size.y, size.z));
    }

    // Logs are stacked and carried as lying along x, about 1 long and 0.2 thick.
    void CheckLogs(const CsvTable& items, const CsvTable& buildings)
    {
        for (const CsvRow& building : buildings.rows) {
            // Only buildings with the script "Store" have their item taken as a log. Other
            // buildings, and a store whose item has no row, give null and are passed over.
            const CsvRow* item = buildings.Cell(building, "Script") == "Store"
                                     ? items.FindRow(buildings.Cell(building, "InStoreItem1"))
                                     : nullptr;
            const std::optional<Engine::Bounds> log =
                item ? ModelBounds(items.Cell(*item, "PrefabName")) : std::nullopt;
            // Tested before the model is needed, so that an item without a tool is reported even
            // when its model can't be measured.
            if (item && items.Cell(*item, "NeedTools").empty())
                Fault(items, *item, "NeedTools", "a log names the tool that chops it, a child of Pre_Tools");
            if (!log)
                continue;
            const Engine::Vec3 size = log->size();
            // The ranges also catch a wrong direction: a log lying along z measures 0.2 by 0.2 by
            // 1 and fails on x, although its shape is right.
            if (size.x < 0.7f || size.x > 1.3f || size.y < 0.1f || size.y > 0.35f || size.z < 0.1f || size.z > 0.35f)
                Fault(items, *item, "PrefabName",
                      Base::Format("a log lies along x, about 1 by 0.2 by 0.2; {0} measures {1} by {2} by {3}",
                                   items.Cell(*item, "PrefabName"), size.x, size.y, size.z));
        }
    }

    void CheckRideModel()
    {
        const std::string_view name = Brell::AvatarModule::RideModel;
        const std::optional<PackedTree> ride = Load(name);
        if (!ride)
            return;
        // Load has just found this name, so the lookup can't give null here.
        const Location where = m_Build.FindPacked(name)->where;
        if (ride->Find("SitPoint") < 0)
            m_Diagnostics.Report(where, Base::Format("'{0}' needs a node \"SitPoint\" for its rider", name));
        // Counted over all nodes of the model, not only its root, and triggers count too.
        if (ride->CountNodes(HasCollider) > 0)
            m_Diagnostics.Report(where, Base::Format("'{0}' must have no collider: the rider's own serves", name));
    }

    void Report(std::string_view model, std::string_view cause)
    {
        const PackedAsset* asset = m_Build.FindPacked(model);
        m_Diagnostics.Report(asset ? asset->where : Location{"content", 0}, Base::Format("'{0}' {1}", model, cause));
    }

    // The lock's frame and the cash box are walked into; their roots hold the trigger and the component that hears it.
    void CheckCodeModels()
    {
        for (const auto& [name, component] :
             {std::pair<std::string_view, std::string_view>{"Pre_LockFrame", "BuildingTrigger"},
              {"Pre_MoneyBag001", "CashBoxController"}}) {
            // Only node 0, the root, is tested: a trigger or component further down does not
            // satisfy the rule. A missing template is passed over, as both names are in
            // CodeAssets.
            const std::optional<PackedTree> model = Load(name);
            if (model && model->size() > 0 &&
                (!PackedTree::Component(model->at(0), component) || PackedTree::Colliders(model->at(0), true) < 1))
                Report(name, Base::Format("needs a {0} and a trigger collider on its root", component));
        }
        // The lock area scales the frame from a unit square about its pivot, and its trigger with it.
        const std::optional<PackedTree> frame = Load("Pre_LockFrame");
        for (const Data& box : frame && frame->size() > 0 ? frame->at(0).components->list() : Data::List()) {
            // Solid boxes and other components are skipped; a box without an `isTrigger` field
            // counts as solid.
            if (box["class"].text() != "BoxCollider" || !box["fields"]["isTrigger"].Or(false))
                continue;
            const Engine::Bounds bounds = frame->BoxBounds(0, box);
            const Engine::Vec3 size = bounds.size();
            // The same 0.02 margin as for the building area, but the trigger's height is left
            // free, since only x and z are compared.
            if (std::abs(size.x - 1) > 0.02f || std::abs(size.z - 1) > 0.02f || std::abs(bounds.center().x) > 0.02f ||
                std::abs(bounds.center().z) > 0.02f)
                Report("Pre_LockFrame",
                       Base::Format("needs its trigger 1 by 1 about its pivot, which the lock area scales; it measures "
                                    "{0} by {1}",
                                    size.x, size.z));
        }
    }

    // Every template with a tree's controller: the standing part and the log each with a solid collider of their own,
    // the log with the workers' spot as its first child, a stump, both effects, and no collider on root or stump.
    void CheckTrees()
    {
        for (const auto& [bundleName, bundle] : m_Build.bundles()) {
            for (const PackedAsset& asset : bundle.assets) {
                if (asset.kind != "Template")
                    continue;
                const PackedTree model(asset.data);
                // Trees are found by the controller on their root, not by name, so a new tree
                // template is checked without being listed anywhere.
                const Data* tree = model.size() > 0 ? PackedTree::Component(model.at(0), "TreeController") : nullptr;
                if (!tree)
                    continue;
                // Referred turns a field that names a node into that node's index, and a negative
                // number means that it leads to none.
                const int stand = model.Referred(*tree, "m_StandRoot");
                const int log = model.Referred(*tree, "m_FallRoot");
                const int stump = model.Referred(*tree, "m_StumpRoot");
                const auto solid = [](const PackedTree::Node& node) { return PackedTree::Colliders(node, false) > 0; };
                // The three parts must be above 0 because index 0 is the root itself; the effects
                // need only be found. The tests form a chain because the later ones use these
                // indices, so a tree gets one fault at a time. The last one looks for the log's
                // first child right behind the log: with the log at 4, node 5 must have 4 as its
                // parent.
                if (stand <= 0 || log <= 0 || stump <= 0 || model.Referred(*tree, "m_PsShake") < 0 ||
                    model.Referred(*tree, "m_PsDown") < 0)
                    Report(asset.name, "needs its standing part, log, stump and both effects");
                else if (!model.AnyUnder(stand, solid) || !model.AnyUnder(log, solid))
                    Report(asset.name, "needs a solid collider on its standing part and on its log");
                else if (HasCollider(model.at(0)) || model.AnyUnder(stump, HasCollider))
                    Report(asset.name, "must have no collider on its root or its stump");
                else if (log + 1 >= model.size() || model.at(log + 1).parent != log)
                    Report(asset.name, "needs a first child of its log, where workers dig");
            }
        }
    }

    void CheckItems(const CsvTable& items)
    {
        // Loaded once for all rows. If it is missing, the tool test below is skipped, as the
        // template is already in CodeAssets.
        const std::optional<PackedTree> tools = Load(Brell::GOCRoleTools::ToolsPrefab);
        for (const CsvRow& row : items.rows) {
            NeedAsset(items, row, "PrefabName", "Template");
            NeedAsset(items, row, "Icon", "Sprite");
            // An item whose model can't be loaded is left alone here, as NeedAsset has reported
            // its name above.
            if (const std::optional<PackedTree> model = Load(items.Cell(row, "PrefabName"));
                model && model->size() > 0 && !PackedTree::Component(model->at(0), "ItemMaterialController"))
                Fault(items, row, "PrefabName", "an item model needs an ItemMaterialController on its root");
            const std::string_view tool = items.Cell(row, "NeedTools");
            if (tool.empty() || !tools)
                continue;
            const int found = tools->Find(tool);
            // Being somewhere in the template is not enough: the tool must hang directly below the
            // root, whose index is 0.
            if (found < 0 || tools->at(found).parent != 0)
                Fault(items, row, "NeedTools",
                      Base::Format("'{0}' is no child of {1}", tool, Brell::GOCRoleTools::ToolsPrefab));
        }
    }

    void CheckRoles(const CsvTable& roles)
    {
        for (const CsvRow& row : roles.rows) {
            NeedAsset(roles, row, "PrefabName", "Template");
            // Clip set and mask may be empty here because vehicles have none; the test on walking
            // roles below asks for them where they are needed.
            NeedAsset(roles, row, "AnimName", "RoleAnimSO", true);
            NeedAsset(roles, row, "MaskName", "BoneMask", true);
            NeedAsset(roles, row, "RoleIcon", "Sprite");
            NeedAsset(roles, row, "RolePic", "Sprite");
            // The cell is copied to a string because atoll needs a terminating zero, which a view
            // does not promise. Text that is no number gives 0, which matches no role type, so
            // only the asset columns are checked.
            const long long type = std::atoll(std::string(roles.Cell(row, "Type")).c_str());
            const bool walks = type == MainPlayer || type == Lumberjack || type == Porter || type == Engineer;
            // One fault covers both cells, and the clip set is opened only when both are filled.
            if (walks && (roles.Cell(row, "AnimName").empty() || roles.Cell(row, "MaskName").empty()))
                Fault(roles, row, "AnimName", "a walking role needs a clip set and a mask");
            else if (walks)
                CheckClipSet(roles, row);
            if (const std::optional<PackedTree> model = Load(roles.Cell(row, "PrefabName"));
                model && model->size() > 0) {
                // The rules return bare phrases such as "needs an Animator for its clips"; the
                // model's name is put in front of them here.
                for (const std::string& fault : RoleModelRules(*model, type))
                    Fault(roles, row, "PrefabName", Base::Format("{0} {1}", roles.Cell(row, "PrefabName"), fault));
                if (type == Forklift)
                    CheckForkliftClips(roles, row, *model);
            }
        }
    }

    // The clips the role states play; the two chop clips repeat while the state lasts and hit at their first event.
    void CheckClipSet(const CsvTable& roles, const CsvRow& row)
    {
        const PackedAsset* set = m_Build.FindPacked(roles.Cell(row, "AnimName"));
        // A wrong name or kind has been reported by NeedAsset, so it is passed over here.
        if (!set || set->kind != "RoleAnimSO")
            return;
        for (const std::string_view clip :
             {"idleClip", "walkClip", "runClip", "ridingClip", "ridingIdleClip", "driveClip"}) {
            // Only an empty clip name is caught here; whether the named clip exists is not tested
            // for these six.
            if (set->data[clip].text().empty())
                Fault(roles, row, "AnimName", Base::Format("{0} has no {1}", set->name, clip));
        }
        if (set->data["checkClips"].list().empty())
            Fault(roles, row, "AnimName", Base::Format("{0} has no check clip", set->name));
        for (const std::string_view chop : {"chopWoodClip", "chopRockClip"}) {
            const PackedAsset* clip = m_Build.FindPacked(set->data[chop].text());
            // Unlike the clips above, the chop clips are opened, so an unknown name is a fault
            // too. A clip without a `loop` field counts as looping.
            if (!clip || clip->data["events"].list().empty() || !clip->data["loop"].Or<bool>(true))
                Fault(roles, row, "AnimName",
                      Base::Format("{0} needs a looping {1} with a hit event", set->name, chop));
        }
    }

    // The forklift plays its driver's drive clip on the upper body through the set and mask it names.
    void CheckForkliftClips(const CsvTable& roles, const CsvRow& row, const PackedTree& model)
    {
        const Data* controller = PackedTree::Component(model.at(0), "XTruckController");
        // RoleModelRules already reports a forklift without its controller, so nothing is added
        // here.
        if (!controller)
            return;
        const std::string_view clips = (*controller)["fields"]["m_AnimSO"].text();
        const PackedAsset* set = m_Build.FindPacked(clips);
        // Three cases share this fault: the name is unknown, it belongs to another kind of asset,
        // or the set has no driveClip.
        if (!set || set->kind != "RoleAnimSO" || set->data["driveClip"].text().empty())
            Fault(roles, row, "PrefabName",
                  Base::Format("{0}: m_AnimSO '{1}' is no clip set with a driveClip", roles.Cell(row, "PrefabName"),
                               clips));
        const std::string_view mask = (*controller)["fields"]["m_UpperMask"].text();
        const PackedAsset* bones = m_Build.FindPacked(mask);
        if (!bones || bones->kind != "BoneMask")
            Fault(roles, row, "PrefabName",
                  Base::Format("{0}: m_UpperMask '{1}' is no bone mask", roles.Cell(row, "PrefabName"), mask));
    }

    // The height that a model's solid colliders on a layer span, for the rays that trucks cast at their sensor height.
    static std::optional<Engine::Bounds> SolidBody(const PackedTree& model, int layer)
    {
        std::optional<Engine::Bounds> body;
        for (int index = 0; index < model.size(); ++index) {
            const PackedTree::Node& node = model.at(index);
            // A solid collider on another layer is left out, so the result may be empty even for a
            // model that has colliders.
            if (node.layer != layer)
                continue;
            for (const Data& component : node.components->list()) {
                const Data& fields = component["fields"];
                if (fields["isTrigger"].Or(false))
                    continue;
                const std::string_view kind = component["class"].text();
                const Engine::Vec3 center = fields["center"].Or(Engine::Vec3(0));
                std::optional<Engine::Bounds> box;
                // Spheres and capsules are taken as the box around them. A capsule without fields
                // has radius 0.5 and height 2, so it counts as 1 by 2 by 1 before its node moves
                // it.
                if (kind == "BoxCollider")
                    box = model.BoxBounds(index, component);
                else if (kind == "SphereCollider")
                    box = Engine::Bounds::Around(center, Engine::Vec3(2 * fields["radius"].Or(0.5f)))
                              .Transformed(node.world);
                else if (kind == "CapsuleCollider")
                    box = Engine::Bounds::Around(center,
                                                 Engine::Vec3(2 * fields["radius"].Or(0.5f), fields["height"].Or(2.0f),
                                                              2 * fields["radius"].Or(0.5f)))
                              .Transformed(node.world);
                // Components of any other class, such as a renderer, leave the box empty and add
                // nothing.
                if (!box)
                    continue;
                if (body)
                    body->Include(*box);
                else
                    body = box;
            }
        }
        return body;
    }

    // What the yard's code needs of a role's model, by the role's type.
    static std::vector<std::string> RoleModelRules(const PackedTree& model, long long type)
    {
        // Faults are gathered, not returned at the first, so a model can break several rules at
        // once. The model must have at least one node, which CheckRoles tests before the call.
        std::vector<std::string> faults;
        const PackedTree::Node& root = model.at(0);
        // The same four types as in CheckRoles; a new walking role has to be added in both places.
        const bool walks = type == MainPlayer || type == Lumberjack || type == Porter || type == Engineer;
        if (walks) {
            if (model.CountNodes(
                    [](const PackedTree::Node& node) { return PackedTree::Component(node, "Animator"); }) == 0)
                faults.emplace_back("needs an Animator for its clips");
            for (const std::string_view host : ModelHosts) {
                if (model.CountNodes([&](const PackedTree::Node& node) { return PackedTree::Component(node, host); }) >
                    0)
                    faults.push_back(Base::Format("must not carry a {0}: its action host drives it", host));
            }
            const int layer = type == MainPlayer ? PlayerLayer : NpcLayer;
            // The count is of nodes that break the rule, so a single collider on a wrong layer is
            // enough, and triggers count as well.
            if (model.CountNodes(
                    [&](const PackedTree::Node& node) { return HasCollider(node) && node.layer != layer; }))
                faults.push_back(Base::Format("needs its colliders on layer {0}", layer));
        }
        // This range relies on the order of RoleType: MainPlayer is 1 and Forklift is 4, so
        // Lumberjack and Porter lie between them and the trucks outside.
        if (type >= MainPlayer && type <= Forklift && model.Find("BagPosition") < 0)
            faults.emplace_back("needs a node \"BagPosition\" for its load");
        if ((type == MainPlayer || type == Lumberjack) && model.Find(Brell::GOCRoleTools::ToolsBone) < 0)
            faults.push_back(Base::Format("needs a node \"{0}\" for its tools", Brell::GOCRoleTools::ToolsBone));
        if (type == MainPlayer || type == Truck || type == SuperTruck) {
            const std::optional<Engine::Bounds> body = SolidBody(model, type == MainPlayer ? PlayerLayer : NpcLayer);
            constexpr float Sensor = Brell::TruckEntity::SensorHeight;
            // The body must reach both below and above the sensor; one whose top is exactly at its
            // height fails. A model without a measured body is passed over here.
            if (body && !(body->min.y < Sensor && body->max.y > Sensor))
                faults.push_back(Base::Format("needs its solid body across the trucks' sensor height {0}, not from "
                                              "{1} to {2}: trucks would run into it",
                                              Sensor, body->min.y, body->max.y));
        }
        if (type == MainPlayer) {
            // Finds the first node with a collider of either sort. If there is none, `first`
            // equals the size, which the test below checks before it uses the index.
            int first = 0;
            while (first < model.size() && !HasCollider(model.at(first)))
                ++first;
            // This counts nodes, not colliders, which is why the test below also asks that the
            // first node hold exactly one solid collider. A trigger on an earlier node than the
            // solid one is a fault too.
            const int solids =
                model.CountNodes([](const PackedTree::Node& node) { return PackedTree::Colliders(node, false); });
            if (first == model.size() || solids != 1 || PackedTree::Colliders(model.at(first), false) != 1 ||
                PackedTree::Colliders(model.at(first), true) < 1)
                faults.emplace_back("needs one solid collider, with the chop trigger on the first node that has one");
        }
        if (type == Forklift) {
            const Data* controller = PackedTree::Component(root, "XTruckController");
            if (!controller || !controller->Has("fields") || !(*controller)["fields"].Has("m_BoxCollider") ||
                !PackedTree::Component(root, "BoxCollider") || PackedTree::Colliders(root, false) < 1)
                faults.emplace_back("needs an XTruckController and its solid body box on the root");
            // The scale is tested along with the layer, so a root that is wrong in either way gets
            // the same message.
            if (root.layer != NpcLayer || !root.unitScale)
                faults.push_back(Base::Format("needs its root on layer {0} at scale 1", NpcLayer));
            const int seat = model.Find("Seat001");
            if (seat < 0 || model.at(seat).parent != 0)
                faults.emplace_back("needs a direct child \"Seat001\" for its driver");
            const int bag = model.Find("BagPosition");
            // Nodes are compared by index, which is their order in the tree. If "BagPosition" is
            // missing, the index is negative and this stays silent, as the rule on the load's node
            // has reported it.
            if (seat >= 0 && bag > seat)
                faults.emplace_back("needs \"BagPosition\" before \"Seat001\", or the driver's own is found first");
            // Looks only at nodes before the seat, so an Animator below it is allowed. Without a
            // seat the loop does not run.
            for (int index = 0; seat >= 0 && index < seat; ++index) {
                if (PackedTree::Component(model.at(index), "Animator")) {
                    faults.emplace_back("must have no Animator before \"Seat001\": the driver's is its animation");
                    break;
                }
            }
        }
        if (type == Truck || type == SuperTruck) {
            const Data* entity = PackedTree::Component(root, "TruckEntity");
            const Data& fields = entity ? (*entity)["fields"] : Data();
            if (!entity || !fields.Has("m_GoodsArea") || !fields.Has("m_HeadPos"))
                faults.emplace_back("needs a TruckEntity with its goods pile and head point on the root");
            if (!PackedTree::Component(root, "SphereCollider") || PackedTree::Colliders(root, true) < 1)
                faults.emplace_back("needs the sphere trigger of its hand-in on the root");
            // This also covers the case that the sensor rule leaves out, a truck with no solid
            // collider on that layer.
            if (model.CountNodes([](const PackedTree::Node& node) {
                    return node.layer == NpcLayer && PackedTree::Colliders(node, false) > 0;
                }) == 0)
                faults.push_back(Base::Format("needs a solid body on layer {0}", NpcLayer));
        }
        return faults;
    }

    void CheckBuildings(const CsvTable& buildings)
    {
        std::size_t longestCost = 0;
        for (const CsvRow& row : buildings.rows) {
            const std::string_view cost = buildings.Cell(row, "UnlockCost");
            // An empty cost is set to 0 by hand, so that it does not depend on how Split treats
            // empty text. A cost of three parts between semicolons counts 3.
            longestCost = std::max(longestCost, cost.empty() ? 0 : Base::Split(cost, ';').size());
            CheckBuildingModels(buildings, row);
            for (const auto& [column, kind] :
                 {std::pair<std::string_view, std::string_view>{"StarPrefabNames", "Template"},
                  {"BuildingIcon", "Sprite"},
                  {"BuildingStarIcon", "Sprite"}}) {
                for (const std::string_view name : Base::Split(buildings.Cell(row, column), ';')) {
                    // Empty names are passed over, so an empty cell or a semicolon at the end is
                    // no fault.
                    if (!name.empty() && !IsAsset(name, kind))
                        Fault(buildings, row, column, Base::Format("there is no {0} named '{1}'", Word(kind), name));
                }
            }
        }
        if (const std::optional<PackedTree> icons = Load("Pre_UnlockNeedItems")) {
            const int slots = icons->CountNodes([](const PackedTree::Node& node) {
                return PackedTree::Component(node, "BuildingLockItem") != nullptr;
            });
            // Tested after the loop because it needs the longest cost of all rows: with 4 icons, a
            // single building whose cost has 5 entries is enough for a fault.
            if (static_cast<std::size_t>(slots) < longestCost)
                Report("Pre_UnlockNeedItems",
                       Base::Format("holds {0} cost icons, but a building's cost has {1} entries", slots, longestCost));
        }
    }

    // A factory makes nothing without a machine, and forklifts wait for ever at a trash can without a lid.
    void CheckBuildingModels(const CsvTable& buildings, const CsvRow& row)
    {
        const std::string_view script = buildings.Cell(row, "Script");
        for (const std::string_view name : Base::Split(buildings.Cell(row, "StarPrefabNames"), ';')) {
            const std::optional<PackedTree> model = Load(name);
            // A star model that can't be loaded has been reported by CheckBuildings through the
            // same column.
            if (!model)
                continue;
            // The belt is looked at only when some machine has its four points. The test on moving
            // parts below stands apart, so a model can get a fault from each.
            if (script == "Factory" && !HasMachine(*model))
                Fault(buildings, row, "StarPrefabNames",
                      Base::Format("{0} needs a machine with its four points, or nothing is made", name));
            else if (script == "Factory" && !BeltsRunAlongZ(*model))
                Fault(
                    buildings, row, "StarPrefabNames",
                    Base::Format("{0}: a machine's belt runs along z from its first point to its last, and its middle "
                                 "point's up runs along the belt, as the goods on it face",
                                 name));
            if (script == "Factory" && !MachinesShowWork(*model))
                Fault(buildings, row, "StarPrefabNames",
                      Base::Format("{0}: a machine names its moving parts, its belt and its effects, or it works "
                                   "unseen",
                                   name));
            // This holds for all scripts, not only factories, because the walk would vanish with
            // any star model that is replaced.
            if (model->Find(Brell::GOCEngineerController::WorkPathRoot) >= 0)
                Fault(buildings, row, "StarPrefabNames",
                      Base::Format("{0} holds a \"{1}\": an engineer's walk belongs in the scene, where it stays "
                                   "when the star model changes",
                                   name, Brell::GOCEngineerController::WorkPathRoot));
            const Data* lid = script == "TrashCan" ? model->FindComponent("TrashCanEntity") : nullptr;
            // The script is tested again because the lid is null for every other building too.
            if (script == "TrashCan" && (!lid || model->Referred(*lid, "m_Cover") < 0))
                Fault(buildings, row, "StarPrefabNames",
                      Base::Format("{0} needs a TrashCanEntity with its lid, or forklifts wait for ever", name));
        }
    }

    static bool BeltsRunAlongZ(const PackedTree& model)
    {
        for (int index = 0; index < model.size(); ++index) {
            for (const std::string_view kind : {"FactoryMachine_Normal", "FactoryMachine_Plate"}) {
                const Data* machine = PackedTree::Component(model.at(index), kind);
                if (!machine)
                    continue;
                const int in = model.Referred(*machine, "m_InPos");
                const int middle = model.Referred(*machine, "m_MiddlePos");
                const int end = model.Referred(*machine, "m_EndPos");
                // A machine without these points has no belt to measure and is passed over;
                // HasMachine is the one that asks for the points.
                if (in < 0 || middle < 0 || end < 0)
                    continue;
                const Engine::Vec3 belt = model.at(end).position() - model.at(in).position();
                // Column 1 of the world matrix is the node's up axis in the model's space, with
                // the node's scale still in it.
                const Engine::Vec3 up = Engine::Vec3(model.at(middle).world[1]);
                // Vectors this short can't be normalised without losing their direction, so two
                // points in one place count as a fault.
                if (glm::length(belt) < 1e-3f || glm::length(up) < 1e-3f)
                    return false;
                const Engine::Vec3 along = glm::normalize(belt);
                // A cosine of 0.99 allows about 8 degrees, and the absolute value accepts both
                // directions. A belt of (0.1, 0, 2) gives 0.999 along z and passes; (0.5, 0, 2)
                // gives 0.97 and fails.
                if (std::abs(along.z) < 0.99f || std::abs(glm::dot(glm::normalize(up), along)) < 0.99f)
                    return false;
            }
        }
        return true;
    }

    // A sawing machine turns its peelers, a pressing one moves its extruders; both scroll their belt and play their
    // effects while they work.
    static bool MachinesShowWork(const PackedTree& model)
    {
        for (int index = 0; index < model.size(); ++index) {
            for (const auto& [kind, parts] :
                 {std::pair<std::string_view, std::string_view>{"FactoryMachine_Normal", "m_Peelers"},
                  {"FactoryMachine_Plate", "m_Extruders"}}) {
                const Data* machine = PackedTree::Component(model.at(index), kind);
                // One incomplete machine fails the whole model, while HasMachine is content with
                // one that is complete. The kind decides which list of moving parts is asked for.
                if (machine && (model.ReferredList(*machine, parts).empty() ||
                                model.ReferredList(*machine, "m_MachineEffs").empty() ||
                                model.Referred(*machine, "m_CaterpillarRenderer") < 0))
                    return false;
            }
        }
        return true;
    }

    static bool HasMachine(const PackedTree& model)
    {
        constexpr std::array<std::string_view, 4> Points{"m_InPos", "m_MiddlePos", "m_OutPos", "m_EndPos"};
        for (int index = 0; index < model.size(); ++index) {
            for (const std::string_view kind : {"FactoryMachine_Normal", "FactoryMachine_Plate"}) {
                const Data* machine = PackedTree::Component(model.at(index), kind);
                // All four points must belong to the same machine; two machines with two points
                // each don't add up to one.
                if (machine && std::ranges::all_of(Points, [&](std::string_view point) {
                        return model.Referred(*machine, point) >= 0;
                    }))
                    return true;
            }
        }
        return false;
    }

    const Build& m_Build;
    Diagnostics& m_Diagnostics;
};

} // namespace

void CheckTableAssets(const Build& build, const std::filesystem::path& tables, Diagnostics& diagnostics)
{
    // Without a folder of tables nothing at all is checked, not even the names and models that the
    // code uses.
    if (tables.empty() || !std::filesystem::is_directory(tables))
        return;
    Checker(build, diagnostics).Run(tables);
}

} // namespace Pack
