#include "foundation/pools/ObjectCache.h"

#include "base/Log.h"
#include "foundation/values/Lists.h"

namespace Brell {

using Engine::Node;

void ObjectCache::Start(Node* parent, Prefab model)
{
    if (!parent || !model)
        return;
    m_Parent = parent;
    m_Template = std::move(model);
    m_IsInited = true;
}

Node* ObjectCache::Get(Node* parent)
{
    if (!CheckStarted() || !m_Template)
        return nullptr;
    if (!parent)
        parent = m_Parent.get();
    Node* copy = TakeCached();
    if (copy)
        copy->SetParent(parent, Engine::Keep::Local);
    else
        copy = &m_Template->Clone(parent);
    copy->SetLocalTransform(Engine::Vec3(0), m_Template->localRotation(), m_Template->localScale());
    if (m_AutoActive)
        copy->SetActive(true);
    return copy;
}

void ObjectCache::Release(Node* obj)
{
    if (!CheckStarted() || !obj || (m_SafeCheck && Helper::Exist(m_CacheList, Base::Handle<Node>(obj))))
        return;
    if (!m_Parent || (m_MaxCount > 0 && count() >= m_MaxCount)) {
        obj->Destroy();
        return;
    }
    obj->SetParent(m_Parent.get(), Engine::Keep::Local);
    if (m_AutoUnactive)
        obj->SetActive(false);
    else
        obj->SetLocalScale(Engine::Vec3(0));
    m_CacheList.emplace_back(obj);
}

void ObjectCache::DestroyAll()
{
    if (CheckStarted())
        DestroyRange(0, count());
}

void ObjectCache::Destroy(int capacity)
{
    if (capacity <= 0)
        DestroyAll();
    else if (capacity < count())
        DestroyRange(0, count() - capacity);
}

void ObjectCache::SetMaxCount(int maxCount)
{
    m_MaxCount = maxCount;
    if (maxCount > 0 && maxCount < count())
        DestroyRange(maxCount, count());
}

bool ObjectCache::CheckStarted() const
{
    if (!m_IsInited)
        Base::Log::Warning("ObjectCache is not start.");
    return m_IsInited;
}

Node* ObjectCache::TakeCached()
{
    while (!m_CacheList.empty()) {
        Node* const copy = m_CacheList.back().get();
        m_CacheList.pop_back();
        if (!m_SafeCheck || (copy && !copy->isDestroyPending()))
            return copy;
    }
    return nullptr;
}

void ObjectCache::DestroyRange(int first, int last)
{
    for (int index = last; index-- > first;) {
        if (m_CacheList[index])
            m_CacheList[index]->Destroy();
    }
    m_CacheList.erase(m_CacheList.begin() + first, m_CacheList.begin() + last);
}

} // namespace Brell
