#include "logic/YardLinks.h"

#include "base/Statics.h"

namespace Brell {

namespace {
constinit Base::Static<YardLinks> s_Links;
}

YardLinks& YardLinks::Get()
{
    return *s_Links;
}

} // namespace Brell
