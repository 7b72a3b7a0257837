#include "screens/AdReadiness.h"

#include "base/Statics.h"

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
    const Query query = *s_Query;
    return query && query();
}

} // namespace Brell::AdReadiness
