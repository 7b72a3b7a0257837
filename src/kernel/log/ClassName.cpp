/*
 * Demangles a type's name through the C++ ABI, keeping the raw name when that fails.
 */
#include "kernel/log/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace DruneEngine {

std::string ClassName(std::type_index type)
{
    // The demangler returns memory from malloc, so std::free has to release it.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : type.name();
}

} // namespace DruneEngine
