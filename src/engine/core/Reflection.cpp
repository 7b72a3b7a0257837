/*
 * Turns a compiler's type name into the short class name, falling back to the raw name if
 * demangling fails.
 */
#include "engine/core/Reflection.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Engine {

std::string ClassName(const std::type_info& type)
{
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                          std::free);
    const std::string_view name = readable ? readable.get() : type.name();
    // Searching back from the first angle bracket leaves scopes in template arguments alone:
    // A::Box<B::Item> gives Box<B::Item>.
    const std::size_t scope = name.rfind("::", name.find('<'));
    return std::string(scope == std::string_view::npos ? name : name.substr(scope + 2));
}

} // namespace Engine
