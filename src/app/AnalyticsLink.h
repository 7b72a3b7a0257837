#pragma once

#include "logic/LogicLinks.h"

namespace Brell {

// The rules' analytics reports, sent through the analytics module.
class AnalyticsLink final : public IAnalytics {
public:
    void ReportPurchase(std::string_view productID, bool isFree) override;
};

} // namespace Brell
