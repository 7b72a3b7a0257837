/*
 * Writes one property entry into a row's named children and returns its two value labels, each
 * looked up and checked on its own, so a row may lack either.
 */
#include "screens/UpgradePropRow.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "foundation/scene/NodeHelper.h"
#include "tables/game/PropHelper.h"
#include "tables/game/TDLanguage.h"
#include "tables/game/TDProp.h"
#include "ui/DruneBehaviour.h"
#include "ui/UIHelper.h"

namespace Brell {

// The row is only ever hidden here, never shown, so a caller that reuses a hidden row has to
// activate it first.
std::optional<UpgradePropLabels> ShowUpgradeProp(DruneBehaviour& owner, Engine::Node& row, const PropData& entry,
                                                 bool isReachMax, Engine::Color nextColor)
{
    const TDProp* const prop = TDPropTable::GetData(entry.propId, false);
    if (!prop) {
        row.SetActive(false);
        return std::nullopt;
    }
    owner.SetSprite(UIHelper::Find<Engine::Image>(&row, "PropIcon"), prop->propIcon());
    if (Engine::Label* const title = UIHelper::Find<Engine::Label>(&row, "PropTitle"))
        title->SetText(HelperExtend::ToLanguage(prop->propName()));
    Helper::SafeSetActive(row.Find("CusValue"), !isReachMax);
    Helper::SafeSetActive(row.Find("NewValue"), !entry.isInvalid());
    const UpgradePropLabels labels{UIHelper::Find<Engine::Label>(&row, "CusValue"),
                                   UIHelper::Find<Engine::Label>(&row, "NewValue")};
    if (labels.current)
        labels.current->SetText(PropHelper::GetShowValue(entry.propId, entry.curValue));
    if (labels.next) {
        // At the top level there is no next value to show, so a current value of 10 appears here
        // as 10 again.
        labels.next->SetText(PropHelper::GetShowValue(entry.propId, isReachMax ? entry.curValue : entry.nextPropValue));
        // The colour is borrowed from the current label, even a hidden one; without that label
        // nextColor is used at the top level too.
        labels.next->SetColor(isReachMax && labels.current ? labels.current->color() : nextColor);
    }
    return labels;
}

} // namespace Brell
