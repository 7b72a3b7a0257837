/*
 * Holds the one LogicLinks instance that Get returns by reference.
 */
#include "logic/LogicLinks.h"

#include "base/Statics.h"

namespace Brell {

namespace {
constinit Base::Static<LogicLinks> s_Links;
}

LogicLinks& LogicLinks::Get()
{
    return *s_Links;
}

} // namespace Brell
