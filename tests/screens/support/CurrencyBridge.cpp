/*
 * Passes currency additions from the module interface straight to the DataBaseModule singleton and
 * returns its answer; the factory hands the bridge out as an ILogicModule, owned by the caller.
 */
#include "screens/support/CurrencyBridge.h"

#include "logic/DataBaseModule.h"
#include "logic/YardLinks.h"

namespace Testing {

namespace {

class ScreensCurrencyBridge final : public DruneEngine::ILogicModule, public Brell::ICurrencyAccount {
public:
    bool AddCurrency(std::string_view currencyID, std::int64_t amount, std::string_view source) override
    {
        return Brell::DataBaseModule::S().AddCurrency(currencyID, amount, source);
    }
};

} // namespace

std::unique_ptr<DruneEngine::ILogicModule> MakeScreensCurrencyBridge()
{
    return std::make_unique<ScreensCurrencyBridge>();
}

} // namespace Testing
