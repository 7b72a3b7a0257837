#include "screens/AdReadiness.h"

#include "ads/AdsPlayModule.h"
#include "base/Statics.h"
#include "kernel/GameWorld.h"
#include "kernel/IKernel.h"

namespace Brell::AdReadiness {

namespace {

constinit Base::Static<Query> s_Query;

} // namespace

void SetQuery(Query query)
{
    *s_Query = std::move(query);
}

bool IsRewardReady()
{
    // A copy, so that a query that replaces itself while it runs stays alive through the call.
    if (const Query query = *s_Query)
        return query();
    // The ad layer's module, when the running world has it.
    DruneEngine::IKernel* const kernel = DruneEngine::GameWorld::gameKernel();
    const AdsPlayModule* const ads = kernel ? kernel->GetModule<AdsPlayModule>() : nullptr;
    return ads && ads->IsRewardReady();
}

} // namespace Brell::AdReadiness
