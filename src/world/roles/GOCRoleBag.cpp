/*
 * Mirrors a role's bag record in a pile of models. OnAwake finds or creates the pile and
 * subscribes to OnRoleBagRecLateChanged; each such command for this role leads to RefreshBagInfo,
 * which pushes or pops models until the pile matches the visible rows. The query methods read the
 * pile alone, so they can lag behind the record until the next refresh.
 */
#include "world/roles/GOCRoleBag.h"

#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "kernel/IKernel.h"
#include "logic/BagModule.h"
#include "shell/KernelExtend.h"
#include "shell/LocalHelper.h"
#include "world/roles/RoleLinks.h"

#include <algorithm>

namespace Brell {

using DruneEngine::ObjectID;

void GOCRoleBag::OnAwake()
{
    Engine::Node* self = LocalHelper::GetTransform(*m_Kernel, m_Self);
    m_Transform = Base::Handle<Engine::Node>(self);
    Engine::Node* bagPosition = self ? Helper::FindNodeByName(self, BagPosition) : nullptr;
    IItemPiles* piles = RoleLinks::Get().piles;
    if (bagPosition && piles) {
        if (auto* area = dynamic_cast<Engine::Component*>(piles->FindOrAddBagPile(*bagPosition)))
            m_BagArea = Base::Handle<Engine::Component>(area);
    }
    KernelExtend::AddDynamicCommand(*m_Kernel, CommandID::OnRoleBagRecLateChanged,
                                    {this, &GOCRoleBag::OnRoleBagRecLateChanged});
    m_Listening = true;
    RefreshBagInfo();
}

void GOCRoleBag::OnDestroy()
{
    StopListening();
}

void GOCRoleBag::StopListening()
{
    // OnDestroy and Reset2Cache both come here; the exchange lets only the first call remove the
    // command.
    if (std::exchange(m_Listening, false) && m_Kernel) {
        KernelExtend::RemoveDynamicCommand(*m_Kernel, CommandID::OnRoleBagRecLateChanged,
                                           {this, &GOCRoleBag::OnRoleBagRecLateChanged});
    }
}

void GOCRoleBag::OnRoleBagRecLateChanged(ObjectID, ObjectID, const DruneEngine::IVarList& args)
{
    // The command names the role whose bag changed, and the other roles' changes are ignored.
    if (args.GetObject(0) == m_Self)
        RefreshBagInfo();
}

IItemPile* GOCRoleBag::pile() const
{
    return dynamic_cast<IItemPile*>(m_BagArea.get());
}

void GOCRoleBag::RefreshBagInfo()
{
    IItemPile* area = pile();
    if (!area)
        return;
    const DruneEngine::RecordPtr bag = m_Kernel->FindRecord(m_Self, BagDefine::BAG_REC);
    // Without a record the role owns nothing, so the pile is emptied.
    if (!bag) {
        while (area->count() > 0)
            area->Pop();
        return;
    }
    const std::int64_t now = KernelExtend::GetClientTimeStamp();
    int visible = 0;
    // IsShow is compared with the client time: a row whose stamp lies in the future is not counted
    // yet.
    for (int row = 0; row < bag->rowCount(); ++row)
        visible += bag->GetInt64(row, static_cast<int>(BagRecCol::IsShow)) <= now ? 1 : 0;
    const int count = area->count();
    // Models present on both sides stay untouched. With 2 models and 4 visible rows, i = 2 and 3
    // push those rows; with 5 models and 3 visible rows, i = 3 and 4 pop one each. A full pile
    // takes no more, so it may show fewer than are visible.
    for (int i = 0; i < std::max(visible, count); ++i) {
        if (i >= visible)
            area->Pop();
        else if (i >= count && !area->isFull())
            area->Push(bag->GetString(i, static_cast<int>(BagRecCol::ItemID)));
    }
}

int GOCRoleBag::itemCount() const
{
    const IItemPile* area = pile();
    return area ? area->count() : 0;
}

Engine::Vec3 GOCRoleBag::GetNextPos(int offset) const
{
    if (const IItemPile* area = pile())
        return area->GetNextPos(offset);
    const Engine::Node* self = m_Transform.get();
    return self ? self->position() : Engine::Vec3(0);
}

Engine::Node* GOCRoleBag::PeekItem() const
{
    // An empty pile gives index -1, which GetItemAt answers with null.
    return GetItemAt(itemCount() - 1);
}

Engine::Node* GOCRoleBag::GetItemAt(int index) const
{
    const IItemPile* area = pile();
    return area && index >= 0 && index < area->count() ? area->GetItemAt(index) : nullptr;
}

Engine::Node* GOCRoleBag::GetBagRoot() const
{
    if (const IItemPile* area = pile())
        return &area->pileRoot();
    return m_Transform.get();
}

void GOCRoleBag::Reset2Cache()
{
    StopListening();
    m_Transform = {};
    m_BagArea = {};
}

} // namespace Brell
