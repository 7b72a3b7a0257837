#pragma once

namespace DruneEngine {

// What the kernel tells the hooks of an object's logic class. Where a sender or arguments are not named, the sender is
// zero and the list is empty.
enum class LogicEvent {
    // Raised on the world object, by the network client except for OnFatal and OnAssert.
    OnServerDisconnect,
    OnServerError,
    OnServerWarnning,
    OnServerInfo,
    OnQueue,
    OnServerClose,
    OnRoleList,
    OnRoleName,
    OnFatal,  // args: the message
    OnAssert, // args: the message
    OnPrepareGame,
    OnBattleStart,
    OnBattleOver,
    OnRandomName,
    OnLogged,
    OnAccountInfo,

    // The life of an object, which is its own sender. Property and record hooks stay silent until OnCreate.
    OnLoadConfig,  // args: those given at creation
    OnLoadArchive, // args: likewise
    OnCreate,      // args: likewise; saved data is in place, but the object is not in the scene yet
    OnDestroy,     // properties and records can still be read; children, components and engine object are gone

    OnSelect,
    OnAdd,    // on the parent; sender: the child
    OnRemove, // on the parent; sender: the child
    OnChange, // on the container; sender: the child; args: old slot, new slot
    OnMainPlayerReady,
    OnEntry, // on the child; sender: the parent
    OnLeave, // on the child; sender: the parent
    OnMotion,
    OnRotate,
    OnStop,
    OnCapacityChange, // sender: the container itself
    OnRecordCreate,
    OnLink,   // args: the target
    OnUnlink, // args: the former target
    Max
};

} // namespace DruneEngine
