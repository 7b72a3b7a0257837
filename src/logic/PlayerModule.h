#pragma once

#include "kernel/modules/ILogicModule.h"
#include "kernel/values/ObjectID.h"

#include <string_view>

namespace DruneEngine {
class IVarList;
class Var;
} // namespace DruneEngine

namespace Brell {

class ISavedObjects;
class RoleModule;

// The main player, the character that the user steers: created and placed once the save is read, its ground position
// remembered on the world, its bag size, speed and attack derived from its role level and the vehicle, and its riding,
// with the timed trial ride that an ad grants.
class PlayerModule final : public DruneEngine::ILogicModule {
public:
    // The vehicle is owned, or a trial ride lasts.
    bool IsHasCar() const;
    // Rewrites the main player's bag size, speed and attack; nothing without a main player.
    void RefreshPlayerInfo();

protected:
    void OnInit() override;

private:
    void OnLoadSaveDataFinish(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                              const DruneEngine::IVarList& args);
    void CreateMainPlayer();
    void OnMainPlayerEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarGenerate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnRoleLevelChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                            const DruneEngine::IVarList& args);
    void OnRoleRideOn(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnRoleRideOff(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnIsOwningVehiclesChanged(DruneEngine::ObjectID self, DruneEngine::ObjectID sender,
                                   const DruneEngine::IVarList& args);
    void OnRoleRideStateChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnProbationRideTimePropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void TrySaveMainPlayerPosition(DruneEngine::ObjectID self, float time);
    void OnProbationRideTimeHB(DruneEngine::ObjectID self, float time);

    ISavedObjects* m_SaveDataModule = nullptr;
    RoleModule* m_RoleModule = nullptr;
};

} // namespace Brell
