#include "foundation/Names.h"

#include "base/Text.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Brell {

std::string FullTypeName(const std::type_info& type)
{
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    const std::string name = readable ? readable.get() : type.name();
    return Base::ReplaceAll(Base::ReplaceAll(name, "(anonymous namespace)::", ""), "::", ".");
}

std::string TypeName(const std::type_info& type)
{
    const std::string name = FullTypeName(type);
    const std::size_t scopeEnd = name.rfind('.', name.find('<'));
    return scopeEnd == std::string::npos ? name : name.substr(scopeEnd + 1);
}

} // namespace Brell
