/*
 * Names user data by its dynamic class, as typeid sees through the base reference.
 */
#include "kernel/values/IUserData.h"

#include "kernel/log/ClassName.h"

namespace DruneEngine {

std::string IUserData::ToString() const
{
    return ClassName(typeid(*this));
}

} // namespace DruneEngine
