/*
 * Gives kernel objects their bodies in the scene. LocalSystem makes a root body that survives
 * scene loads and creates the others under it; each LocalGameObject clones a shared template node,
 * links the clone's LocalBehaviour to itself and destroys the node when it dies. The node may go
 * first, for instance with its parent, so accessors check the handle and answer zero or an empty
 * name. The system also serves as the kernel's clock.
 */
#include "shell/LocalSystem.h"

#include "base/Statics.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "shell/LocalBehaviour.h"

namespace Brell {

using namespace DruneEngine;

namespace {

constexpr std::string_view TemplateName = "LocalGameObjectWaitInit";
constexpr std::string_view TemplateRootName = "PropRoot";

// The node that every body copies. It lives in the current scene, so a scene load takes it and the next body makes
// it again.
constinit Base::Static<Base::Handle<Engine::Node>> s_Template;

LocalSystem* s_Instance = nullptr;

Engine::Node& BodyTemplate()
{
    Base::Handle<Engine::Node>& kept = *s_Template;
    // A node marked for destruction can still be reached through its handle, so that is tested as
    // well; otherwise a new body could be cloned from a template on its way out.
    if (!kept || kept->isDestroyPending()) {
        Engine::Node& propRoot = Engine::Node::Create(std::string(TemplateRootName));
        Engine::Node& body = Engine::Node::Create(std::string(TemplateName), &propRoot);
        body.AddComponent<LocalBehaviour>();
        kept = body;
    }
    return *kept;
}

} // namespace

LocalGameObject::LocalGameObject(IKernel* kernel, std::string_view name, Engine::Node* rootNode)
    : m_Kernel(kernel), m_Root(rootNode)
{
    Engine::Node& copy = BodyTemplate().Clone(rootNode, Engine::Keep::World);
    copy.SetName(name);
    m_Object = copy;
    m_LocalBehaviour = copy.GetComponent<LocalBehaviour>();
    // The way back from the node to this object: without it LocalBehaviour::objectID answers zero.
    if (m_LocalBehaviour)
        m_LocalBehaviour->SetLocalGameObject(this);
}

LocalGameObject::~LocalGameObject()
{
    DestroySelf();
}

void LocalGameObject::SetParent(ILocalGameObject* parent)
{
    auto* local = dynamic_cast<LocalGameObject*>(parent);
    m_Parent = local;
    Engine::Node* node = m_Object.get();
    if (!node)
        return;
    // No parent, a parent of another class or one whose node is gone all lead back to the root
    // node. The world placement is kept, so the local values change: under an unrotated, unscaled
    // parent at x 10, a body at world x 12 reads posX as 2.
    Engine::Node* parentNode = local && local->transform() ? local->transform() : m_Root.get();
    node->SetParent(parentNode, Engine::Keep::World);
}

std::string LocalGameObject::name() const
{
    const Engine::Node* node = m_Object.get();
    return node ? node->name() : std::string();
}

void LocalGameObject::SetName(std::string_view name)
{
    if (Engine::Node* node = m_Object.get())
        node->SetName(name);
}

float LocalGameObject::posX() const
{
    const Engine::Node* node = m_Object.get();
    return node ? node->localPosition().x : 0;
}

float LocalGameObject::posY() const
{
    const Engine::Node* node = m_Object.get();
    return node ? node->localPosition().y : 0;
}

float LocalGameObject::posZ() const
{
    const Engine::Node* node = m_Object.get();
    return node ? node->localPosition().z : 0;
}

void LocalGameObject::SetPostion(float x, float y, float z)
{
    if (Engine::Node* node = m_Object.get())
        node->SetLocalPosition({x, y, z});
}

float LocalGameObject::orient() const
{
    const Engine::Node* node = m_Object.get();
    return node ? node->localEulerAngles().y : 0;
}

void LocalGameObject::SetOrient(float degrees)
{
    if (Engine::Node* node = m_Object.get())
        node->SetLocalYaw(degrees);
}

float LocalGameObject::scale() const
{
    const Engine::Node* node = m_Object.get();
    // One axis is enough, since SetScale writes the same value to all three.
    return node ? node->localScale().y : 0;
}

void LocalGameObject::SetScale(float scale)
{
    if (Engine::Node* node = m_Object.get())
        node->SetLocalScale(Engine::Vec3(scale));
}

void LocalGameObject::DestroySelf()
{
    if (Engine::Node* node = m_Object.get())
        node->Destroy();
    // Dropped at once, so that later calls see no node even if the engine finishes the destruction
    // afterwards. It also lets the destructor call this again without effect.
    m_Object.Reset();
}

LocalBehaviour* LocalGameObject::localBehaviour() const
{
    return m_LocalBehaviour.get();
}

LocalSystem::LocalSystem(IKernel* kernel) : m_Kernel(kernel)
{
    // Registered just when no instance is set, so a system made while another is current does not
    // add a second reset.
    if (!s_Instance)
        Base::OnReset([] { s_Instance = nullptr; });
    s_Instance = this;
    m_Root = std::make_unique<LocalGameObject>(kernel, RootName, nullptr);
    if (Engine::Node* node = m_Root->gameObject())
        node->KeepAcrossScenes();
}

LocalSystem::~LocalSystem()
{
    // An older system that dies after a newer one took over must not clear the newer one's
    // pointer. This runs before the members are destroyed, so S() no longer gives this system
    // while its root body goes.
    if (s_Instance == this)
        s_Instance = nullptr;
}

LocalSystem* LocalSystem::S()
{
    return s_Instance;
}

std::unique_ptr<ILocalGameObject> LocalSystem::CreateGameObject(ObjectID, std::string_view)
{
    // Neither the id nor the name is used here: the body starts unnamed, as a child of the root
    // node.
    return std::make_unique<LocalGameObject>(m_Kernel, std::string_view(), m_Root->transform());
}

float LocalSystem::GetTime() const
{
    return static_cast<float>(Engine::Time::time());
}

float LocalSystem::GetDeltaTime() const
{
    return Engine::Time::deltaTime();
}

float LocalSystem::GetRealTimeFromStartUp() const
{
    return static_cast<float>(Engine::Time::realTime());
}

std::int64_t LocalSystem::GetLocalTimeStamp() const
{
    using namespace std::chrono;
    // The time is read once, so that the zone offset, which can change with daylight saving,
    // belongs to the same instant. The sum is local time, counted from year one instead of 1970.
    const auto now = Engine::Time::now();
    const auto local = duration_cast<milliseconds>(now.time_since_epoch() + Engine::Time::zoneOffset(now));
    return local.count() + MillisecondsFromYearOneToUnixEpoch;
}

} // namespace Brell
