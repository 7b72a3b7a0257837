/*
 * Keeps a scene's placed objects on a waiting list and turns them into kernel objects in repeated
 * passes. CreateAllStaticObject fills the list and starts the first run; two kernel commands start
 * further runs. A pass creates objects, gives them their component and position, sends the
 * follow-up commands and only then takes their ids off the list, after which the ground frames are
 * matched against what still waits. Creations can call back into this class, so m_InPass keeps
 * runs from nesting, and m_TempRemoveList tells the error path how far a pass came.
 */
#include "logic/StaticObjectModule.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "foundation/files/PackageFaults.h"
#include "foundation/scene/ConstantContainer.h"
#include "kernel/IKernel.h"
#include "logic/AbstractStaticObject.h"
#include "logic/BuildingDefine.h"
#include "logic/SaveDataModule.h"
#include "shell/KernelExtend.h"
#include "shell/res/ResLoader.h"
#include "shell/res/ResourceMgr.h"
#include "tables/Define.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

namespace {

// Used both to load the model and to look up the loaded template, so the two uses have to share
// one string.
constexpr std::string_view BuildingAreaModel = "Pre_BuildingArea";
constexpr float FrameHeight = 0.03f;

} // namespace

StaticObjectModule::StaticObjectModule() = default;
StaticObjectModule::~StaticObjectModule() = default;

void StaticObjectModule::OnInit()
{
    m_SaveDataModule = m_Kernel->GetModule<SaveDataModule>();
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnBuildingUnlock, {this, &StaticObjectModule::OnTryCreate});
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnCreateAllStaticObjectFinish,
                                    {this, &StaticObjectModule::OnTryCreate});
    m_Kernel->AddEventHook("scene", LogicEvent::OnLeave, {this, &StaticObjectModule::OnSceneLeave});
}

void StaticObjectModule::OnReset()
{
    ClearBuildingAreaAll();
}

void StaticObjectModule::OnTryCreate(ObjectID, ObjectID, const IVarList&)
{
    TryCreateStaticObjects();
}

void StaticObjectModule::OnSceneLeave(ObjectID, ObjectID, const IVarList&)
{
    ClearBuildingAreaAll();
}

bool StaticObjectModule::IsRegistered(ObjectID objectID) const
{
    return std::ranges::any_of(m_NotCreateObjectMap,
                               [&](const Registered& entry) { return entry.first == objectID.value(); });
}

AbstractStaticObject* StaticObjectModule::Find(ObjectID objectID) const
{
    const auto found = std::ranges::find(m_NotCreateObjectMap, objectID.value(), &Registered::first);
    return found == m_NotCreateObjectMap.end() ? nullptr : found->second.get();
}

Engine::Node* StaticObjectModule::GetBuildingArea(ObjectID objectID) const
{
    const auto found = m_BuildingAreaDic.find(objectID.value());
    return found == m_BuildingAreaDic.end() ? nullptr : found->second.get();
}

// Keeps ids unique: registering an id again swaps its component but leaves its place in the order.
void StaticObjectModule::Register(ObjectID objectID, AbstractStaticObject& component)
{
    const auto found = std::ranges::find(m_NotCreateObjectMap, objectID.value(), &Registered::first);
    if (found != m_NotCreateObjectMap.end())
        found->second = component;
    else
        m_NotCreateObjectMap.emplace_back(objectID.value(), component);
}

void StaticObjectModule::CreateAllStaticObject()
{
    std::vector<AbstractStaticObject*> found = Engine::Scenes::FindComponents<AbstractStaticObject>();
    // Makes the registration order, and so the creation order, independent of the order in which
    // the search returns the components.
    std::ranges::stable_sort(found, {}, [](const AbstractStaticObject* component) { return component->node().id(); });
    for (AbstractStaticObject* component : found) {
        component->node().SetActive(false);
        const ObjectID objectID(static_cast<std::uint32_t>(component->ident()),
                                static_cast<std::uint32_t>(component->UID()));
        component->SetObjectInfo(*m_Kernel, objectID);
        Register(objectID, *component);
    }
    // Has to run before the creation, which takes objects off the list: afterwards saved buildings
    // that are in the scene would be reported as missing.
    ReportSavedButMissing();
    TryCreateStaticObjects();
}

