/*
 * Both accessors reach one shared SceneLists, but only Get may bring it into being.
 */
#include "engine/render/SceneLists.h"

#include "base/Statics.h"

namespace Engine {

namespace {

constinit Base::Static<SceneLists> s_Lists;

} // namespace

SceneLists& SceneLists::Get()
{
    return s_Lists.get();
}

SceneLists* SceneLists::Peek()
{
    return s_Lists.peek();
}

} // namespace Engine
