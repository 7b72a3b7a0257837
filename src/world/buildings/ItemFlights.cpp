/*
 * Animates single items between stores, bags and free positions, using copies from the instance
 * pool. The flights change no records: callers update stores and bags themselves and may pass a
 * callback for the landing. Each flight spawns a copy, ends the tweens left on it, starts its own
 * and gives the copy back when the jump completes.
 */
#include "world/buildings/ItemFlights.h"

#include "engine/core/Random.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "foundation/math/RandomHelper.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "shell/ShellHelper.h"
#include "shell/res/ResourceMgr.h"
#include "tables/game/TDItem.h"
#include "world/buildings/StoreMono.h"
#include "world/roles/GOCRoleBag.h"

namespace Brell::Helper {

using Engine::Node;
using Engine::Vec3;

namespace {

constexpr float JumpPower = 1.5f;
constexpr float FlightSeconds = 0.5f;
const Vec3 LyingAngles(0, 90, 0);

GOCRoleBag* BagOf(DruneEngine::ObjectID role)
{
    DruneEngine::IKernel* kernel = DruneEngine::GameWorld::gameKernel();
    return kernel ? kernel->GetComponent<GOCRoleBag>(role) : nullptr;
}

// Gives the copy back, then tells the caller.
Engine::Tween::Callback Land(Node& copy, FlightDone done)
{
    // The copy goes back to the pool before the callback runs, so an item that the callback shows
    // does not appear together with its copy. The callback may be empty.
    return [copy = Base::Handle<Node>(copy), done] {
        Engine::InstancePool::Despawn(copy.get());
        if (done)
            done();
    };
}

Node* SpawnAt(const std::shared_ptr<Engine::Template>& model, Vec3 position, Engine::Quat rotation)
{
    Node* copy = Engine::InstancePool::Spawn(model);
    if (!copy)
        return nullptr;
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    return copy;
}

void JumpAndLie(Node& copy, Vec3 target, FlightDone done)
{
    // Has to come before the new tweens: a pooled copy can carry some from earlier use, and ending
    // them later would end this jump as well.
    Engine::Tweens::Kill(copy);
    Engine::Tweens::Jump(copy, target, JumpPower, 1, FlightSeconds).OnComplete(Land(copy, std::move(done)));
    // Lasts as long as the jump, so the copy has finished turning when it lands and is given back.
    Engine::Tweens::RotateLocal(copy, LyingAngles, FlightSeconds);
}

} // namespace

void PlayPutInAnimation(StoreMono& store, DruneEngine::ObjectID role, FlightDone done)
{
    // The bag's top item gives the start position and rotation, so the copy seems to lift off from
    // the carrier's load.
    const GOCRoleBag* bag = BagOf(role);
    const Node* top = bag ? bag->PeekItem() : nullptr;
    if (!top)
        return;
    if (Node* copy = SpawnAt(GetItemPrefab(store.itemID()), top->position(), top->rotation()))
        JumpAndLie(*copy, store.GetNextPos(0), std::move(done));
}

void PlayTakeOutAnimation(StoreMono& store, DruneEngine::ObjectID role, FlightDone done)
{
    const GOCRoleBag* bag = BagOf(role);
    if (!bag)
        return;
    // Starts at the store's own node, without rotation. The target in the bag is read once, when
    // the flight starts.
    if (Node* copy = SpawnAt(GetItemPrefab(store.itemID()), store.node().position(), Engine::NoRotation))
        JumpAndLie(*copy, bag->GetNextPos(0), std::move(done));
}

void PlayPutInItem(std::string_view itemID, Vec3 startPos, Engine::Quat startRot, Vec3 targetPos,
                   Engine::Quat targetRot, FlightDone done)
{
    Node* copy = SpawnAt(GetItemPrefab(itemID), startPos, startRot);
    if (!copy) {
        // With no copy to fly, the callback runs at once, so the caller's next step does not
        // depend on the animation.
        if (done)
            done();
        return;
    }
    Engine::Tweens::Kill(*copy);
    Engine::Tweens::Jump(*copy, targetPos, JumpPower, 1, FlightSeconds).OnComplete(Land(*copy, std::move(done)));
    Engine::Tweens::Rotate(*copy, Engine::ToEuler(targetRot), FlightSeconds);
}

void FlyObjToPos(Vec3 startPos, Vec3 targetPos, std::string_view itemID)
{
    const TDItem* item = TDItemTable::GetData(itemID);
    if (!item)
        return;
    const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), item->prefabName());
    Node* copy = SpawnAt(model, startPos, Engine::NoRotation);
    if (!copy)
        return;
    Engine::Tweens::Kill(*copy, Engine::Ending::Complete);
    const Vec3 spin(RandomHelper::Range(0, 360), RandomHelper::Range(0, 360), RandomHelper::Range(0, 360));
    constexpr float Seconds = 0.2f;
    // Spin and jump share the 0.2 s, so the copy goes back just as it stops turning.
    Engine::Tweens::Rotate(*copy, spin, Seconds, Engine::Turn::Counted);
    Engine::Tweens::Jump(*copy, targetPos, 1, 1, Seconds).OnComplete(Land(*copy, nullptr));
}

void PlayGetItem(Vec3 startPos, Vec3 targetPos, std::string_view templateName, FlightDone done, float delay)
{
    const auto model = ResPath::GetResourceByName<Engine::Template>(&ResourceMgr::S(), templateName);
    Node* copy = SpawnAt(model, startPos, Engine::NoRotation);
    if (!copy)
        return;
    Engine::Tweens::Kill(*copy, Engine::Ending::Complete);
    copy->SetLocalEulerAngles(Vec3(0, static_cast<float>(RandomHelper::Range(0, 360, 0)), 0));
    // The copy is already in place while the delay runs: with 0.2 s it waits that long at the
    // start position and lands after 0.5 s.
    Engine::Tweens::Jump(*copy, targetPos, JumpPower, 1, 0.3f).SetDelay(delay).OnComplete(Land(*copy, std::move(done)));
}

} // namespace Brell::Helper
