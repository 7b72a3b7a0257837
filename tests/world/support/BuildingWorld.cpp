/*
 * Builds a small game world for building tests, with real resource loading but recorded bubbles,
 * sounds and offers. A test first registers models and items, then calls StartBuildings, which
 * packs them into a bundle, fills the item table, starts the modules and waits for the models to
 * load. After that it places controllers and roles, whose effects on the kernel can be read back
 * through the record and balance helpers. The fakes are members of the fixture and are reached
 * through global link objects, which the destructor resets.
 */
#include "world/support/BuildingWorld.h"

#include "engine/assets/BundleFile.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "foundation/Bytes.h"
#include "foundation/timing/ScheduleModule.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "logic/BuildingModule.h"
#include "logic/DataBaseModule.h"
#include "pack/BundleList.h"
#include "shell/LocalHelper.h"
#include "shell/ObjectPropModule.h"
#include "shell/res/AssetBundleDBMgr.h"
#include "shell/res/GlobalResMgrModule.h"
#include "shell/res/ResLoadMgr.h"
#include "shell/res/ResPath.h"
#include "shell/res/ResStrategyModule.h"
#include "tables/game/TDItem.h"
#include "tables/support/LoadRows.h"
#include "world/buildings/BuildingTrigger.h"
#include "world/buildings/BuildingsRegistration.h"
#include "world/roles/GOCAction.h"
#include "world/roles/GOCRoleBag.h"
#include "world/roles/GOCRoleFSM.h"
#include "world/roles/RoleStates.h"

