/*
 * Implements an object in a tree: numbered child slots, a link that follows another object,
 * per-frame updates and teardown. DestroySelf detaches the object, destroys its children,
 * components and body, sends OnDestroy and leaves the factory, while Reset2Cache clears the fields
 * for reuse and sends no tree events. Changes to the tree are finished before their events go out,
 * because a hook may destroy or move the objects involved. Slot positions count from 1, with 0 for
 * no slot, while the vector behind them counts from 0.
 */
#include "kernel/objects/GameObject.h"

#include "base/Statics.h"
#include "kernel/Const.h"
#include "kernel/GameWorld.h"
#include "kernel/hooks/CLogicCreator.h"
#include "kernel/motion/GameMotion.h"
#include "kernel/objects/SceneFactory.h"

#include <algorithm>
#include <cmath>

namespace DruneEngine {

namespace {

constexpr int MaxPooledMotions = 256;

struct MotionPool : ObjectPool<GameMotion> {
    MotionPool() : ObjectPool(MaxPooledMotions) {}
};

constinit Base::Static<MotionPool> s_GameMotionPool;

} // namespace

GameObject::GameObject() = default;

GameObject::GameObject(GameWorld& gameWorld, ObjectID objectID) : m_GameWorld(&gameWorld)
{
    m_Data = {.id = objectID, .serverData = &gameWorld.serverData()};
}
GameObject::~GameObject() = default;

const std::string& GameObject::script() const
{
    static const std::string none;
    return m_LogicCreator ? m_LogicCreator->name() : none;
}

// Positions count from 1: with 3 slots, 3 reads index 2, while 0 and 4 give null, just as a free
// slot does.
GameObject* GameObject::ChildAt(int pos) const
{
    return pos >= 1 && pos <= std::ssize(m_Children) ? m_Children[static_cast<std::size_t>(pos - 1)] : nullptr;
}

GameObject* GameObject::GetChildInContainer(int pos) const
{
    return m_Capacity > 0 ? ChildAt(pos) : nullptr;
}

GameObject* GameObject::GetChild(std::string_view name) const
{
    for (GameObject* child : m_Children) {
        if (child && child->m_Properties.GetProp("Name").stringValue() == name)
            return child;
    }
    return nullptr;
}

ObjectID GameObject::GetChild(int index) const
{
    // Free slots are skipped without counting: in {A, null, B} index 1 gives B.
    int seen = 0;
    for (const GameObject* child : m_Children) {
        if (child && seen++ == index)
            return child->objectID();
    }
    return {};
}

int GameObject::GetChildList(VarList& result) const
{
    result.Clear();
    for (const GameObject* child : m_Children) {
        if (child)
            result.AddObject(child->objectID());
    }
    return result.count();
}

ObjectID GameObject::GetFirstChild()
{
    m_CurrentChildPos = 0;
    return GetNextChild();
}

// The cursor is kept in the object, so a second walk over the same children restarts or advances
// the first.
ObjectID GameObject::GetNextChild()
{
    while (m_CurrentChildPos < std::ssize(m_Children)) {
        if (GameObject* child = ChildAt(++m_CurrentChildPos)) {
            m_GameWorld->sceneFactory().SetCachedObj(child);
            return child->objectID();
        }
    }
    return {};
}

void GameObject::AdjustCapacity(int newCapacity)
{
    if (newCapacity <= m_Capacity) {
        Debugger::LogErrorF("[GameObject:AdjustCapacity] newCapacity is InValid:{0}", newCapacity);
        return;
    }
    m_Capacity = newCapacity;
    SendEvent(LogicEvent::OnCapacityChange, objectID());
}

int GameObject::FindContainerIndex() const
{
    // Equal counts mean no holes, so the next index is the size. In {A, null, B}, 2 differs from 3
    // and the search gives index 1, which AddChild turns into position 2.
    if (m_ChildCount == std::ssize(m_Children))
        return m_ChildCount;
    return static_cast<int>(std::ranges::find(m_Children, nullptr) - m_Children.begin());
}

bool GameObject::HasRoomAt(int pos) const
{
    // Without a capacity the object is no container: children are unlimited and the requested
    // position is ignored.
    if (m_Capacity <= 0)
        return true;
    if (m_ChildCount >= m_Capacity) {
        Debugger::LogErrorF("[GameObject:AddChild]capacity is full {0}", m_Capacity);
        return false;
    }
    if (ChildAt(pos)) {
        Debugger::LogErrorF("[GameObject:AddChild]index already used {0}", pos - 1);
        return false;
    }
    return true;
}

void GameObject::PutInSlot(int pos, GameObject* child)
{
    // The vector only grows here, so freeing a slot leaves the positions of the other children as
    // they are.
    if (pos > std::ssize(m_Children))
        m_Children.resize(static_cast<std::size_t>(pos));
    m_Children[static_cast<std::size_t>(pos - 1)] = child;
    if (child)
        child->m_ContainerPos = pos;
}

void GameObject::FreeSlotOf(GameObject& child)
{
    // First, since it needs the position that is cleared below.
    PutInSlot(child.m_ContainerPos, nullptr);
    child.m_Parent = nullptr;
    child.m_ContainerPos = 0;
    --m_ChildCount;
}

bool GameObject::AddChild(GameObject& obj, int pos)
{
    const auto mayAdd = [&] { return isAlive() && obj.isAlive() && obj.m_Parent != this && HasRoomAt(pos); };
    if (&obj == this || !mayAdd())
        return false;
    if (obj.m_Parent) {
        obj.m_Parent->RemoveChild(obj);
        // The hooks of the removal may have changed anything.
        if (obj.m_Parent || !mayAdd())
            return false;
    }

    obj.m_Parent = this;
    PutInSlot(m_Capacity > 0 && pos > 0 ? pos : FindContainerIndex() + 1, &obj);
    ++m_ChildCount;
    if (obj.m_LocalObject)
        obj.m_LocalObject->SetParent(localObject());

    // Copied now, because an OnAdd hook may empty this object before OnEntry is sent.
    const ObjectID self = objectID();
    SendEvent(LogicEvent::OnAdd, obj.objectID());
    obj.SendEvent(LogicEvent::OnEntry, self);
    return true;
}

bool GameObject::RemoveChild(GameObject& obj)
{
    if (obj.m_Parent != this)
        return false;
    FreeSlotOf(obj);
    // A child being destroyed loses its body soon after, so it is not detached.
    if (!obj.m_IsDestroying && obj.m_LocalObject)
        obj.m_LocalObject->SetParent(nullptr);

    const ObjectID self = objectID();
    SendEvent(LogicEvent::OnRemove, obj.objectID());
    obj.SendEvent(LogicEvent::OnLeave, self);
    return true;
}

bool GameObject::ChangeChild(GameObject& obj, int newPos)
{
    if (m_Capacity <= 0) {
        Debugger::LogError("[GameObject:ChangeChild]can change child pos only in container.");
        return false;
    }
    if (obj.m_Parent != this || newPos < 1)
        return false;
    const int oldPos = obj.m_ContainerPos;
    if (newPos == oldPos)
        return true;
    if (newPos > m_Capacity) {
        Debugger::LogErrorF("[GameObject:ChangeChild]pos is overflow {0}", newPos);
        return false;
    }
    // Swaps the two: moving from 2 to 5 first puts the occupant of 5, or null, into 2. In the
    // other order ChildAt(newPos) would return obj itself and the occupant would be lost.
    PutInSlot(oldPos, ChildAt(newPos));
    PutInSlot(newPos, &obj);
    SendEvent(LogicEvent::OnChange, obj.objectID(), VarList::AllocAutoVarList() << oldPos << newPos);
    return true;
}

void GameObject::LinkTo(ObjectID target, const OuterPost& pos)
{
    m_LinkedID = target;
    m_LinkedPos = pos;
    // Turns the offset into a length and an angle from the z axis, so that ApplyLink can rotate it
    // with the target. For x 3 and z 4 the length is 5 and the angle acos(0.8), about 0.64 rad; x
    // -3 gives -0.64.
    m_LinkedLen = std::sqrt(static_cast<double>(pos.x * pos.x + pos.z * pos.z));
    // A zero length would divide by zero, and rounding could push the ratio just past 1, where
    // acos gives NaN.
    m_LinkedAngle = m_LinkedLen > 0 ? std::acos(std::clamp(static_cast<double>(pos.z) / m_LinkedLen, -1.0, 1.0)) : 0;
    if (pos.x < 0)
        m_LinkedAngle = -m_LinkedAngle;
    ApplyLink();
    SendEvent(LogicEvent::OnLink, {}, VarList::AllocAutoVarList() << target);
}

void GameObject::UnLink()
{
    if (!isLinked())
        return;
    // Cleared before the event, so an OnUnlink hook sees no link and may set a new one.
    const ObjectID target = std::exchange(m_LinkedID, {});
    m_LinkedPos = {};
    SendEvent(LogicEvent::OnUnlink, {}, VarList::AllocAutoVarList() << target);
}

void GameObject::ApplyLink()
{
    if (!isLinked() || !m_GameMotion)
        return;
    const GameObject* target = m_GameWorld->sceneFactory().Find(m_LinkedID);
    const ILocalGameObject* body = target ? target->localObject() : nullptr;
    if (!body || !m_GameMotion)
        return;
    // The body's orientation is in degrees and the link's in radians. With an offset of x 3, z 4
    // and a target turned 90 degrees, the object stands at x +4 and z -3 from it.
    const double angle = m_LinkedAngle + static_cast<double>(body->orient() * Const::DEG_TO_RAD);
    m_GameMotion->SetLocation(body->posX() + static_cast<float>(std::sin(angle) * m_LinkedLen),
                              body->posY() + m_LinkedPos.y,
                              body->posZ() + static_cast<float>(std::cos(angle) * m_LinkedLen),
                              body->orient() + m_LinkedPos.orient * Const::RAD_TO_DEG);
}

void GameObject::SendEvent(LogicEvent e, ObjectID sender, const IVarList& args)
{
    if (m_LogicCreator)
        m_LogicCreator->RunEventCallback(e, objectID(), sender, args, life());
}

void GameObject::SendCustom(int msgID, ObjectID sender, const IVarList& args)
{
    if (m_LogicCreator)
        m_LogicCreator->RunCustomHook(msgID, objectID(), sender, args, life());
}

void GameObject::FixedUpdate()
{
    if (isAlive())
        m_Components.FixedUpdateComponent();
}

void GameObject::Update(float deltaTime)
{
    if (!isAlive())
        return;
    // An object destroyed on the way is empty, so its remaining passes do nothing.
    m_Components.UpdateComponent(m_GameWorld->sceneFactory().graveyard());
    m_HeartBeats.UpdateHeartBeat(objectID(), deltaTime);
    m_Records.UpdateRecord();
    if (m_GameMotion)
        m_GameMotion->Update(deltaTime);
}

void GameObject::LateUpdate()
{
    if (!isAlive())
        return;
    m_Components.LateUpdateComponent();
    ApplyLink();
}

void GameObject::StartMotion(const OuterPost& pos, const OuterDest& dest)
{
    if (!m_GameMotion)
        m_GameMotion = s_GameMotionPool->Get();
    m_GameMotion->Init(*this, m_GameWorld->sceneMap(), pos, dest);
}

void GameObject::DestroySelf()
{
    if (!isAlive()) {
        Debugger::LogError("[GameObject:DestroySelf]object is in destroying.");
        return;
    }
    // Set first: isAlive is false from here on, so hooks can neither destroy the object again nor
    // give it children.
    m_IsDestroying = true;
    SceneFactory& factory = m_GameWorld->sceneFactory();

    if (m_Parent)
        m_Parent->RemoveChild(*this);
    // Each child frees its own slot through RemoveChild; the slot turns null and nothing shifts,
    // so counting on by position stays right.
    for (int pos = 1; pos <= std::ssize(m_Children); ++pos) {
        if (GameObject* child = ChildAt(pos))
            child->DestroySelf();
    }
    // Components go while the body still exists; the OnDestroy event comes later, with parent and
    // body already gone.
    m_Components.RemoveAllComponent();
    DestroyLocalObject();
    SendEvent(LogicEvent::OnDestroy, objectID());
    factory.RemoveObject(this);
}

void GameObject::DestroyLocalObject()
{
    if (!m_LocalObject)
        return;
    CExceptionRunner::Run(&ILocalGameObject::DestroySelf, m_LocalObject.get());
    m_GameWorld->sceneFactory().graveyard().Keep(std::shared_ptr<ILocalGameObject>(std::move(m_LocalObject)));
}

void GameObject::Release2Pool()
{
    Graveyard& graveyard = m_GameWorld->sceneFactory().graveyard();
    if (const std::shared_ptr<GameMotion> motion = std::move(m_GameMotion)) {
        graveyard.Keep(motion);
        if (!s_GameMotionPool->Release(motion))
            motion->Reset2Cache();
    }
    m_Components.Release(graveyard);
    m_Properties.Clear();
}

void GameObject::Reset2Cache()
{
    if (!m_GameWorld)
        return;
    // Also set when DestroySelf did not run, so hooks during the release find the object not
    // alive.
    m_IsDestroying = true;
    Release2Pool();
    m_HeartBeats.Clear();
    m_Records.Clear();

    // Only a creation that is being undone still has a body or relatives here.
    DestroyLocalObject();
    if (m_Parent)
        m_Parent->FreeSlotOf(*this);
    // Freeing writes null into an existing slot and does not resize, so the loop's iterators stay
    // valid.
    for (GameObject* child : m_Children) {
        if (child)
            FreeSlotOf(*child);
    }
    m_Children.clear();
    m_CurrentChildPos = m_Capacity = 0;

    m_LinkedID = {};
    m_LinkedPos = {};
    m_LinkedLen = m_LinkedAngle = 0;

    m_Data = {};
    m_ObjectType = ObjectType::None;
    m_CreateTime = 0;
    m_LogicCreator = nullptr;
    // Cleared only now, as the graveyard is reached through it above. Being null, it keeps isAlive
    // false once m_IsDestroying is reset.
    m_GameWorld = nullptr;
    m_IsDestroying = m_IsLocalCreated = m_IsMainPlayer = false;
    InvalidateHandles();
}

void GameObject::Dump(VarList& result) const
{
    result << "ObjectID:" << objectID() << "StringContainer:" << m_Properties.stringContainer()->capacity();
}

int GameObject::cachedMotionCount()
{
    return s_GameMotionPool->cachedCount();
}

} // namespace DruneEngine
