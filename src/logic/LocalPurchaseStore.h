#pragma once

#include "logic/LogicLinks.h"

namespace Brell {

// Stands in for the platform's store while there is none: it asks the player to confirm, saying plainly that this is
// a test store and no money is charged, and delivers the product through OnPurchaseSuccess once confirmed.
class LocalPurchaseStore final : public IPurchaseStore {
public:
    // Without a screen to ask on, nothing is delivered.
    void RequestPurchase(std::string_view productID) override;
};

} // namespace Brell
