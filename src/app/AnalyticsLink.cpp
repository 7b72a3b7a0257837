#include "app/AnalyticsLink.h"

#include "ads/analytics/DataAnalysisModule.h"

namespace Brell {

void AnalyticsLink::ReportPurchase(std::string_view productID, bool isFree)
{
    DataAnalysisModule::S()
        .ResetEventMap()
        .AddEventParam("p_prod_id", EventValue(productID))
        .AddEventParam("p_isfree", EventValue(isFree))
        .CustomEventDic("p_purchase_iap", DAPType::ThinkingData);
}

} // namespace Brell
