#pragma once

#include "base/Handle.h"
#include "kernel/modules/ILogicModule.h"
#include "kernel/values/IUserData.h"
#include "kernel/values/ObjectID.h"

#include <memory>
#include <string_view>

namespace DruneEngine {
class IVarList;
class Var;
} // namespace DruneEngine

namespace Engine {
class Node;
}

namespace Brell {

class ResLoader;

// An instantiated model, as the user-data properties "AvatarObject", "RideAvatarObject" and "DriverObject" keep it.
// The object owns the model; the handle reads as empty once the model is gone.
struct AvatarModelRef final : DruneEngine::IUserData {
    Base::Handle<Engine::Node> node;
};

// The resource handle that an object's models come from, as its user-data property "ResLoader" keeps it.
struct AvatarResLoaderRef final : DruneEngine::IUserData {
    AvatarResLoaderRef();
    ~AvatarResLoaderRef() override;
    std::unique_ptr<ResLoader> loader;
};

// Gives every character and vehicle (the classes "player" and "Npc") the model that its Avatar property names, under
// its engine object, and announces it with OnAvatarGenerate. The main player also gets its ride, on which it sits
// while IsDriving; a forklift gets a driver drawn among the porters.
class AvatarModule final : public DruneEngine::ILogicModule {
public:
    static constexpr std::string_view RideModel = "Pre_motobike001";

    AvatarModule() : m_XTruckExtraAvatar(*this) {}

    // The model kept in one of the object's model properties; null when there is none.
    Engine::Node* GetModel(DruneEngine::ObjectID objID, std::string_view property) const;

protected:
    void OnInit() override;

private:
    // The forklift's driver: seated once the forklift's model is built, from the porter drawn for it.
    class XTruckNpcExtraAvatar {
    public:
        explicit XTruckNpcExtraAvatar(AvatarModule& avatars) : m_Avatars(avatars) {}

        // Does nothing without a drawn driver, a seat or the driver's model.
        void OnLoadExtraAvatar(DruneEngine::ObjectID forklift, Engine::Node& model) const;

    private:
        AvatarModule& m_Avatars;
    };

    void OnCreate(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnEntry(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnDestroy(DruneEngine::ObjectID self, DruneEngine::ObjectID sender, const DruneEngine::IVarList& args);
    void OnAvatarChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);
    void OnIsDrivingPropChanged(DruneEngine::ObjectID self, std::string_view prop, const DruneEngine::Var& old);

    void CreateAvatar(DruneEngine::ObjectID objID);
    void OnAvatarLoaded(DruneEngine::ObjectID objID, const std::shared_ptr<AvatarResLoaderRef>& holder);
    void RefreshRide(DruneEngine::ObjectID objID);
    void DestroyAvatar(DruneEngine::ObjectID objID);
    Engine::Node* Instantiate(std::string_view templateName, Engine::Node& parent) const;
    void Keep(DruneEngine::ObjectID objID, std::string_view property, Engine::Node& model);

    XTruckNpcExtraAvatar m_XTruckExtraAvatar;
};

} // namespace Brell
