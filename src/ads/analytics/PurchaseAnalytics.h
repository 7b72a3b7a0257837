#pragma once

#include "logic/LogicLinks.h"

namespace Brell {

// The shop's report of each good it grants, as the event "p_purchase_iap" for ThinkingData. The app connects it as the
// logic's analytics outlet.
class PurchaseAnalytics final : public IAnalytics {
public:
    void ReportPurchase(std::string_view productID, bool isFree) override;
};

} // namespace Brell
