/*
 * Shows a bubble over the cash box while the player is in its trigger. The bubble is fetched on
 * entry, kept for later visits and destroyed with this controller.
 */
#include "world/buildings/CashBoxController.h"

#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "world/buildings/BuildingLinks.h"

namespace Brell {

void CashBoxController::OnTriggerEnter(Engine::Collider& other)
{
    if (!Helper::IsPlayer(other))
        return;
    // The screen gives null while it is closed, so a failed fetch is tried again at the next
    // entry.
    if (!m_CashBoxDesc) {
        if (IBuildingBubbles* bubbles = BuildingLinks::Get().bubbles)
            m_CashBoxDesc = bubbles->GetCashBoxDesc();
    }
    Engine::Node* bubble = m_CashBoxDesc.get();
    auto* desc = bubble ? bubble->GetComponent<ICashBoxDesc>() : nullptr;
    if (!desc)
        return;
    desc->SetFollowPosition(node().position());
    desc->Show();
    bubble->SetActive(true);
}

void CashBoxController::OnTriggerExit(Engine::Collider& other)
{
    Engine::Node* bubble = m_CashBoxDesc.get();
    auto* desc = bubble ? bubble->GetComponent<ICashBoxDesc>() : nullptr;
    // The node stays active until OnHidden runs, so that the shrinking can be seen.
    if (Helper::IsPlayer(other) && desc)
        desc->Hide({this, &CashBoxController::OnHidden});
}

void CashBoxController::OnHidden()
{
    Helper::SafeSetActive(m_CashBoxDesc.get(), false);
}

void CashBoxController::OnDestroy()
{
    if (Engine::Node* bubble = m_CashBoxDesc.get())
        bubble->Destroy();
    m_CashBoxDesc = nullptr;
}

} // namespace Brell
