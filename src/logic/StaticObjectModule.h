#pragma once

#include "base/Handle.h"
#include "kernel/modules/TLogicModule.h"
#include "kernel/values/ObjectID.h"
#include "kernel/values/VarList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Node;
class Template;
} // namespace Engine

namespace Brell {

class AbstractStaticObject;
class ResLoader;
class SaveDataModule;

// Gives every object that the level places its kernel object: at once for those with saved data or whose conditions
// are met, and for the others when a building unlock lets them qualify. Until then an object stays registered, its
// node hidden, and a ground frame from the model "Pre_BuildingArea" marks where a building will stand.
class StaticObjectModule final : public DruneEngine::TLogicModule<StaticObjectModule> {
public:
    using ObjectID = DruneEngine::ObjectID;

    StaticObjectModule();
    ~StaticObjectModule() override;

    // Registers every active static object of the loaded scene, hides it and runs TryCreateStaticObjects.
    void CreateAllStaticObject();
    // Creates the kernel objects of the registered objects that have saved data or qualify, then refreshes the
    // frames. The created objects get OnInitStateicObjectData, then OnStaticObjectReady, the last created first.
    void TryCreateStaticObjects();
    // Loads the frame model and then runs RefreshBuildingAreas.
    void RefreshBuildingArea();
    // Drops the frames of created objects and adds one for each registered object that has a lock area.
    void RefreshBuildingAreas(const Engine::Template& model);
    void ClearBuildingAreaAll();

    bool IsRegistered(ObjectID objectID) const;
    // The frame of a registered object; null when it has none.
    Engine::Node* GetBuildingArea(ObjectID objectID) const;

protected:
    void OnInit() override;
    void OnReset() override;

private:
    using Registered = std::pair<std::int64_t, Base::Handle<AbstractStaticObject>>;

    void OnTryCreate(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void OnSceneLeave(ObjectID self, ObjectID sender, const DruneEngine::IVarList& args);
    void Register(ObjectID objectID, AbstractStaticObject& component);
    void ReportSavedButMissing() const;
    AbstractStaticObject* Find(ObjectID objectID) const;
    bool Create(AbstractStaticObject& component, const std::string& savedText);
    // Whether it made any object.
    bool CreatePass();

    SaveDataModule* m_SaveDataModule = nullptr;
    // Registered objects not yet created, in the order they were registered.
    std::vector<Registered> m_NotCreateObjectMap;
    std::map<std::int64_t, Base::Handle<Engine::Node>> m_BuildingAreaDic;
    std::vector<ObjectID> m_TempRemoveList;
    std::unique_ptr<ResLoader> m_ResLoader;
    // A pass that a creation sets off waits for the running one. Passes go on while one makes an object, since a
    // building that is free to make raises no unlock for those that need it.
    bool m_InPass = false;
    bool m_PassAgain = false;
};

} // namespace Brell
