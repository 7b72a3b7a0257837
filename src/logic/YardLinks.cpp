/*
 * Holds the process-wide links to the world and screens, and attaches world behaviours to objects.
 * AttachWorldBehaviour looks up a fixed set-up for the behaviour, then runs up to three
 * independent steps: body, model behaviours, component.
 */
#include "logic/YardLinks.h"

#include "base/Statics.h"
#include "logic/LogicLinks.h"
#include "shell/LocalBehaviour.h"
#include "shell/LocalSystem.h"

namespace Brell {

namespace {
// `constinit` rules out dynamic initialisation of this object, so its set-up does not depend on
// the order in which other globals are initialised.
constinit Base::Static<YardLinks> s_Links;
}

YardLinks& YardLinks::Get()
{
    return *s_Links;
}

namespace {

struct BehaviourSetUp {
    std::optional<int> body; // the ignored layers, when the behaviour needs a body
    bool bindsModel = false;
    // Names a slot of WorldComponents, not a component type, so the type is looked up in
    // LogicLinks at the moment of attaching; null means the behaviour has no component.
    std::optional<DruneEngine::ComponentType> WorldComponents::*component = nullptr;
};

BehaviourSetUp SetUpOf(WorldBehaviour behaviour)
{
    switch (behaviour) {
    case WorldBehaviour::MainPlayer: return {MAIN_PLAYER_IGNORED_LAYERS, true, &WorldComponents::mainPlayerController};
    case WorldBehaviour::Engineer: return {WORKER_IGNORED_LAYERS, false, &WorldComponents::engineerController};
    case WorldBehaviour::Lumberjack: return {std::nullopt, true, &WorldComponents::lumberjackController};
    case WorldBehaviour::Porter: return {WORKER_IGNORED_LAYERS, true, &WorldComponents::porterController};
    case WorldBehaviour::Forklift: return {std::nullopt, true, nullptr};
    case WorldBehaviour::ParkingMoneyArea: return {std::nullopt, false, &WorldComponents::parkingMoneyArea};
    case WorldBehaviour::CoinsFactoryPile: return {std::nullopt, false, &WorldComponents::coinsFactoryMoneyArea};
    }
    // A value outside the enumeration gets an empty set-up, which attaches nothing.
    return {};
}

} // namespace

void AttachWorldBehaviour(DruneEngine::IKernel& kernel, DruneEngine::ObjectID objID, WorldBehaviour behaviour)
{
    const BehaviourSetUp setUp = SetUpOf(behaviour);
    if (setUp.body) {
        // A missing world skips only the body; the later steps still run.
        if (IYardWorld* world = YardLinks::Get().world)
            world->SetUpBody(objID, *setUp.body);
    }
    if (setUp.bindsModel) {
        const auto* local = kernel.GetLocalObject<LocalGameObject>(objID);
        if (LocalBehaviour* behaviours = local ? local->localBehaviour() : nullptr)
            behaviours->Init();
    }
    if (setUp.component) {
        // The slot may be empty, in which case no component is added.
        if (const std::optional<DruneEngine::ComponentType>& type = LogicLinks::Get().components.*setUp.component)
            kernel.AddComponent(objID, *type, true);
    }
}

} // namespace Brell
