/*
 * Gives level-placed objects their kernel id and keeps track of the dynamic command listeners they
 * add. AddDynamicCommand records each listener and registers it with the kernel; OnDisable uses
 * that record to remove them. GetStaticObject goes the other way, from a kernel id to the
 * component.
 */
#include "logic/AbstractStaticObject.h"

#include "engine/scene/Scenes.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"
#include "logic/BuildingDefine.h"

#include <algorithm>

namespace Brell {

using namespace DruneEngine;

void AbstractStaticObject::Describe(Engine::Fields<AbstractStaticObject>& fields)
{
    fields.Add("m_UID", &AbstractStaticObject::m_UID);
}

void AbstractStaticObject::SetObjectInfo(IKernel&, ObjectID objectID)
{
    m_ObjectID = objectID;
}

void AbstractStaticObject::AddDynamicCommand(int commandID, LogicEventCallBack cb)
{
    IKernel* kernel = GameWorld::gameKernel();
    // Without a kernel nothing is recorded, so the record holds only listeners that were passed to
    // the kernel.
    if (!kernel || Contains(commandID, cb))
        return;
    // Copies the callback before the next line moves it away.
    m_DynamicCommandListeners.push_back({commandID, cb});
    kernel->AddDynamicCommand(commandID, std::move(cb), 0);
}

void AbstractStaticObject::ClearDynamicCommand()
{
    IKernel* kernel = GameWorld::gameKernel();
    if (!kernel)
        return;
    // A listener may add others while it is taken back.
    while (!m_DynamicCommandListeners.empty()) {
        // A copy, since pop_back destroys the entry. Popping before the removal keeps the record
        // consistent if a listener adds another meanwhile; the loop then removes that one too.
        const DynamicCommandListener listener = m_DynamicCommandListeners.back();
        m_DynamicCommandListeners.pop_back();
        kernel->RemoveDynamicCommand(listener.commandID, listener.cb);
    }
}

bool AbstractStaticObject::Contains(int commandID, const LogicEventCallBack& cb) const
{
    return std::ranges::any_of(m_DynamicCommandListeners, [&](const DynamicCommandListener& listener) {
        return listener.commandID == commandID && listener.cb == cb;
    });
}

void AbstractStaticObject::OnDisable()
{
    ClearDynamicCommand();
}

void AbstractStaticObject::OnDestroy()
{
    // OnClean is meant for a component that goes alone, so a scene unload skips it.
    if (!Engine::Scenes::isUnloading())
        OnClean();
}

AbstractStaticObject* GetStaticObject(IKernel& kernel, ObjectID objectID)
{
    const auto ref = kernel.GetUserData<StaticObjectRef>(objectID, BuildingDefine::STATIC_OBJECT);
    // The property can outlast its component, so both the reference and the handle may yield null.
    return ref ? ref->component.get() : nullptr;
}

} // namespace Brell
