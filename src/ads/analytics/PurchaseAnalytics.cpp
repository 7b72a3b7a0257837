#include "ads/analytics/PurchaseAnalytics.h"

#include "ads/analytics/DataAnalysisModule.h"

namespace Brell {

void PurchaseAnalytics::ReportPurchase(std::string_view productID, bool isFree)
{
    auto& analysis = DataAnalysisModule::S();
    analysis.ResetEventMap().AddEventParam("p_prod_id", productID).AddEventParam("p_isfree", isFree);
    analysis.CustomEventDic("p_purchase_iap", DAPType::ThinkingData);
}

} // namespace Brell