namespace Testing {

using namespace DruneEngine;
using Engine::Node;
using Engine::Vec3;

namespace {

// The kind comes first, so one owner can have a store, a count and a help bubble with the same
// number in one map. Show and Hide must build the same key, or the entry stays.
std::string Key(std::string_view kind, ObjectID id, int extra)
{
    return std::string(kind) + " " + id.ToString() + " " + std::to_string(extra);
}

constexpr std::string_view ModelBundle = "prefab/world";

} // namespace

void FakeBubbles::ShowStoreDesc(ObjectID building, int storeID, Vec3, std::string_view itemID, std::int64_t current,
                                std::int64_t capacity)
{
    // A second call for the same store overwrites the text, so the map holds the latest amounts
    // only.
    shown[Key("store", building, storeID)] =
        std::string(itemID) + " " + std::to_string(current) + "/" + std::to_string(capacity);
}

void FakeBubbles::HideStoreDesc(ObjectID building, int storeID)
{
    shown.erase(Key("store", building, storeID));
}

void FakeBubbles::ShowCountDesc(ObjectID owner, int extraID, Vec3, std::string_view itemID, std::int64_t count)
{
    shown[Key("count", owner, extraID)] = std::string(itemID) + " " + std::to_string(count);
}

void FakeBubbles::HideCountDesc(ObjectID owner, int extraID)
{
    shown.erase(Key("count", owner, extraID));
}

void FakeBubbles::ShowHelpDesc(ObjectID owner, int extraID, Vec3, std::function<void()> onClick)
{
    shown[Key("help", owner, extraID)] = "?";
    helpClicks[Key("help", owner, extraID)] = std::move(onClick);
}

// Only the shown entry goes. The callback stays in helpClicks, so a test that wants to know
// whether the bubble is visible must look at `shown`.
void FakeBubbles::HideHelpDesc(ObjectID owner, int extraID)
{
    shown.erase(Key("help", owner, extraID));
}

void FakeBubbles::ShowIconBtn(ObjectID owner, int extraID, Vec3, std::string_view icon, std::function<void()> onClick)
{
    shown[Key("icon", owner, extraID)] = std::string(icon);
    iconClicks[Key("icon", owner, extraID)] = std::move(onClick);
}

void FakeBubbles::HideIconBtn(ObjectID owner, int extraID)
{
    shown.erase(Key("icon", owner, extraID));
}

bool FakeBubbles::IsIconBtnShown(ObjectID owner, int extraID)
{
    return shown.contains(Key("icon", owner, extraID));
}

// Makes a new bubble on each call and keeps a handle to it, so a test can find them in the order
// they were asked for.
Node* FakeBubbles::GetCashBoxDesc()
{
    Node& bubble = Node::Create("CashBoxDesc");
    bubble.AddComponent<FakeCashBoxDesc>();
    cashBoxDescs.emplace_back(bubble);
    return &bubble;
}

void FakeBubbles::ShowUpgradeDesc(ObjectID building, int, Vec3)
{
    // The key uses 0 instead of the uid because HideUpgradeDesc isn't given one and has to find
    // the same entry.
    shown[Key("upgrade", building, 0)] = "up";
}

void FakeBubbles::HideUpgradeDesc(ObjectID building)
{
    shown.erase(Key("upgrade", building, 0));
}

void FakeBubbles::PopupItem(Vec3, std::string_view itemID, std::int64_t amount, float)
{
    popups.push_back({std::string(itemID), amount});
}

int FakeBubbles::PlayLoop3D(std::string_view, Node&)
{
    // The counter goes up before use, so the first sound has id 1 and 0 is never handed out.
    // Pause, Resume and Stop later overwrite the state under that id.
    sounds[++loops] = "playing";
    return loops;
}

// The links receive the addresses of this fixture's own members, so they are valid only as long as
// the fixture lives.
BuildingWorld::BuildingWorld()
{
    Brell::RegisterWorldBuildings(Engine::Runtime::registry());
    Engine::Layers::SetName(PlayerLayer, "Player");
    Brell::LogicLinks::Get().worldLabels = &m_Bubbles;
    Brell::BuildingLinks& links = Brell::BuildingLinks::Get();
    links.bubbles = &m_Bubbles;
    links.sounds = &m_Bubbles;
    links.offers = &m_Offers;
    Brell::RoleLinks::Get().piles = &m_Piles;
    Brell::RoleLinks::Get().flights = &m_Piles;
    Node& shelf = Node::Create("ModelShelf");
    shelf.SetActive(false);
    m_ModelShelf = shelf;
}

BuildingWorld::~BuildingWorld()
{
    // Both link sets are emptied here, while the members they point at still exist, so nothing
    // carries over into the next test.
    Brell::BuildingLinks::Get() = {};
    Brell::RoleLinks::Get() = {};
}

// The returned node is still the live source. Its template is taken in StartBuildings, so whatever
// the test adds to it before then ends up in the bundle.
Node& BuildingWorld::AddModel(const std::string& name)
{
    Node& root = Node::Create(name, m_ModelShelf.get());
    m_ModelSources.emplace_back(name, root);
    return root;
}

void BuildingWorld::AddItem(const std::string& itemID, int recyclePrice)
{
    const std::string model = "Pre_" + itemID;
    AddModel(model);
    // The cells must keep the order of the column names given to LoadRows in StartBuildings. Item
    // "Log" gives "Log", "Pre_Log", "icon_Log" and its price.
    m_Items.push_back({itemID, model, "icon_" + itemID, recyclePrice});
}

// The order matters: the bundle and its list are written before the modules start, since
// OnStartLoad reads the list, and the models can be requested only after that.
void BuildingWorld::StartBuildings(std::vector<ILogicModule*> modules)
{
    Engine::BundleWriter writer{std::string(ModelBundle)};
    Pack::BundleInfo info{std::string(ModelBundle), std::vector<std::string>(), std::vector<std::string>(), 0};
    for (const auto& [name, source] : m_ModelSources) {
        writer.Add(name, Engine::Template(*source));
        // The list names the asset by its path while the bundle uses the bare name: "Pre_Log" is
        // listed as "Assets/Pre_Log.prefab".
        info.assetList->push_back("Assets/" + name + ".prefab");
    }
    m_Folder.Write("data/Res/" + std::string(ModelBundle), Brell::AsText(writer.Finish()));
    m_Folder.Write("data/Res/" + std::string(Brell::AssetBundleDBMgr::bundListPath),
                   Brell::AsText(Pack::WriteBundleList({info})));
    if (!m_Items.empty())
        LoadRows(Brell::TDItemTable::metaData(), {"ConfigID", "PrefabName", "Icon", "RecyclePrice"}, m_Items);

    // The resource modules stand ahead of the logic modules, and the test's own modules are
    // appended last, after those they may build on.
    std::vector<ILogicModule*> all{
        Make<Brell::ScheduleModule>(), &Brell::ResLoadMgr::S(),           Make<Brell::ResStrategyModule>(),
        &Brell::AssetBundleDBMgr::S(), Make<Brell::GlobalResMgrModule>(), Make<Brell::ObjectPropModule>(),
        &Brell::DataBaseModule::S(),   &Brell::BuildingModule::S(),       &Brell::BagModule::S()};
    all.insert(all.end(), modules.begin(), modules.end());
    StartLogic(all);
    Brell::AssetBundleDBMgr::S().OnStartLoad(Brell::GlobalResLoadStage::InSplash);
    for (const auto& [name, source] : m_ModelSources)
        Brell::ResPath::AddResByName(&m_Models, name);
    // Loading finishes in a later frame or not at all, so the callback sets a flag and the frames
    // run until it is seen. Giving up throws, which stops the test here instead of letting it go
    // on without models.
    bool loaded = false;
    m_Models.StartLoad([&loaded] { loaded = true; });
    if (!RunUntil([&loaded] { return loaded; }, 5))
        throw std::runtime_error("the models did not load");
    RunFrames();
}

// Ties a placed controller to a new kernel object. The controller gets its identity first, then
// the object is created, linked back to the controller and put at the node's position.
// OnObjectReady comes last, so the controller can already find its object and its place.
ObjectID BuildingWorld::MakeReady(Brell::AbstractStaticObject& controller, int uid, std::string_view script,
                                  std::string_view saved)
{
    // The id joins the controller's ident and the uid: ident 3 with uid 5 gives [3-5], the form
    // seen in the bubble keys.
    const ObjectID id(static_cast<std::uint32_t>(controller.ident()), static_cast<std::uint32_t>(uid));
    controller.SetUID(uid);
    controller.SetObjectInfo(kernel(), id);
    const ObjectID created = kernel().CreateObject(id, script, std::to_string(uid), VarList::empty(), saved);
    kernel().SetUserData(created, Brell::BuildingDefine::STATIC_OBJECT,
                         std::make_shared<Brell::StaticObjectRef>(controller));
    const Vec3 at = controller.node().position();
    kernel().PlaceTo(created, at.x, at.y, at.z, 0);
    controller.OnObjectReady();
    return created;
}

ObjectID BuildingWorld::AddPlayer(Vec3 position, int bagCapacity)
{
    m_Player = Spawn(ObjectID(1, 1), position, "MainPlayer");
    kernel().SetInt(m_Player, "BagMaxCapacity", bagCapacity);
    Node& body = *Brell::LocalHelper::GetTransform(kernel(), m_Player);
    body.SetLayer(PlayerLayer);
    auto& solid = body.AddComponent<Engine::BoxCollider>();
    solid.SetSize(Vec3(0.5f));
    // The bag's node and the capacity are both in place before GOCRoleBag is added.
    Node::Create(std::string(Brell::GOCRoleBag::BagPosition), &body).SetLocalPosition(Vec3(0, 1, -0.3f));
    kernel().AddComponent<Brell::GOCRoleBag>(m_Player);
    kernel().AddComponent<Brell::GOCAction>(m_Player);
    // Clears the whole log, including lines from before this call, so a test that cares about
    // earlier messages must check them first.
    m_Log.Clear();
    return m_Player;
}

// Unlike the player, a worker gets no collider, no layer and no GOCAction; m_Player and the log
// are left as they were.
ObjectID BuildingWorld::AddWorker(ObjectID id, Vec3 position, int bagCapacity)
{
    const ObjectID worker = Spawn(id, position, "EmployeeNpc");
    kernel().SetInt(worker, "BagMaxCapacity", bagCapacity);
    Node& body = *Brell::LocalHelper::GetTransform(kernel(), worker);
    Node::Create(std::string(Brell::GOCRoleBag::BagPosition), &body).SetLocalPosition(Vec3(0, 1, -0.3f));
    kernel().AddComponent<Brell::GOCRoleBag>(worker);
    return worker;
}

void BuildingWorld::SetWalking(ObjectID role, bool walking)
{
    auto* machine = kernel().GetComponent<Brell::GOCRoleFSM>(role);
    if (!machine)
        throw std::logic_error("the role has no state machine");
    // Bare states: the role has no clip set to play.
    for (const Brell::RoleStateEnum state : {Brell::RoleStateEnum::Idle, Brell::RoleStateEnum::Walk})
        machine->RegisterState(state, std::make_shared<Brell::RoleFSMState>(*machine, state, 0, nullptr));
    machine->SetState(walking ? Brell::RoleStateEnum::Walk : Brell::RoleStateEnum::Idle);
}

void BuildingWorld::MovePlayer(Vec3 position)
{
    // Sets the node's position directly, so the player jumps there without passing the points
    // between. AddPlayer must have been called before.
    Brell::LocalHelper::GetTransform(kernel(), m_Player)->SetPosition(position);
}

Node& BuildingWorld::TriggerAt(Vec3 position, Vec3 size, Node* parent)
{
    Node& node = Node::Create("Trigger", parent);
    node.SetPosition(position);
    auto& box = node.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    // The box is made a trigger before BuildingTrigger receives it; as a solid box it would block
    // bodies instead of letting them in.
    box.SetTrigger(true);
    node.AddComponent<Brell::BuildingTrigger>().SetTrigger(&box);
    return node;
}

// Reads column 0 of each row, so two units of one item appear twice. A record that doesn't exist
// gives an empty list, just like one without rows.
std::vector<std::string> BuildingWorld::Rows(ObjectID owner, std::string_view record)
{
    std::vector<std::string> items;
    if (const RecordPtr rows = kernel().FindRecord(owner, record)) {
        for (int row = 0; row < rows->rowCount(); ++row)
            items.push_back(rows->GetString(row, 0));
    }
    return items;
}

void BuildingWorld::FillBag(ObjectID role, const std::string& itemID, int count)
{
    // Adds one unit per call, so a count of 3 makes three separate additions; zero or less adds
    // nothing.
    for (int i = 0; i < count; ++i)
        Brell::BagModule::S().AddItem(role, itemID, true);
}

std::int64_t BuildingWorld::Balance(std::string_view currency)
{
    return Brell::DataBaseModule::S().GetCurrencyCount(currency);
}

} // namespace Testing