// A saved building that the scene lacks would be left out of every later save.
void StaticObjectModule::ReportSavedButMissing() const
{
    if (!m_SaveDataModule)
        return;
    std::vector<ObjectID> missing;
    for (const ObjectID saved : m_SaveDataModule->savedObjects()) {
        if (saved.ident() == static_cast<std::uint32_t>(Define::STATIC_BUILDING_IDENT_ID) && !IsRegistered(saved))
            missing.push_back(saved);
    }
    std::ranges::sort(missing, {}, &ObjectID::value);
    for (const ObjectID saved : missing)
        PackageFaults::Report(Base::Format("the saved building {0} is not in the scene", saved.ToString()));
}

bool StaticObjectModule::Create(AbstractStaticObject& component, const std::string& savedText)
{
    component.node().SetActive(true);
    const ObjectID objectID = component.objectID();
    // Noted before CreateObject is called, so that the error path in TryCreateStaticObjects knows
    // this id even when the call throws.
    m_TempRemoveList.push_back(objectID);
    return !m_Kernel
                ->CreateObject(objectID, component.scriptType(), std::to_string(component.UID()), VarList::empty(),
                               savedText, ',', '|')
                .isZero();
}

// Runs passes until one creates nothing and no other was asked for. If B needs A but was
// registered before it, the first pass makes A, the second makes B, and the third makes nothing
// and ends the loop.
void StaticObjectModule::TryCreateStaticObjects()
{
    // Running a nested call at once would clear m_TempRemoveList under the pass that is filling
    // it.
    if (m_InPass) {
        m_PassAgain = true;
        return;
    }
    m_InPass = true;
    try {
        bool made = false;
        do {
            m_PassAgain = false;
            made = CreatePass();
        } while (m_PassAgain || made);
    } catch (...) {
        // What this pass created stays created; what it did not is tried again in the next pass.
        for (const ObjectID created : m_TempRemoveList) {
            // An id is noted before its object exists, so the kernel is asked; ids without an
            // object keep their place on the list.
            if (m_Kernel->Exists(created))
                std::erase_if(m_NotCreateObjectMap,
                              [&](const Registered& entry) { return entry.first == created.value(); });
        }
        m_TempRemoveList.clear();
        PackageFaults::Report(
            Base::Format("creating the static objects failed ({0})", Base::CurrentExceptionMessage()));
    }
    // Reached after a failure too, as the handler does not rethrow. Left set, the flag would turn
    // each later call into a mere request.
    m_InPass = false;
    RefreshBuildingArea();
}

