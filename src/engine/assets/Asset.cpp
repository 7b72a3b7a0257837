#include "engine/assets/Asset.h"

#include "base/Format.h"
#include "engine/core/Reflection.h"

namespace Engine {

Data AssetReference(const Asset* asset)
{
    return asset && !asset->name().empty() ? Data(asset->name()) : Data();
}

void AssetSource::ThrowUnresolved(std::string_view name, const std::type_info& kind)
{
    throw DataError(Base::Format("there is no {0} named '{1}'", ClassName(kind), name));
}

} // namespace Engine
