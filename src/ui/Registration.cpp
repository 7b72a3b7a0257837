/*
 * Passes the panels, cells, views and helper components of the UI to the registry's component list
 * in a single call, and keeps no state of its own.
 */
#include "ui/Registration.h"

#include "engine/core/Registry.h"
#include "ui/AbstractPage.h"
#include "ui/FloatMessage.h"
#include "ui/Localizer.h"
#include "ui/MsgBox.h"
#include "ui/ScrollView.h"
#include "ui/SingleScrollView.h"
#include "ui/Tips.h"
#include "ui/TreeMenuView.h"
#include "ui/TypeTextComponent.h"
#include "ui/UIHelper.h"
#include "ui/UIRoot.h"
#include "ui/WorldUI.h"

namespace Brell {

void RegisterUI(Engine::Registry& registry)
{
    // The classes are template arguments, so their headers are included above; a further UI
    // component needs both its include and an entry in this list to be registered here.
    registry.components.Add<AbstractPage, AbstractPanel, MsgBoxPanel, SystemMsgBoxPanel, AdsMsgBoxPanel,
                            FloatMessagePanel, FloatMessageCell, FloatMsgCellGetItem, Localizer, LocalizerForTMP_Text,
                            WorldUIBindPos, WorldUIBindTransform, TypeTextComponent, ScrollView, SingleScrollView,
                            TipsBehaviour, TipsPanel, TipsPanelGroup, TreeMenuView, TreeMenuCellOperator, UIRoot,
                            UIScreenAdapter, UIBreakSafeArea, UIShellPanelScaler, UIHelper::UIEffectCell>();
}

} // namespace Brell