bool StaticObjectModule::CreatePass()
{
    m_TempRemoveList.clear();
    // Hooks of a creation may change the map: walk a copy and look each object up again.
    const std::vector<Registered> registered = m_NotCreateObjectMap;
    const auto listed = [&](ObjectID objectID) {
        return std::ranges::find(m_TempRemoveList, objectID) != m_TempRemoveList.end();
    };

    for (const auto& [id, handle] : registered) {
        AbstractStaticObject* component = Find(ObjectID(id));
        const std::string saved = m_SaveDataModule ? m_SaveDataModule->GetSerializeInfo(ObjectID(id)) : std::string();
        if (component && !saved.empty())
            Create(*component, saved);
    }
    for (const auto& [id, handle] : registered) {
        AbstractStaticObject* component = Find(ObjectID(id));
        // Objects made in the first loop are still on the list, which shrinks only at the end of
        // the pass; without the listed check they could be created twice.
        if (component && !listed(ObjectID(id)) && component->IsCreateObject())
            Create(*component, {});
    }

    // The ids in creation order. m_TempRemoveList stays filled until the end, because the error
    // path reads it when a command below throws.
    const std::vector<ObjectID> created = m_TempRemoveList;
    for (const ObjectID objectID : created) {
        if (AbstractStaticObject* component = Find(objectID); component && m_Kernel->Exists(objectID)) {
            // Component and position are set for the whole pass before the first command goes out.
            // With A, B and C created in that order, this loop runs A, B, C, and the two command
            // loops each run C, B, A.
            m_Kernel->SetUserData(objectID, BuildingDefine::STATIC_OBJECT,
                                  std::make_shared<StaticObjectRef>(*component));
            const Engine::Vec3 position = component->node().position();
            m_Kernel->PlaceTo(objectID, position.x, position.y, position.z, 0);
        }
    }
    for (auto id = created.rbegin(); id != created.rend(); ++id) {
        const ObjectID objectID = *id;
        if (AbstractStaticObject* component = Find(objectID); component && m_Kernel->Exists(objectID)) {
            VarList args;
            args << Var(std::make_shared<StaticObjectRef>(*component));
            KernelExtend::Command(*m_Kernel, objectID, CommandID::OnInitStateicObjectData, args);
        }
    }
    for (auto id = created.rbegin(); id != created.rend(); ++id) {
        const ObjectID objectID = *id;
        if (AbstractStaticObject* component = Find(objectID)) {
            component->OnObjectReady();
            KernelExtend::Command(*m_Kernel, objectID, CommandID::OnStaticObjectReady);
        }
    }
    // Erased last, because Find reads this list in the loops above. Until here IsRegistered still
    // answers true for the objects being created.
    for (auto id = created.rbegin(); id != created.rend(); ++id)
        std::erase_if(m_NotCreateObjectMap, [&](const Registered& entry) { return entry.first == id->value(); });
    m_TempRemoveList.clear();
    return !created.empty();
}

// The frames are compared with the list as it stands when the load callback runs, not when the
// load was requested. Without the template the existing frames stay as they are.
void StaticObjectModule::RefreshBuildingArea()
{
    if (!m_ResLoader)
        m_ResLoader = std::make_unique<ResLoader>();
    m_ResLoader->AddRes(ResPath::GetPath(BuildingAreaModel));
    m_ResLoader->StartLoad([this] {
        const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), BuildingAreaModel);
        if (model)
            RefreshBuildingAreas(*model);
    });
}

void StaticObjectModule::RefreshBuildingAreas(const Engine::Template& model)
{
    for (auto frame = m_BuildingAreaDic.begin(); frame != m_BuildingAreaDic.end();) {
        if (IsRegistered(ObjectID(frame->first))) {
            ++frame;
            continue;
        }
        if (Engine::Node* node = frame->second.get())
            node->Destroy();
        frame = m_BuildingAreaDic.erase(frame);
    }
    for (const auto& [id, handle] : m_NotCreateObjectMap) {
        AbstractStaticObject* component = handle.get();
        // GetBuildingArea is null without an entry and also for an entry whose handle is empty, so
        // a lost frame is made anew and the assignment below replaces its handle.
        if (!component || GetBuildingArea(ObjectID(id)))
            continue;
        const std::optional<LockArea> area = component->lockArea();
        if (!area)
            continue;
        Engine::Node& frame = model.Instantiate(&ConstantContainer::buildingAreaRoot());
        frame.SetName(ObjectID(id).ToString() + "-[BuildArea]");
        frame.SetPosition(component->node().position());
        // The offset is added after the world position is set, with the area's y laid along the z
        // axis. An area with xMin 2, yMin 3, width 4 and height 5 moves the frame by (2, 0.03, 3)
        // and scales it by (4, 1, 5).
        frame.SetLocalPosition(frame.localPosition() + Engine::Vec3(area->xMin, FrameHeight, area->yMin));
        frame.SetLocalRotation(Engine::Quat(1, 0, 0, 0));
        frame.SetLocalScale(Engine::Vec3(area->width, 1, area->height));
        m_BuildingAreaDic[id] = frame;
    }
}

// Leaves the waiting list alone, so a later refresh can build frames from it again, with a new
// loader.
void StaticObjectModule::ClearBuildingAreaAll()
{
    for (const auto& [id, handle] : m_BuildingAreaDic) {
        if (Engine::Node* node = handle.get())
            node->Destroy();
    }
    m_BuildingAreaDic.clear();
    m_ResLoader.reset();
}

} // namespace Brell
