#pragma once

#include "base/Format.h"

#include <exception>
#include <string>
#include <string_view>

// Formatting with texts that come from outside the code. ToLanguage and ToLanguageF join it in the tables layer.
namespace Brell::HelperExtend {

namespace Detail {
void LogFormatError(std::string_view format, const std::exception& error);
}

// As Base::Format, except that a malformed format or a missing argument is logged and gives the format unchanged.
template <typename... Args>
std::string SafeFormat(std::string_view format, const Args&... args)
{
    try {
        return Base::Format(format, args...);
    } catch (const std::exception& error) {
        Detail::LogFormatError(format, error);
        return std::string(format);
    }
}

} // namespace Brell::HelperExtend
